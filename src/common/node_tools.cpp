/*
 * Recursive helpers that apply one operation to a whole node subtree; a null node is ignored.
 */
#include "common/node_tools.h"

#include "engine/scene/node.h"

engine::Node* GetWidgetByName(engine::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (engine::Node* child : node->getChildren()) {
        // Depth first, so with duplicate names the first match in child order wins, even one
        // nested deeper than a later sibling.
        if (engine::Node* found = GetWidgetByName(child, name)) return found;
    }
    return nullptr;
}

void PauseNode(engine::Node* node) {
    PauseNode(node, nullptr);
}

void PauseNode(engine::Node* node, engine::Node* except) {
    // Stopping at the excepted node leaves its whole subtree running too.
    if (!node || node == except) return;
    node->pause();
    for (engine::Node* child : node->getChildren()) PauseNode(child, except);
}

void ResumeNode(engine::Node* node) {
    if (!node) return;
    for (engine::Node* child : node->getChildren()) ResumeNode(child);
    node->resume();
}

void SetColor(engine::Node* node, engine::Color3B color) {
    if (!node) return;
    for (engine::Node* child : node->getChildren()) SetColor(child, color);
    node->setColor(color);
}
