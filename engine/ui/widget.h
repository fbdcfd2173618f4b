#pragma once

#include <functional>
#include <string>

#include "engine/scene/draw_command.h"
#include "engine/scene/node.h"

namespace engine {
class Camera;
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace engine::ui {

class ScrollView;
class TextureSlot;

// The base of every UI widget: enabled, bright and highlight state, a touch listener of its own with touch
// callbacks, hit tests that respect hidden and clipping ancestors, a size that may follow the widget's
// picture or text, and deep cloning of widget trees.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchEventCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    Widget() = default;
    ~Widget() override;
    bool init() override;
    std::string getDescription() const override;

    // A disabled widget takes no touches and looks disabled (setEnabled sets the bright state too).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // Registers or removes the widget's own one-by-one touch listener (scene-graph priority on the widget).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }

    // Passing an empty function detaches the callback.
    void addTouchEventListener(TouchEventCallback callback);
    void addClickEventListener(ClickCallback callback);

    // Whether the world point falls on the content rectangle, edges included. The camera is accepted and
    // ignored; local, when given, receives the point in node space.
    virtual bool hitTest(const Vec2& world, const Camera* camera = nullptr, Vec3* local = nullptr) const;
    // Whether every clipping ancestor holds the world point.
    bool isClippingParentContainsPoint(const Vec2& world) const;
    // Whether a touch starting at the world point may be claimed: touch-enabled, the widget and every
    // ancestor visible, it and every widget ancestor enabled, hit, and not clipped away.
    bool canClaimTouchAt(const Vec2& world) const;

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // Kinds whose size follows their picture or text keep that size and only remember this one.
    void setContentSize(const Size& size) override;
    // The size last asked for with setContentSize.
    const Size& getCustomSize() const { return _customSize; }

    void onExit() override;

    // Deep copy: kind, properties, custom property, and the widget and layout children, recursively; no
    // callbacks, actions, timers or children the game added at run time.
    Widget* clone() const;
    // The clone of a layout child: a widget's clone(), a copy of a plain node the layout loader made, or null
    // for anything else.
    static Node* cloneLayoutChild(const Node* child);
    // Copies what every node carries: identity, transform, size, appearance and layout components.
    static void copyNodeProperties(const Node& from, Node* to);

    // Calls the callbacks as if a touch of that phase happened at the world point, bypassing hit tests.
    void dispatchTouchEventForTest(TouchEventType type, const Vec2& world);

    // Touch phases as the widget's listener delivers them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A scroll container took over the touch this widget claimed: the widget is cancelled and hears nothing
    // more of that touch.
    void cancelTouchForTakeover();

protected:
    // A fresh autoreleased widget of the same kind, for clone().
    virtual Widget* createCloneInstance() const;
    // Copies the kind's own properties from a model of the same kind.
    virtual void copySpecialProperties(const Widget* model);
    // Clones the model's layout children into this widget.
    virtual void copyClonedChildren(const Widget* model);

    // The size the widget takes from its picture or text when it follows one.
    virtual bool getAdaptedSize(Size* size) const;
    // Re-applies the size rule after the picture or text changed.
    void updateContentSize();
    virtual void onSizeChanged() {}
    // Enabled, bright or highlighted changed.
    virtual void onPressStateChanged() {}
    // The claimed touch is down at the world point (on began and every move the widget still owns); called
    // just before BEGAN or MOVED is sent.
    virtual void onPressedAt(const Vec2& world) { (void)world; }
    // The claimed touch ended over the widget; called just before ENDED is sent.
    virtual void onReleasedInside() {}

    // Emits the part of the slot's texture (fractions of its width and height, origin bottom-left) stretched
    // over the area of the widget's space; nothing when the slot has no texture.
    void emitPicture(DrawRecorder& recorder, const TextureSlot& slot, const Rect& area,
                     const Rect& part = Rect(0.0f, 0.0f, 1.0f, 1.0f)) const;
    // A text command over the area of the widget's space, for the caller to complete and emit.
    DrawCommand makeTextCommand(DrawRecorder& recorder, const std::string& text, const std::string& font,
                                float size, const Rect& area) const;
    Rect getContentRect() const { return Rect(Vec2::ZERO, getContentSize()); }

    ScrollView* findScrollContainer() const;
    // Calls the touch callback (and the click callback with ENDED), keeping the widget alive meanwhile.
    void sendTouchEvent(TouchEventType type);
    bool hasClaimedTouch() const { return _touchId != 0; }

private:
    void releaseTouch();
    // Ends the claimed touch where it is lifted and tells the scroll container; true when the container
    // had taken the touch over, so the widget itself sends nothing.
    bool letGoOfTouch(Touch* touch, TouchEventType type);

    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    TouchEventCallback _touchEventCallback;
    ClickCallback _clickCallback;
    Size _customSize;
    int _touchId = 0;  // the claimed touch, 0 for none
    bool _takenOver = false;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
};

}  // namespace engine::ui
