#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace engine::ui {

// What the layout loader records on every node it builds: the node's layout rules for the layout pass
// (percent size and position, edge alignment with margins) and, for plain nodes and sprites, how to make
// another one when a widget tree is cloned. Its presence marks a node as part of the layout.
class LayoutNodeInfo : public Component {
public:
    static const std::string NAME;

    enum class HorizontalEdge { NONE, LEFT, RIGHT, CENTER };
    enum class VerticalEdge { NONE, TOP, BOTTOM, CENTER };
    // Distances of the node's bounding box from the parent's edges.
    struct Margin {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    static LayoutNodeInfo* create();
    static LayoutNodeInfo* find(const Node* node);
    bool init() override;

    // How the layout pass places the node.
    struct Rules {
        bool hasSizePercent = false;
        Vec2 sizePercent;
        bool hasPositionPercent = false;
        Vec2 positionPercent;
        HorizontalEdge horizontalEdge = HorizontalEdge::NONE;
        VerticalEdge verticalEdge = VerticalEdge::NONE;
        Margin margin;

        bool empty() const;
        // Size, then position, then edge alignment, from the parent's content size.
        void apply(Node* node, const Size& parentSize) const;
    };
    // The plain kind the loader built ("Node" or "Sprite"; empty for widgets) and a sprite's picture source.
    struct PlainSource {
        std::string kind;
        std::string image;
        std::string frame;
        std::string plist;
    };

    Rules rules;
    PlainSource plainSource;

    // A new plain node or sprite like the one the loader built (null for widgets).
    Node* createNode() const;
    // Gives the sprite the recorded picture; false when it could not be loaded (the sprite stays empty).
    bool loadSpriteSource(Sprite* sprite) const;
    // An autoreleased copy.
    LayoutNodeInfo* copy() const;
};

}  // namespace engine::ui
