/*
 * Draws a node's content through a stencil that is kept outside the child list, so each life-cycle
 * call has to be passed on to it here. The base class goes first on enter, pause and resume; the
 * stencil goes first on exit and cleanup.
 */
#include "engine/render/clipping_node.h"

#include "engine/scene/draw_recorder.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return engine::create<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return engine::create<ClippingNode>(stencil);
}

ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    // Retained before the old stencil is released, in case the old one holds the last reference to
    // it.
    if (stencil) stencil->retain();
    if (Node* old = _stencil) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
        old->release();
    }
    _stencil = stencil;
    // Catches the new stencil up with the calls this node has already had.
    if (_stencil && isRunning()) {
        _stencil->onEnter();
        if (isTransitionFinished()) _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::pause() {
    Node::pause();
    if (_stencil) _stencil->pause();
}

void ClippingNode::resume() {
    Node::resume();
    if (_stencil) _stencil->resume();
}

// Without a stencil nothing is clipped.
void ClippingNode::visitContent(DrawRecorder& recorder) {
    if (!_stencil) {
        Node::visitContent(recorder);
        return;
    }
    // What is drawn before endStencil belongs to the stencil, what follows up to popClip is
    // clipped by it. The early return above opens no clip and so pops none.
    recorder.beginStencil();
    _stencil->visit();
    recorder.endStencil(this, _stencil, _inverted, _alphaThreshold);
    Node::visitContent(recorder);
    recorder.popClip();
}

}  // namespace engine
