#pragma once

#include "engine/scene/node.h"

namespace engine {

// Shows its children only where its stencil draws (inverted: only where it does not). The stencil is
// retained, is not a child, sits in the clipping node's space and shares its life cycle, so its actions and
// updates run while the clipping node is in the tree. The draw list records the clip around the clipped
// commands.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    bool init() override;
    bool init(Node* stencil);
    std::string getDescription() const override { return "ClippingNode"; }

    // Retained; a stencil replaced while running leaves the tree as a removed child would.
    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    // Below 1, only stencil pixels with alpha above the threshold clip; at 1 (the default) its whole shapes
    // do.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void pause() override;
    void resume() override;

protected:
    void visitContent(DrawRecorder& recorder) override;

private:
    Node* _stencil = nullptr;
    bool _inverted = false;
    float _alphaThreshold = 1.0f;
};

}  // namespace engine
