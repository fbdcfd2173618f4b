/*
 * Scrolls by moving one inner container, which holds the children, behind a clipped view. Position
 * 0 aligns the bottom or left edges, and negative values bring the top or right parts into view.
 * Drags start either from a touch the view claims itself or from one a child reports through
 * interceptTouchEvent; both end in scrollBy, which clamps the movement. Timed scrolls run from
 * update and are stopped once a drag really scrolls. Each change of position is reported to the
 * event callback, which may run arbitrary code, so state is settled and the view retained around
 * such calls.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/events/event_dispatcher.h"
#include "engine/events/touch.h"

namespace engine::ui {

namespace {

// The inner container: a plain layout whose every position setter tells its scroll view when it moved.
class InnerContainer : public Layout {
public:
    static InnerContainer* create() { return engine::create<InnerContainer>(); }

    void setPosition(const Vec2& position) override {
        Vec2 old = getPosition();
        Layout::setPosition(position);
        notifyIfMoved(old);
    }
    void setPosition(float x, float y) override {
        Vec2 old = getPosition();
        Layout::setPosition(x, y);
        notifyIfMoved(old);
    }
    void setPositionX(float x) override {
        Vec2 old = getPosition();
        Layout::setPositionX(x);
        notifyIfMoved(old);
    }
    void setPositionY(float y) override {
        Vec2 old = getPosition();
        Layout::setPositionY(y);
        notifyIfMoved(old);
    }

    // Reports the removal to the scroll view once it is done. Parentage is checked beforehand,
    // since removal clears it, and the container retains itself in case the removal or the notice
    // drops its last reference.
    void removeChild(Node* child, bool cleanup) override {
        retain();
        bool mine = child && child->getParent() == this;
        Layout::removeChild(child, cleanup);
        auto* view = dynamic_cast<ScrollView*>(getParent());
        if (mine && view) view->onInnerChildRemoved(child);
        release();
    }

private:
    void notifyIfMoved(const Vec2& old) {
        // Setting the same position raises no event.
        if (old == getPosition()) return;
        if (auto* view = dynamic_cast<ScrollView*>(getParent())) view->onInnerContainerMoved();
    }
};

// Limits an offset to the range from low to 0, where low is zero or negative. With low -300, 20
// becomes 0 and -350 becomes -300; with low 0 the content cannot move.
float clampToRange(float value, float low) {
    return std::min(0.0f, std::max(low, value));
}

}  // namespace

ScrollView* ScrollView::create() {
    return engine::create<ScrollView>();
}

ScrollView::~ScrollView() {
    endDrag();
    if (_innerContainer) _innerContainer->release();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _innerContainer = InnerContainer::create();
    // A reference of its own besides the parent's, so the pointer stays valid until the
    // destructor.
    _innerContainer->retain();
    // Goes straight to Node, because the view's own addChild would put the container into itself.
    Node::addChild(_innerContainer, 0, INVALID_TAG);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

std::string ScrollView::getDescription() const {
    return "ScrollView";
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _innerContainer->getPosition();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    _innerContainer->setPosition(position);
}

const Size& ScrollView::getInnerContainerSize() const {
    return _innerContainer->getContentSize();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // Remembered unclamped for later view resizes. A requested height of 100 in a view of 200
    // gives 200, but shrinking the view to 80 brings it back to 100.
    _requestedInnerSize = size;
    resizeInnerContainer(size);
}

// Never makes the inner container smaller than the view, and keeps the content's top edge at the
// same distance from the view's top. Does nothing until init has made the container.
void ScrollView::resizeInnerContainer(const Size& size) {
    if (!_innerContainer) return;
    const Size& view = getContentSize();
    Size inner(std::max(view.width, size.width), std::max(view.height, size.height));
    // Uses the view height of the previous resize, as the current one may have changed already.
    // View 200 and inner 500 at y -250 give a gap of -50; growing the inner height to 600 then
    // sets y to 200 + 50 - 600 = -350, so the same content stays at the top.
    float topGap =
        _viewHeightForInner - (_innerContainer->getPositionY() + _innerContainer->getContentSize().height);
    _viewHeightForInner = view.height;
    _innerContainer->setContentSize(inner);
    Vec2 position = _innerContainer->getPosition();
    _innerContainer->setPosition(Vec2(position.x, view.height - topGap - inner.height));
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    resizeInnerContainer(_requestedInnerSize);
}

// The y at which the top edges meet: view 200 and inner 500 give -300.
float ScrollView::getTopInnerY() const {
    return getContentSize().height - getInnerContainerSize().height;
}

float ScrollView::getRightInnerX() const {
    return getContentSize().width - getInnerContainerSize().width;
}

void ScrollView::jumpToBottom() {
    // A running scroll would overwrite the new position at its next update.
    stopAutoScroll();
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, 0.0f));
}

void ScrollView::jumpToTop() {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, getTopInnerY()));
}

void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScroll(Vec2(getInnerContainerPosition().x, 0.0f), time, attenuated);
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    startAutoScroll(Vec2(getInnerContainerPosition().x, getTopInnerY()), time, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    // Jumping at once also keeps a zero duration out of the division in update.
    if (time <= 0.0f) {
        stopAutoScroll();
        setInnerContainerPosition(target);
        return;
    }
    _autoScroll = AutoScroll{true, attenuated, time, 0.0f, getInnerContainerPosition(), target};
    scheduleUpdate();
}

void ScrollView::stopAutoScroll() {
    // Only a scroll that scheduled the update may unschedule it.
    if (!_autoScroll.active) return;
    _autoScroll.active = false;
    unscheduleUpdate();
}

void ScrollView::update(float dt) {
    if (!_autoScroll.active) return;
    _autoScroll.elapsed += dt;
    float t = std::min(1.0f, _autoScroll.elapsed / _autoScroll.duration);
    if (t >= 1.0f) {
        Vec2 target = _autoScroll.to;
        // Stopped before the last move, so that a new scroll started by the event callback is not
        // cancelled here.
        stopAutoScroll();
        setInnerContainerPosition(target);
        return;
    }
    // Attenuated scrolls start fast and slow down: halfway through the time, 1 - 0.5 * 0.5 = 0.75
    // of the way is done.
    float progress = _autoScroll.attenuated ? 1.0f - (1.0f - t) * (1.0f - t) : t;
    setInnerContainerPosition(_autoScroll.from + (_autoScroll.to - _autoScroll.from) * progress);
}

void ScrollView::addChild(Node* child) {
    if (child) addChild(child, child->getLocalZOrder(), child->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    _innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _innerContainer->removeAllChildrenWithCleanup(cleanup);
}

// Callers treat the content as the view's own children, so a child of the inner container is
// removed there; other nodes go to the base class.
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == _innerContainer) {
        _innerContainer->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::onInnerContainerMoved() {
    raiseEvent(EventType::CONTAINER_MOVED);
}

void ScrollView::raiseEvent(EventType type) {
    // Works on a copy, since the callback may replace itself while running, and retains the view,
    // which it may release.
    EventCallback callback = _eventCallback;
    if (!callback) return;
    retain();
    callback(this, type);
    release();
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // A touch a child claimed already drags the view through the child.
    if (_drag.touch == touch) return false;
    dropStaleDrag(touch);
    // One touch drags at a time; a second finger is refused while the first is still active.
    if (_drag.touch || !canClaimTouchAt(touch->getLocation())) return false;
    // Scrolls from the first movement, without a threshold, as no child competes for this touch.
    beginDrag(touch, true);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    moveDrag(touch, nullptr);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (isDraggedBy(touch)) endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

void ScrollView::interceptTouchEvent(Widget::TouchEventType type, Widget* sender, Touch* touch) {
    if (!isTouchEnabled()) return;
    switch (type) {
        case TouchEventType::BEGAN:
            dropStaleDrag(touch);
            // The child keeps the touch for now; the drag is only recorded and scrolls once it
            // passes the threshold.
            if (!_drag.touch) beginDrag(touch, false);
            break;
        case TouchEventType::MOVED:
            moveDrag(touch, sender);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (isDraggedBy(touch)) endDrag();
            break;
    }
}

// Retains the touch until endDrag. A drag that is not scrolling yet leaves a timed scroll running.
void ScrollView::beginDrag(Touch* touch, bool scrolling) {
    touch->retain();
    _drag.touch = touch;
    _drag.scrolling = scrolling;
    _drag.start = touch->getLocation();
    _drag.last = _drag.start;
    if (scrolling) stopAutoScroll();
}

bool ScrollView::isDraggedBy(const Touch* touch) const {
    return _drag.touch && _drag.touch->getID() == touch->getID();
}

void ScrollView::endDrag() {
    Touch* touch = _drag.touch;
    // Cleared before the release, so the view no longer points at the touch.
    _drag = Drag();
    if (touch) touch->release();
}

// Clears a drag whose end was never delivered. A new touch with the same ID proves the old one is
// over; otherwise the dispatcher is asked whether it is still active.
void ScrollView::dropStaleDrag(const Touch* beginning) {
    if (!_drag.touch) return;
    bool sameId = _drag.touch->getID() == beginning->getID();
    if (sameId || !getEventDispatcher()->isTouchActive(_drag.touch->getID())) endDrag();
}

void ScrollView::moveDrag(Touch* touch, Widget* sender) {
    if (!isDraggedBy(touch)) return;
    Vec2 location = touch->getLocation();
    if (!_drag.scrolling) {
        if (location.distance(_drag.start) <= DRAG_THRESHOLD) return;
        _drag.scrolling = true;
        stopAutoScroll();
        retain();
        // Takes the touch from the child. Its cancellation can come back through
        // interceptTouchEvent and end this drag, so the drag is checked again afterwards, with the
        // view retained meanwhile.
        if (sender) sender->cancelTouchForTakeover();
        bool stillDragging = isDraggedBy(touch);
        release();
        if (!stillDragging) return;
    }
    // Movement below the threshold did not update last, so the first step covers the whole
    // distance from the start and the content catches up with the finger.
    Vec2 delta = location - _drag.last;
    _drag.last = location;
    scrollBy(delta);
}

void ScrollView::scrollBy(const Vec2& delta) {
    Vec2 position = getInnerContainerPosition();
    // Each axis is skipped only when the direction is the other one, so a direction that is
    // neither moves both.
    if (_direction != Direction::VERTICAL) position.x = clampToRange(position.x + delta.x, getRightInnerX());
    if (_direction != Direction::HORIZONTAL) position.y = clampToRange(position.y + delta.y, getTopInnerY());
    retain();
    // Raises CONTAINER_MOVED only if the position changed, while SCROLLING follows even at the
    // limit.
    setInnerContainerPosition(position);
    raiseEvent(EventType::SCROLLING);
    release();
}

Widget* ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* view = static_cast<const ScrollView*>(model);
    setDirection(view->_direction);
    _scrollBarEnabled = view->_scrollBarEnabled;
    // Passes on the requested size rather than the actual one, so the copy reacts to later resizes
    // as the model does.
    setInnerContainerSize(view->_requestedInnerSize);
}

void ScrollView::copyClonedChildren(const Widget* model) {
    auto* view = static_cast<const ScrollView*>(model);
    for (Node* child : view->_innerContainer->getChildren()) {
        if (Node* copy = cloneLayoutChild(child)) addChild(copy, copy->getLocalZOrder());
    }
    // Restored last and without clamping, so the copy shows the same part of the content.
    setInnerContainerPosition(view->getInnerContainerPosition());
}

}  // namespace engine::ui
