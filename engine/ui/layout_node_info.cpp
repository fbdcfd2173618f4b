/*
 * Keeps, as a component on a node, the rules for placing it and the recipe for making a plain node
 * again. The layout pass calls find and then Rules::apply with the parent's size; createNode,
 * loadSpriteSource and copy serve the making of further nodes.
 */
#include "engine/ui/layout_node_info.h"

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"

namespace engine::ui {

const std::string LayoutNodeInfo::NAME = "LayoutNodeInfo";

LayoutNodeInfo* LayoutNodeInfo::create() {
    return engine::create<LayoutNodeInfo>();
}

LayoutNodeInfo* LayoutNodeInfo::find(const Node* node) {
    return node ? dynamic_cast<LayoutNodeInfo*>(node->getComponent(NAME)) : nullptr;
}

bool LayoutNodeInfo::init() {
    if (!Component::init()) return false;
    // find looks the component up by this name, so the two must stay the same.
    setName(NAME);
    return true;
}

bool LayoutNodeInfo::Rules::empty() const {
    // A margin alone does not count as a rule, since apply uses it only together with an edge.
    return !hasSizePercent && !hasPositionPercent && horizontalEdge == HorizontalEdge::NONE &&
           verticalEdge == VerticalEdge::NONE;
}

void LayoutNodeInfo::Rules::apply(Node* node, const Size& parentSize) const {
    if (hasSizePercent) {
        // The percents are fractions: 0.5 of a parent 640 wide gives 320.
        node->setContentSize(Size(parentSize.width * sizePercent.x, parentSize.height * sizePercent.y));
    }
    if (hasPositionPercent) {
        node->setPosition(Vec2(parentSize.width * positionPercent.x, parentSize.height * positionPercent.y));
    }
    if (horizontalEdge == HorizontalEdge::NONE && verticalEdge == VerticalEdge::NONE) return;
    // Taken after the size and position are set, as both move the box. The edges then correct the
    // position by a difference, so no anchor arithmetic is needed: with a parent 800 wide, a right
    // margin of 20 and a box ending at 500, the shift is 800 - 20 - 500 = 280 and the box ends at
    // 780. A second run shifts by 0.
    Rect box = node->getBoundingBox();
    Vec2 shift;
    switch (horizontalEdge) {
        case HorizontalEdge::LEFT:
            shift.x = margin.left - box.getMinX();
            break;
        case HorizontalEdge::RIGHT:
            shift.x = parentSize.width - margin.right - box.getMaxX();
            break;
        case HorizontalEdge::CENTER:
            shift.x = parentSize.width * 0.5f - box.getMidX();
            break;
        case HorizontalEdge::NONE:
            break;
    }
    switch (verticalEdge) {
        case VerticalEdge::TOP:
            shift.y = parentSize.height - margin.top - box.getMaxY();
            break;
        case VerticalEdge::BOTTOM:
            shift.y = margin.bottom - box.getMinY();
            break;
        case VerticalEdge::CENTER:
            shift.y = parentSize.height * 0.5f - box.getMidY();
            break;
        case VerticalEdge::NONE:
            break;
    }
    node->setPosition(node->getPosition() + shift);
}

Node* LayoutNodeInfo::createNode() const {
    if (plainSource.kind == "Node") return Node::create();
    if (plainSource.kind != "Sprite") return nullptr;
    Sprite* sprite = Sprite::create();
    // The result is not used: a sprite whose picture fails to load is still returned.
    loadSpriteSource(sprite);
    return sprite;
}

bool LayoutNodeInfo::loadSpriteSource(Sprite* sprite) const {
    // The sheet goes in first, so that the frame name can be found in it. A frame wins over an
    // image, and a sprite with neither counts as a success.
    if (!plainSource.plist.empty())
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plainSource.plist);
    if (!plainSource.frame.empty()) return sprite->initWithSpriteFrameName(plainSource.frame);
    if (!plainSource.image.empty()) return sprite->initWithFile(plainSource.image);
    return true;
}

LayoutNodeInfo* LayoutNodeInfo::copy() const {
    LayoutNodeInfo* other = create();
    other->rules = rules;
    other->plainSource = plainSource;
    return other;
}

}  // namespace engine::ui
