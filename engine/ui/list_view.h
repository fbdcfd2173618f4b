#pragma once

#include <sys/types.h>
#include <string>

#include "engine/base/vector.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {

// A scroll view whose inner container holds a list of item widgets, stacked from the top (vertical) or from
// the left (horizontal) with a margin between them and centred across the list unless a gravity says
// otherwise. Layout runs at once on every item change, on refresh and on a resize of the list, so item
// positions are valid right after each call. Widgets added as children become items.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    ~ListView() override;
    bool init() override;
    std::string getDescription() const override;

    void setDirection(Direction direction) override;

    // The widget pushBackDefaultItem and insertDefaultItem clone (retained, not a child).
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return _itemModel; }
    void pushBackDefaultItem();
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    // Null for an index out of range.
    Widget* getItem(ssize_t index) const;
    // A snapshot in item order.
    Vector<Widget*> getItems() const { return _items; }
    ssize_t getIndex(Widget* item) const { return _items.getIndex(item); }

    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    // LEFT, RIGHT and CENTER_HORIZONTAL place items of a vertical list; TOP, BOTTOM and CENTER_VERTICAL those
    // of a horizontal one.
    void setGravity(Gravity gravity);

    void refreshView() { doLayout(); }
    void forceDoLayout() { doLayout(); }
    void doLayout();

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void onInnerChildRemoved(Node* child) override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedChildren(const Widget* model) override;
    void onSizeChanged() override;

private:
    // Adds the item to the inner container and the item list at the index, without layout.
    void attachItem(Widget* item, size_t index, int localZOrder);
    // Moves the children of the items after index behind their siblings, so child order follows item order.
    void restoreChildOrderFrom(size_t index);
    void layoutVertically();
    void layoutHorizontally();

    Vector<Widget*> _items;
    Widget* _itemModel = nullptr;
    float _itemsMargin = 0.0f;
    Gravity _horizontalGravity = Gravity::CENTER_HORIZONTAL;
    Gravity _verticalGravity = Gravity::CENTER_VERTICAL;
};

}  // namespace engine::ui
