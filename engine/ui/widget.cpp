/*
 * Carries a touch from the widget's listener to the game's callbacks, and copies widget trees. A
 * touch is claimed in onTouchBegan by storing its id; later phases with another id are ignored,
 * and the id is cleared when the touch ends, is cancelled or is dropped by releaseTouch. Each
 * phase is also shown to the nearest enclosing ScrollView, which may take the touch over and
 * silence the widget. Size changes meet in updateContentSize, which lets an adapted size win over
 * the requested one.
 */
#include "engine/ui/widget.h"

#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/events/touch.h"
#include "engine/scene/component.h"
#include "engine/scene/draw_recorder.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_node_info.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/texture_slot.h"

namespace engine::ui {

namespace {

// Keeps a reference for the length of a scope, so a callback may drop the last other one.
class KeepAlive {
public:
    explicit KeepAlive(Ref* ref) : _ref(ref) { _ref->retain(); }
    ~KeepAlive() { _ref->release(); }
    // A copy would release the same reference a second time, so copying is ruled out.
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    Ref* _ref;
};

bool containsInNodeSpace(const Node& node, const Vec2& world) {
    Vec2 local = node.convertToNodeSpace(world);
    const Size& size = node.getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

}  // namespace

Widget* Widget::create() {
    return engine::create<Widget>();
}

Widget::~Widget() {
    // The listener's functions hold a bare pointer to this widget, so it must leave the dispatcher
    // before the widget is gone.
    if (_touchListener) {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

std::string Widget::getDescription() const {
    return "Widget";
}

void Widget::setEnabled(bool enabled) {
    // Both flags are compared because setBright can change one alone: an enabled but dimmed widget
    // still becomes bright again on setEnabled(true).
    if (_enabled == enabled && _bright == enabled) return;
    _enabled = enabled;
    _bright = enabled;
    // The highlight is cleared directly, not through setHighlighted, so onPressStateChanged runs
    // once, with all three flags settled.
    if (!enabled) _highlighted = false;
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    if (_bright == bright) return;
    _bright = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    onPressStateChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    // The listener pointer is itself the touch-enabled state, so this check prevents a second
    // registration and guarantees a listener to remove below.
    if (enabled == isTouchEnabled()) return;
    if (!enabled) {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
        releaseTouch();
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    // This reference belongs to the widget and is given back in the destructor or when touch is
    // turned off.
    _touchListener->retain();
    _touchListener->setSwallowTouches(_swallowTouches);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    // Without a listener the flag is just stored, and setTouchEnabled hands it to the next one
    // created.
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Widget::addTouchEventListener(TouchEventCallback callback) {
    _touchEventCallback = std::move(callback);
}

void Widget::addClickEventListener(ClickCallback callback) {
    _clickCallback = std::move(callback);
}

bool Widget::hitTest(const Vec2& world, const Camera*, Vec3* local) const {
    Vec2 point = convertToNodeSpace(world);
    // The local point is written on a miss as well, so the caller must look at the return value.
    if (local) *local = Vec3(point.x, point.y, 0.0f);
    const Size& size = getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(point);
}

bool Widget::isClippingParentContainsPoint(const Vec2& world) const {
    // The walk starts at the parent: a layout's own clipping does not count against itself.
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* layout = dynamic_cast<Layout*>(node);
        if (layout && layout->isClippingEnabled() && !containsInNodeSpace(*layout, world)) return false;
    }
    return true;
}

bool Widget::canClaimTouchAt(const Vec2& world) const {
    if (!isTouchEnabled()) return false;
    // Unlike the clipping walk, this one starts at the widget itself; ancestors that are not
    // widgets are tested for visibility only.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->isEnabled()) return false;
    }
    return hitTest(world) && isClippingParentContainsPoint(world);
}

void Widget::setContentSize(const Size& size) {
    _customSize = size;
    updateContentSize();
}

bool Widget::getAdaptedSize(Size*) const {
    return false;
}

void Widget::updateContentSize() {
    Size adapted;
    // The base method is named explicitly because Widget::setContentSize would overwrite
    // _customSize with the adapted size and call back into this method.
    Node::setContentSize(getAdaptedSize(&adapted) ? adapted : _customSize);
    onSizeChanged();
}

void Widget::onExit() {
    releaseTouch();
    Node::onExit();
}

// Forgets the claimed touch without sending CANCELED; the only visible effect is that the
// highlight goes out.
void Widget::releaseTouch() {
    _touchId = 0;
    _takenOver = false;
    if (_highlighted) setHighlighted(false);
}

ScrollView* Widget::findScrollContainer() const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* container = dynamic_cast<ScrollView*>(node)) return container;
    }
    return nullptr;
}

void Widget::sendTouchEvent(TouchEventType type) {
    KeepAlive keep(this);
    // Both functions are copied first, so a callback may replace or detach itself while it runs. A
    // click callback changed by the touch callback takes effect from the next event.
    TouchEventCallback touchCallback = _touchEventCallback;
    ClickCallback clickCallback = _clickCallback;
    if (touchCallback) touchCallback(this, type);
    if (type == TouchEventType::ENDED && clickCallback) clickCallback(this);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    Vec2 point = touch->getLocation();
    // A claimed touch whose end never came (the widget was paused meanwhile) is forgotten.
    bool stale = touch->getID() == _touchId || !getEventDispatcher()->isTouchActive(_touchId);
    // A new touch with the stored id means the earlier one is over, as does an id the dispatcher
    // no longer holds active. Without this reset the widget would refuse all later touches.
    if (hasClaimedTouch() && stale) releaseTouch();
    // While one finger holds the widget, a second one is refused.
    if (hasClaimedTouch() || !canClaimTouchAt(point)) return false;
    KeepAlive keep(this);
    _touchId = touch->getID();
    _takenOver = false;
    _touchBeganPosition = point;
    _touchMovePosition = point;
    setHighlighted(true);
    if (ScrollView* container = findScrollContainer()) {
        container->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    }
    onPressedAt(point);
    sendTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (touch->getID() != _touchId) return;
    KeepAlive keep(this);
    ScrollView* container = findScrollContainer();
    // After a takeover the move position and highlight stay as they were, while the container
    // still receives every move below.
    if (!_takenOver) {
        _touchMovePosition = touch->getLocation();
        setHighlighted(hitTest(_touchMovePosition));
    }
    if (container) container->interceptTouchEvent(TouchEventType::MOVED, this, touch);
    // Checked again because the container may have taken the touch over in the call above, or the
    // claim may have been dropped meanwhile.
    if (_takenOver || touch->getID() != _touchId) return;
    onPressedAt(_touchMovePosition);
    sendTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touch->getID() != _touchId) return;
    KeepAlive keep(this);
    if (letGoOfTouch(touch, TouchEventType::ENDED)) return;
    setHighlighted(false);
    // A release outside the widget is reported as CANCELED, so the click callback does not run.
    // With the plain rectangle test on a widget 100 wide, lifting at local x 100 still clicks and
    // at 120 cancels.
    if (!hitTest(_touchEndPosition)) {
        sendTouchEvent(TouchEventType::CANCELED);
        return;
    }
    onReleasedInside();
    sendTouchEvent(TouchEventType::ENDED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getID() != _touchId) return;
    KeepAlive keep(this);
    if (letGoOfTouch(touch, TouchEventType::CANCELED)) return;
    setHighlighted(false);
    sendTouchEvent(TouchEventType::CANCELED);
}

bool Widget::letGoOfTouch(Touch* touch, TouchEventType type) {
    bool takenOver = _takenOver;
    _touchEndPosition = touch->getLocation();
    // The claim is cleared before the container is told, so a cancelTouchForTakeover made from
    // that call does nothing. The takeover flag is read beforehand because it is reset here too.
    _touchId = 0;
    _takenOver = false;
    if (ScrollView* container = findScrollContainer()) container->interceptTouchEvent(type, this, touch);
    return takenOver;
}

void Widget::cancelTouchForTakeover() {
    if (!hasClaimedTouch() || _takenOver) return;
    // Set before the callbacks, so a repeated call returns early and CANCELED goes out once. The
    // touch id is kept, which lets later moves and the end still reach the container.
    _takenOver = true;
    setHighlighted(false);
    sendTouchEvent(TouchEventType::CANCELED);
}

void Widget::dispatchTouchEventForTest(TouchEventType type, const Vec2& world) {
    switch (type) {
        case TouchEventType::BEGAN:
            _touchBeganPosition = world;
            _touchMovePosition = world;
            break;
        case TouchEventType::MOVED:
            _touchMovePosition = world;
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            _touchEndPosition = world;
            break;
    }
    // Only the position and the callbacks are involved: no touch is claimed, the highlight stays,
    // and no scroll container is told.
    sendTouchEvent(type);
}

void Widget::emitPicture(DrawRecorder& recorder, const TextureSlot& slot, const Rect& area,
                         const Rect& part) const {
    if (!slot.isLoaded()) return;
    DrawCommand command = recorder.makeCommand(DrawCommandKind::SPRITE, *this);
    command.texture = DrawTexture::of(slot.getTexture());
    auto wide = static_cast<float>(command.texture.pixelsWide);
    auto high = static_cast<float>(command.texture.pixelsHigh);
    // Turns bottom-left fractions into pixels counted from the top. For a 200 by 100 texture, the
    // part (0, 0.75, 0.5, 0.25) has its top at 1.0 and becomes x 0, y 0, 100 wide, 25 high: the
    // left half of the top quarter.
    command.textureRect = Rect(part.getMinX() * wide, (1.0f - part.getMaxY()) * high, part.size.width * wide,
                               part.size.height * high);
    command.quadRect = area;
    recorder.emit(std::move(command));
}

DrawCommand Widget::makeTextCommand(DrawRecorder& recorder, const std::string& text, const std::string& font,
                                    float size, const Rect& area) const {
    DrawCommand command = recorder.makeCommand(DrawCommandKind::TEXT, *this);
    // The area's origin goes into the transform, so contentSize needs to carry only its size.
    command.transform.translate(area.origin.x, area.origin.y, 0.0f);
    command.contentSize = area.size;
    command.text = text;
    command.font = font;
    command.fontSize = size;
    return command;
}

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copySpecialProperties(const Widget*) {}

void Widget::copyClonedChildren(const Widget* model) {
    for (Node* child : model->getChildren()) {
        if (Node* copy = cloneLayoutChild(child)) addChild(copy, copy->getLocalZOrder());
    }
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copyNodeProperties(*this, copy);
    // copyNodeProperties has just passed the model's actual size through setContentSize, making it
    // the requested one. If 100 by 50 was asked for but the picture gave 80 by 40, this puts 100
    // by 50 back.
    copy->setContentSize(_customSize);
    copy->setEnabled(_enabled);
    copy->setBright(_bright);
    copy->setSwallowTouches(_swallowTouches);
    copy->setTouchEnabled(isTouchEnabled());
    copy->copySpecialProperties(this);
    // The adapted size may depend on properties copied just above, so the size rule is applied
    // again, before any children are added.
    copy->updateContentSize();
    copy->copyClonedChildren(this);
    return copy;
}

Node* Widget::cloneLayoutChild(const Node* child) {
    if (auto* widget = dynamic_cast<const Widget*>(child)) return widget->clone();
    LayoutNodeInfo* info = LayoutNodeInfo::find(child);
    // A node that is neither a widget nor marked by the layout loader is skipped with its whole
    // subtree, even if widgets sit below it.
    if (!info) return nullptr;
    Node* copy = info->createNode();
    if (!copy) return nullptr;
    copyNodeProperties(*child, copy);
    for (Node* grandChild : child->getChildren()) {
        if (Node* grandCopy = cloneLayoutChild(grandChild))
            copy->addChild(grandCopy, grandCopy->getLocalZOrder());
    }
    return copy;
}

void Widget::copyNodeProperties(const Node& from, Node* to) {
    to->setName(from.getName());
    to->setTag(from.getTag());
    to->setLocalZOrder(from.getLocalZOrder());
    to->setAnchorPoint(from.getAnchorPoint());
    to->setContentSize(from.getContentSize());
    to->setPosition(from.getPosition());
    to->setScaleX(from.getScaleX());
    to->setScaleY(from.getScaleY());
    to->setRotationSkewX(from.getRotationSkewX());
    to->setRotationSkewY(from.getRotationSkewY());
    to->setSkewX(from.getSkewX());
    to->setSkewY(from.getSkewY());
    to->setVisible(from.isVisible());
    to->setOpacity(from.getOpacity());
    to->setColor(from.getColor());
    to->setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
    to->setCascadeColorEnabled(from.isCascadeColorEnabled());
    if (auto* data = dynamic_cast<ExtensionData*>(from.getComponent(ExtensionData::NAME))) {
        ExtensionData* copy = ExtensionData::create();
        copy->setCustomProperty(data->getCustomProperty());
        to->addComponent(copy);
    }
    // The copy needs this mark as well, or cloneLayoutChild would skip it when the clone is cloned
    // in turn.
    if (LayoutNodeInfo* info = LayoutNodeInfo::find(&from)) to->addComponent(info->copy());
}

}  // namespace engine::ui
