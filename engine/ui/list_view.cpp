/*
 * Keeps the item widgets of a scroll view in an ordered list that runs parallel to the children of
 * the inner container, and positions them from that list. Insertions go through attachItem, which
 * updates both sides without layout, so callers can batch several before one doLayout. Removals
 * take the item out of the list first, then out of the container, whose notice to
 * onInnerChildRemoved then finds nothing left to do. Layout sizes the inner container to the items
 * before it places them, because the placement reads the resulting size.
 */
#include "engine/ui/list_view.h"

#include <algorithm>

namespace engine::ui {

ListView* ListView::create() {
    return engine::create<ListView>();
}

ListView::~ListView() {
    if (_itemModel) _itemModel->release();
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    ScrollView::setDirection(Direction::VERTICAL);
    return true;
}

std::string ListView::getDescription() const {
    return "ListView";
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    doLayout();
}

// The new model is retained before the old one is released, and setting the current model again
// changes nothing. Null clears the model, after which the default item calls do nothing.
void ListView::setItemModel(Widget* model) {
    if (model == _itemModel) return;
    if (model) model->retain();
    if (_itemModel) _itemModel->release();
    _itemModel = model;
}

void ListView::pushBackDefaultItem() {
    insertDefaultItem(static_cast<ssize_t>(_items.size()));
}

void ListView::insertDefaultItem(ssize_t index) {
    if (!_itemModel) return;
    if (Widget* item = _itemModel->clone()) insertCustomItem(item, index);
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<ssize_t>(_items.size()));
}

// Negative indexes insert at the front and too large ones append: with 3 items, -2 becomes 0 and 9
// becomes 3.
void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item) return;
    size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), _items.size());
    attachItem(item, at, item->getLocalZOrder());
    doLayout();
}

// The list is filled before the child is added. The new child arrives behind its siblings, so the
// items that follow it in the list must be moved behind it again.
void ListView::attachItem(Widget* item, size_t index, int localZOrder) {
    _items.insert(index, item);
    ScrollView::addChild(item, localZOrder, item->getTag());
    restoreChildOrderFrom(index + 1);
}

// Setting an unchanged z order is not redundant here: it requeues the child behind siblings of
// equal order. Inserting X at 1 into A, B, C requeues B, then C, which gives A, X, B, C.
void ListView::restoreChildOrderFrom(size_t index) {
    for (size_t i = index; i < _items.size(); ++i) {
        Widget* later = _items.at(i);
        later->setLocalZOrder(later->getLocalZOrder());
    }
}

void ListView::removeItem(ssize_t index) {
    Widget* item = getItem(index);
    if (!item) return;
    // Held across the removal, since the list and the container may own the last references.
    item->retain();
    // Erased before removeChild, so that onInnerChildRemoved does not find the item and run a
    // second layout.
    _items.erase(static_cast<size_t>(index));
    if (item->getParent() == getInnerContainer()) getInnerContainer()->removeChild(item, true);
    item->release();
    doLayout();
}

void ListView::removeLastItem() {
    // On an empty list this passes -1, which getItem rejects, so nothing happens.
    removeItem(static_cast<ssize_t>(_items.size()) - 1);
}

void ListView::removeAllItems() {
    // The loop walks a copy because the list is emptied first; the removal notices then find no
    // item, and one layout at the end replaces one per item.
    Vector<Widget*> items = _items;
    _items.clear();
    for (Widget* item : items) {
        if (item->getParent() == getInnerContainer()) getInnerContainer()->removeChild(item, true);
    }
    doLayout();
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _items.size()) return nullptr;
    return _items.at(static_cast<size_t>(index));
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    // The two axes are stored apart, so a gravity set for the other direction is kept and takes
    // effect once the direction changes.
    if (gravity == Gravity::LEFT || gravity == Gravity::RIGHT || gravity == Gravity::CENTER_HORIZONTAL) {
        _horizontalGravity = gravity;
    } else {
        _verticalGravity = gravity;
    }
    doLayout();
}

void ListView::addChild(Node* child) {
    if (child) addChild(child, child->getLocalZOrder(), child->getTag());
}

void ListView::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->getTag());
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    auto* item = dynamic_cast<Widget*>(child);
    if (!item) {
        ScrollView::addChild(child, localZOrder, tag);
        return;
    }
    // The tag must be set before attachItem, which passes the item's own tag on to the container.
    item->setTag(tag);
    attachItem(item, _items.size(), localZOrder);
    doLayout();
}

// Handles an item removed through the container rather than through removeItem. Children that are
// not widgets, or are no longer listed, are ignored.
void ListView::onInnerChildRemoved(Node* child) {
    auto* item = dynamic_cast<Widget*>(child);
    ssize_t index = item ? _items.getIndex(item) : -1;
    if (index < 0) return;
    _items.erase(static_cast<size_t>(index));
    doLayout();
}

void ListView::onSizeChanged() {
    // The base class sizes the inner container to the requested size; the layout after it replaces
    // that with the extent of the items.
    ScrollView::onSizeChanged();
    doLayout();
}

void ListView::doLayout() {
    // The size can change before init has made the inner container.
    if (!getInnerContainer()) return;
    if (getDirection() == Direction::HORIZONTAL) {
        layoutHorizontally();
    } else {
        layoutVertically();
    }
}

void ListView::layoutVertically() {
    float extent = 0.0f;
    for (Widget* item : _items) extent += item->getBoundingBox().size.height;
    // Margins lie only between items: three of height 40 with margin 10 need 140. The empty check
    // keeps the unsigned size() - 1 from wrapping.
    if (!_items.empty()) extent += _itemsMargin * static_cast<float>(_items.size() - 1);
    const Size& view = getContentSize();
    // Calls resizeInnerContainer directly, so the size requested through setInnerContainerSize is
    // not overwritten.
    resizeInnerContainer(Size(view.width, extent));
    const Size& inner = getInnerContainerSize();
    // Starts from the actual inner height, which is at least the view's. With an extent of 140 in
    // a view of 200, the tops are at 200, 150 and 100, leaving the spare room at the bottom.
    float top = inner.height;
    for (Widget* item : _items) {
        Rect box = item->getBoundingBox();
        // Moves the item by the distance between its box and its slot, so no anchor point has to
        // be worked out: a box from 10 to 50 with top 200 shifts by 150.
        Vec2 shift(0.0f, top - box.getMaxY());
        switch (_horizontalGravity) {
            case Gravity::LEFT:
                shift.x = -box.getMinX();
                break;
            case Gravity::RIGHT:
                shift.x = inner.width - box.getMaxX();
                break;
            default:
                shift.x = inner.width * 0.5f - box.getMidX();
                break;
        }
        item->setPosition(item->getPosition() + shift);
        top -= box.size.height + _itemsMargin;
    }
}

void ListView::layoutHorizontally() {
    float extent = 0.0f;
    for (Widget* item : _items) extent += item->getBoundingBox().size.width;
    if (!_items.empty()) extent += _itemsMargin * static_cast<float>(_items.size() - 1);
    const Size& view = getContentSize();
    resizeInnerContainer(Size(extent, view.height));
    const Size& inner = getInnerContainerSize();
    // Runs rightwards from 0, so spare width stays on the right. Widths 30 and 50 with margin 5
    // start at 0 and 35.
    float left = 0.0f;
    for (Widget* item : _items) {
        Rect box = item->getBoundingBox();
        Vec2 shift(left - box.getMinX(), 0.0f);
        switch (_verticalGravity) {
            case Gravity::BOTTOM:
                shift.y = -box.getMinY();
                break;
            case Gravity::TOP:
                shift.y = inner.height - box.getMaxY();
                break;
            default:
                shift.y = inner.height * 0.5f - box.getMidY();
                break;
        }
        item->setPosition(item->getPosition() + shift);
        left += box.size.width + _itemsMargin;
    }
}

Widget* ListView::createCloneInstance() const {
    return ListView::create();
}

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* list = static_cast<const ListView*>(model);
    _itemsMargin = list->_itemsMargin;
    _horizontalGravity = list->_horizontalGravity;
    _verticalGravity = list->_verticalGravity;
    // The copy gets its own clone of the item model, so the two lists do not share one.
    setItemModel(list->_itemModel ? list->_itemModel->clone() : nullptr);
}

void ListView::copyClonedChildren(const Widget* model) {
    auto* list = static_cast<const ListView*>(model);
    // Copies in list order, which attachItem preserves by appending each copy.
    for (Widget* item : list->_items) {
        if (Widget* copy = item->clone()) attachItem(copy, _items.size(), copy->getLocalZOrder());
    }
    for (Node* child : list->getInnerContainer()->getChildren()) {
        // Widgets were copied as items above; only the other children remain.
        if (dynamic_cast<Widget*>(child)) continue;
        if (Node* copy = cloneLayoutChild(child))
            ScrollView::addChild(copy, copy->getLocalZOrder(), copy->getTag());
    }
    doLayout();
    // Comes after the layout, because resizing the inner container moves it.
    setInnerContainerPosition(list->getInnerContainerPosition());
}

}  // namespace engine::ui
