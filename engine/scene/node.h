#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/mat4.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scheduler/scheduler.h"

namespace engine {

class Action;
class ActionManager;
class Component;
class DrawRecorder;
class EventDispatcher;

// An element of the scene graph: a transform, appearance, children ordered by (z-order, arrival), a life
// cycle (enter, exit, clean-up, pause) and the node forms of scheduling and actions. Base setters store
// directly and never call another virtual setter, so subclasses may override any of them separately.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // ---- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // A retained snapshot in child order: walks over it survive removals.
    Vector<Node*> getChildren() const;
    // The live child list, for engine walks that change nothing.
    const std::vector<Node*>& childrenInOrder() const { return _children; }
    ssize_t getChildrenCount() const { return static_cast<ssize_t>(_children.size()); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return _parent; }
    bool isRunning() const { return _running; }

    // ---- identity
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    virtual std::string getDescription() const { return "Node"; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained until replaced or the node dies.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // ---- transform
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    virtual void setPositionX(float x);
    virtual void setPositionY(float y);
    virtual const Vec2& getPosition() const { return _position; }
    virtual float getPositionX() const { return _position.x; }
    virtual float getPositionY() const { return _position.y; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    virtual float getScale() const { return _scaleX; }
    virtual float getScaleX() const { return _scaleX; }
    virtual float getScaleY() const { return _scaleY; }
    // Degrees, clockwise positive; sets both rotation skews.
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return _rotationSkewX; }
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    virtual float getRotationSkewX() const { return _rotationSkewX; }
    virtual float getRotationSkewY() const { return _rotationSkewY; }
    // x and y tilt about the node's axes, z is the plain rotation.
    virtual void setRotation3D(const Vec3& degrees);
    virtual Vec3 getRotation3D() const;
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    virtual float getSkewX() const { return _skewX; }
    virtual float getSkewY() const { return _skewY; }
    virtual void setAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }
    // Moves the node after its siblings of the same z-order.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Applied after rotation, before translation; null resets.
    void setExtraTransform(const Mat4* transform);
    const Mat4* getExtraTransform() const { return _hasExtraTransform ? &_extraTransform : nullptr; }
    // The content rectangle through the node-to-parent transform, axis-aligned.
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Mat4 getNodeToParentTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;

    // ---- appearance
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return _opacity; }
    // Own opacity times the parent's displayed one when the parent cascades.
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    // A cascading node passes its displayed opacity (colour) on to its children.
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled) { _cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // ---- life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and unschedules the timers and update of this node and every descendant.
    virtual void cleanup();
    virtual void update(float dt);
    // This node only: its update, timers, actions and scene-graph listeners stop (resume: go on).
    virtual void pause();
    virtual void resume();
    bool isTransitionFinished() const { return _transitionFinished; }

    // ---- scheduling
    void scheduleUpdate();
    void unscheduleUpdate();
    void schedule(MemberTimer selector, float interval);
    void schedule(MemberTimer selector, float interval, unsigned repeat, float delay);
    void schedule(const std::function<void(float)>& fn, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(MemberTimer selector, float delay);
    void scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unschedule(MemberTimer selector);
    // Timers and update.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    bool isScheduled(MemberTimer selector) const;

    // ---- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    ssize_t getNumberOfRunningActions() const;
    ssize_t getNumberOfRunningActionsByTag(int tag) const;

    // ---- components
    // Retained; a component of the same name is replaced.
    void addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    void removeComponent(const std::string& name);

    EventDispatcher* getEventDispatcher() const;
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;

    // Walks the subtree in draw order (children below zero, the node, the rest), skipping hidden subtrees,
    // into the current render target (DrawRecorder::current()); nothing happens when nobody records.
    virtual void visit();
    // Emits this node's own drawing at the recorder's current transform; plain nodes draw nothing.
    virtual void draw(DrawRecorder& recorder);

protected:
    // The children below zero, the node's own drawing, the other children: called by visit inside the node's
    // transform (a clipping node wraps it in its clip).
    virtual void visitContent(DrawRecorder& recorder);

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    bool pausedForScheduling() const { return !_running || _paused; }
    std::function<void(float)> retainingTimer(const std::function<void(float)>& fn);

    Node* _parent = nullptr;
    std::vector<Node*> _children;  // each holds one reference, ordered by (z-order, arrival)
    std::string _name;
    int _tag = INVALID_TAG;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    std::vector<Component*> _components;

    Vec2 _position;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotationSkewX = 0.0f;
    float _rotationSkewY = 0.0f;
    float _tiltX = 0.0f;
    float _tiltY = 0.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    bool _hasExtraTransform = false;
    Mat4 _extraTransform;

    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color = Color3B(255, 255, 255);
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    bool _running = false;
    bool _transitionFinished = false;
    bool _paused = false;
};

}  // namespace engine
