/*
 * Keeps a retained tree of nodes and gives them transforms, inherited opacity and colour,
 * life-cycle callbacks, timers, actions and named components. Transforms and displayed values are
 * worked out on request from the stored fields and the parent chain, so setters have no cache to
 * refresh beyond the anchor offset. Entering and leaving the running tree passes from parent to
 * child and drives the pause state in the shared scheduler, action manager and event dispatcher.
 * Drawing is a recursive walk over children sorted by z order, recorded by the current
 * DrawRecorder.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"
#include "engine/base/engine_services.h"
#include "engine/base/log.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scene/component.h"
#include "engine/scene/draw_recorder.h"

namespace engine {
namespace {

uint64_t s_nextArrival = 0;

float radians(float degrees) {
    return degrees * static_cast<float>(M_PI) / 180.0f;
}

}  // namespace

Node* Node::create() {
    return engine::create<Node>();
}

Node::Node() = default;

bool Node::init() {
    return true;
}

Node::~Node() {
    // The shared services know this node by pointer, so its timers, actions and listeners must go
    // before the memory does.
    EngineServices* services = EngineServices::getInstance();
    services->scheduler->unscheduleAllForTarget(this);
    services->actionManager->removeAllActionsFromTarget(this);
    services->eventDispatcher->removeEventListenersForTarget(this);
    services->eventDispatcher->resumeEventListenersForTarget(this);  // forgets the paused mark
    // Children are detached before any of them is released, so a child's destructor that removes a sibling
    // from this dying node finds nothing to do.
    std::vector<Node*> children;
    children.swap(_children);
    for (Node* child : children) child->_parent = nullptr;
    for (Node* child : children) child->release();
    for (Component* component : _components) {
        component->setOwner(nullptr);
        component->release();
    }
    if (_userObject) _userObject->release();
}

// ---- tree

void Node::addChild(Node* child) {
    if (child) addChild(child, child->_localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // The walk starts at this node itself, so adding a node to itself is refused together with a
    // cycle through its ancestors.
    bool ancestor = false;
    for (const Node* node = this; node; node = node->_parent) ancestor = ancestor || node == child;
    if (child->_parent || ancestor) {
        assert(!"addChild: the child already has a parent or is an ancestor");
        log("addChild: the child already has a parent or is an ancestor");
        return;
    }
    // The reference taken here belongs to the _children list; detachChild or the destructor gives
    // it back.
    child->retain();
    child->_tag = tag;
    child->_parent = this;
    insertChild(child, localZOrder);
    // A running parent brings the child in at once. The second callback runs here only if the
    // parent's transition is already over; otherwise the parent's own onEnterTransitionDidFinish
    // passes it on later.
    if (_running) {
        child->onEnter();
        if (_transitionFinished && child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

// Expects the caller to have settled the reference and _parent. Keeps _children sorted by z:
// upper_bound finds the place after equal siblings, so inserting z 0 into 0, 0, 1 lands at index
// 2. visitContent depends on this order.
void Node::insertChild(Node* child, int localZOrder) {
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++s_nextArrival;
    auto position = std::upper_bound(_children.begin(), _children.end(), localZOrder,
                                     [](int z, const Node* sibling) { return z < sibling->_localZOrder; });
    _children.insert(position, child);
}

void Node::setLocalZOrder(int z) {
    if (!_parent) {
        _localZOrder = z;
        _orderOfArrival = ++s_nextArrival;
        return;
    }
    // Erasing and reinserting moves the pointer without touching its reference, and puts the node
    // after siblings that share the new z, even when z has not changed.
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent->insertChild(this, z);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    detachChild(child, cleanup);
}

// Exit and clean-up run first, synchronously; their callbacks may already have taken the child away.
void Node::detachChild(Node* child, bool cleanup) {
    // This extra reference keeps the child alive through the callbacks, even if one of them
    // removes it and drops the tree's reference.
    child->retain();
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The search comes after the callbacks because they can change _children and make an earlier
    // iterator invalid.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end() && child->_parent == this) {
        _children.erase(it);
        child->_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// Removes one child at most: with duplicate tags, the first in z order.
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Walks a snapshot, since each removal changes _children. The parent check skips a child that
    // an earlier child's callbacks already removed.
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->_parent == this) removeChild(child, cleanup);
    }
}

Vector<Node*> Node::getChildren() const {
    Vector<Node*> snapshot(_children.size());
    for (Node* child : _children) snapshot.pushBack(child);
    return snapshot;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

void Node::setUserObject(Ref* object) {
    // Retaining before releasing matters when the same object is set again: the other order could
    // free it in between. Null just drops the old one.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// ---- transform

void Node::setPosition(const Vec2& position) {
    _position = position;
}

void Node::setPosition(float x, float y) {
    _position.set(x, y);
}

void Node::setPositionX(float x) {
    _position.x = x;
}

void Node::setPositionY(float y) {
    _position.y = y;
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}

void Node::setRotation(float degrees) {
    _rotationSkewX = _rotationSkewY = degrees;
}

void Node::setRotationSkewX(float degrees) {
    _rotationSkewX = degrees;
}

void Node::setRotationSkewY(float degrees) {
    _rotationSkewY = degrees;
}

// The z angle shares storage with the plain rotation, so this overwrites setRotation and is
// overwritten by it.
void Node::setRotation3D(const Vec3& degrees) {
    _tiltX = degrees.x;
    _tiltY = degrees.y;
    _rotationSkewX = _rotationSkewY = degrees.z;
}

Vec3 Node::getRotation3D() const {
    return Vec3(_tiltX, _tiltY, _rotationSkewX);
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
}

// The offset in points depends on both anchor and content size, so either setter recomputes it. A
// 100 by 40 node anchored at (0.5, 0.5) gets (50, 20).
void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
}

// Copies the matrix, so the caller's one need not outlive the call; null removes the extra
// transform.
void Node::setExtraTransform(const Mat4* transform) {
    _hasExtraTransform = transform != nullptr;
    _extraTransform = transform ? *transform : Mat4::IDENTITY;
}

// anchor offset, scale, skew, clockwise rotation, 3D tilt, extra transform, then translation.
Mat4 Node::getNodeToParentTransform() const {
    // The stored position: a subclass may point its position getters at a child (a trail's head) and stay
    // put.
    Vec2 position = _position;
    // Each factor is multiplied on the right, so the steps written last act on a point first: the
    // anchor offset comes off, then scale applies, and so on up to the translation.
    Mat4 transform = Mat4::createTranslation(position.x, position.y, 0.0f);
    if (_hasExtraTransform) transform *= _extraTransform;
    if (_tiltX != 0.0f) transform.rotateX(radians(_tiltX));
    if (_tiltY != 0.0f) transform.rotateY(radians(_tiltY));
    if (_rotationSkewX != 0.0f || _rotationSkewY != 0.0f) {
        // Maps x' = cos(ry) x + sin(rx) y and y' = -sin(ry) x + cos(rx) y. With both angles at 90,
        // (1, 0) goes to (0, -1), a clockwise turn with y pointing up; differing angles shear the
        // node.
        Mat4 rotation;
        float rx = radians(_rotationSkewX);
        float ry = radians(_rotationSkewY);
        rotation.m[0] = std::cos(ry);
        rotation.m[1] = -std::sin(ry);
        rotation.m[4] = std::sin(rx);
        rotation.m[5] = std::cos(rx);
        transform *= rotation;
    }
    if (_skewX != 0.0f || _skewY != 0.0f) {
        Mat4 skew;
        // m[4] adds a share of y to x and m[1] a share of x to y; a 45 degree _skewX moves a point
        // at y = 10 by 10 along x.
        skew.m[4] = std::tan(radians(_skewX));
        skew.m[1] = std::tan(radians(_skewY));
        transform *= skew;
    }
    transform.scale(_scaleX, _scaleY, 1.0f);
    transform.translate(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0.0f);
    return transform;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 transform = getNodeToParentTransform();
    for (const Node* node = _parent; node; node = node->_parent) {
        // Ancestors are multiplied on the left, from the nearest to the root, so a point leaves
        // this node's space first.
        transform = node->getNodeToParentTransform() * transform;
    }
    return transform;
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().getInversed();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().transformRect(Rect(Vec2::ZERO, getContentSize()));
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getWorldToNodeTransform().transformPoint(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().transformPoint(local);
}

// The AR pair measures from the anchor point instead of the content's corner: with an anchor
// offset of (50, 20), node-space (60, 20) becomes (10, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

// ---- appearance

void Node::setVisible(bool visible) {
    _visible = visible;
}

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
}

// The parent's value is itself a displayed one, so opacity multiplies down the tree, starting
// below the nearest ancestor that does not cascade. The product is taken before the integer
// division: 128 under 128 gives 16384 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    if (!_parent || !_parent->_cascadeOpacity) return getOpacity();
    return static_cast<uint8_t>(getOpacity() * _parent->getDisplayedOpacity() / 255);
}

void Node::setColor(const Color3B& color) {
    _color = color;
}

// Works per channel like getDisplayedOpacity but follows its own cascade flag. A channel of 200
// under a parent's 100 gives 78.
Color3B Node::getDisplayedColor() const {
    const Color3B& own = getColor();
    if (!_parent || !_parent->_cascadeColor) return own;
    Color3B parent = _parent->getDisplayedColor();
    return Color3B(static_cast<uint8_t>(own.r * parent.r / 255), static_cast<uint8_t>(own.g * parent.g / 255),
                   static_cast<uint8_t>(own.b * parent.b / 255));
}

// ---- life cycle

void Node::onEnter() {
    _transitionFinished = false;
    // Set before resume, which does nothing for a node that is not running.
    _running = true;
    resume();
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        // A child that an earlier callback removed and added again has already entered through
        // addChild, as this node is running by now; the check avoids a second onEnter.
        if (child->_parent == this && !child->_running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so a child added by one of these callbacks gets its own from addChild;
    // the snapshot does not include it.
    _transitionFinished = true;
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    _running = false;
    _transitionFinished = false;
    Vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onExit();
    }
}

// Drops actions and timers for the whole subtree but leaves event listeners to the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Vector<Node*> children = getChildren();
    for (Node* child : children) child->cleanup();
}

void Node::update(float) {}

void Node::pause() {
    _paused = true;
    EngineServices* services = EngineServices::getInstance();
    services->scheduler->pauseTarget(this);
    services->actionManager->pauseTarget(this);
    services->eventDispatcher->pauseEventListenersForTarget(this);
}

// A node out of the tree stays paused until it enters.
void Node::resume() {
    if (!_running) return;
    _paused = false;
    EngineServices* services = EngineServices::getInstance();
    services->scheduler->resumeTarget(this);
    services->actionManager->resumeTarget(this);
    services->eventDispatcher->resumeEventListenersForTarget(this);
}

// ---- scheduling

Scheduler* Node::getScheduler() const {
    return EngineServices::getInstance()->scheduler;
}

ActionManager* Node::getActionManager() const {
    return EngineServices::getInstance()->actionManager;
}

EventDispatcher* Node::getEventDispatcher() const {
    return EngineServices::getInstance()->eventDispatcher;
}

void Node::scheduleUpdate() {
    getScheduler()->scheduleUpdate(memberTimer(&Node::update), this, pausedForScheduling());
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(MemberTimer selector, float interval) {
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(MemberTimer selector, float interval, unsigned repeat, float delay) {
    getScheduler()->schedule(selector, this, interval, repeat, delay, pausedForScheduling());
}

void Node::schedule(const std::function<void(float)>& fn, float interval, const std::string& key) {
    schedule(fn, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // An empty function must be caught here: once wrapped by retainingTimer it would look callable
    // and throw when the timer fires.
    if (!fn) return;
    getScheduler()->schedule(retainingTimer(fn), this, interval, repeat, delay, pausedForScheduling(), key);
}

void Node::scheduleOnce(MemberTimer selector, float delay) {
    schedule(selector, 0.0f, 0, delay);
}

void Node::scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key) {
    schedule(fn, 0.0f, 0, delay, key);
}

// Keeps the node alive while its keyed timer runs, as member timers and updates are.
std::function<void(float)> Node::retainingTimer(const std::function<void(float)>& fn) {
    // fn is copied into the lambda, so it does not depend on the caller's object. release comes
    // last because it may destroy this node.
    return [this, fn](float dt) {
        retain();
        fn(dt);
        release();
    };
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

void Node::unschedule(MemberTimer selector) {
    getScheduler()->unschedule(selector, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

bool Node::isScheduled(MemberTimer selector) const {
    return getScheduler()->isScheduled(selector, const_cast<Node*>(this));
}

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    getActionManager()->addAction(action, this, pausedForScheduling());
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

ssize_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

ssize_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return getActionManager()->getNumberOfRunningActionsByTag(tag, this);
}

// ---- components

void Node::addComponent(Component* component) {
    if (!component) return;
    // Retained before the removal because the same component may be added again, and
    // removeComponent could then drop its last reference. A different component with the same name
    // is replaced.
    component->retain();
    removeComponent(component->getName());
    component->setOwner(this);
    _components.push_back(component);
}

Component* Node::getComponent(const std::string& name) const {
    for (Component* component : _components) {
        if (component->getName() == name) return component;
    }
    return nullptr;
}

void Node::removeComponent(const std::string& name) {
    for (auto it = _components.begin(); it != _components.end(); ++it) {
        if ((*it)->getName() == name) {
            Component* component = *it;
            // Taken out of the list before setOwner and release run; the erase also invalidates
            // the iterator, hence the copied pointer and the return.
            _components.erase(it);
            component->setOwner(nullptr);
            component->release();
            return;
        }
    }
}

// ---- drawing

void Node::visit() {
    // Without a recorder, or when hidden, the whole subtree is skipped, since the walk reaches
    // children through visitContent.
    DrawRecorder* recorder = DrawRecorder::current();
    if (!recorder || !isVisible()) return;
    recorder->pushTransform(getNodeToParentTransform());
    visitContent(*recorder);
    recorder->popTransform();
}

void Node::visitContent(DrawRecorder& recorder) {
    // _children is sorted by z, so one index splits the walk: negative children are drawn behind
    // this node, the rest in front. With children at -1, 0 and 2 the order is -1, this node, 0, 2.
    Vector<Node*> children = getChildren();
    size_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) children.at(i)->visit();
    draw(recorder);
    for (; i < children.size(); ++i) children.at(i)->visit();
}

// A plain node draws nothing itself; subclasses override this to emit their commands.
void Node::draw(DrawRecorder&) {}

}  // namespace engine
