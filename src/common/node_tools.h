#pragma once

#include <string>

#include "engine/base/color.h"

namespace engine {
class Node;
}

// Recursive helpers over a node and everything below it. A null node does nothing (or finds nothing).

// The first node named name, depth-first and pre-order: the node itself, then each child in child order.
engine::Node* GetWidgetByName(engine::Node* node, const std::string& name);
// Pauses the node's actions and timers, then every descendant's (parent before children).
void PauseNode(engine::Node* node);
// The same, leaving except and everything below it running.
void PauseNode(engine::Node* node, engine::Node* except);
// Resumes every descendant first, then the node.
void ResumeNode(engine::Node* node);
// Colours every descendant first, then the node.
void SetColor(engine::Node* node, engine::Color3B color);
