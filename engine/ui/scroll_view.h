#pragma once

#include <functional>
#include <string>

#include "engine/ui/layout.h"

namespace engine::ui {

// A clipped window onto a larger inner container that the finger drags along the view's direction. Children
// added to the view go into the inner container. Setting the inner position never clamps (drags do), and
// every change of it raises CONTAINER_MOVED inside the call that made it. With touch scrolling on (the
// default) the view claims touches on itself that no child took, and takes over a child's touch once it has
// moved more than DRAG_THRESHOLD points. Anchor (0, 0), clipping on.
class ScrollView : public Layout {
public:
    enum class Direction { VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING, CONTAINER_MOVED };
    using EventCallback = std::function<void(Ref*, EventType)>;

    static constexpr float DRAG_THRESHOLD = 10.0f;

    static ScrollView* create();
    ~ScrollView() override;
    bool init() override;
    std::string getDescription() const override;

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    Layout* getInnerContainer() const { return _innerContainer; }
    const Vec2& getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& position);
    const Size& getInnerContainerSize() const;
    // Never smaller than the view; the distance between the container's top and the view's top is kept.
    void setInnerContainerSize(const Size& size);

    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }

    void jumpToBottom();
    void jumpToTop();
    // Moves to the end within time seconds, linearly or, attenuated, easing out quadratically; the view's own
    // update drives it and it ends exactly at the target.
    void scrollToBottom(float time, bool attenuated);
    void scrollToTop(float time, bool attenuated);
    bool isAutoScrolling() const { return _autoScroll.active; }

    // An empty function detaches the listener.
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void update(float dt) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // The phases of a touch that a widget inside the view claimed.
    void interceptTouchEvent(Widget::TouchEventType type, Widget* sender, Touch* touch);

    // Raised by the inner container whenever its position changed.
    void onInnerContainerMoved();
    // Told by the inner container after a child left it, however it was removed.
    virtual void onInnerChildRemoved(Node* child) { (void)child; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedChildren(const Widget* model) override;
    void onSizeChanged() override;

    // The inner positions that show the top (y) and the right end (x); the bottom and left ends are at 0.
    float getTopInnerY() const;
    float getRightInnerX() const;
    // Applies the size of the inner container keeping its top's distance from the view's top.
    void resizeInnerContainer(const Size& size);
    void raiseEvent(EventType type);

private:
    struct Drag {
        Touch* touch = nullptr;  // retained while it drags the view
        bool scrolling = false;
        Vec2 start;
        Vec2 last;
    };
    struct AutoScroll {
        bool active = false;
        bool attenuated = false;
        float duration = 0.0f;
        float elapsed = 0.0f;
        Vec2 from;
        Vec2 to;
    };

    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    void stopAutoScroll();
    void beginDrag(Touch* touch, bool scrolling);
    bool isDraggedBy(const Touch* touch) const;
    void endDrag();
    // Forgets a drag whose touch ended unseen (its widget left the tree or was paused meanwhile).
    void dropStaleDrag(const Touch* beginning);
    void moveDrag(Touch* touch, Widget* sender);
    // Moves the inner container by the finger's delta along the direction, clamped to the ends.
    void scrollBy(const Vec2& delta);

    Layout* _innerContainer = nullptr;
    Direction _direction = Direction::VERTICAL;
    Size _requestedInnerSize;
    float _viewHeightForInner = 0.0f;  // the view height the inner container's top gap was measured against
    bool _scrollBarEnabled = true;
    EventCallback _eventCallback;
    Drag _drag;
    AutoScroll _autoScroll;
};

}  // namespace engine::ui
