/*
 * Packs clones of a model into a list, three to a row. No count is kept: the children already in
 * the last row's slots tell where the next clone goes, so the fourth call on an empty list starts
 * a second row.
 */
#include "online/row_slots.h"

#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"
#include "ui/wnd_base.h"

namespace {

const char* const kRowSlots[] = {"pos1", "pos2", "pos3"};

engine::Node* FreeSlot(engine::Node* row) {
    for (const char* name : kRowSlots) {
        engine::Node* pos = WndBase::GetWidgetByName(row, name);
        if (pos && pos->getChildrenCount() == 0) return pos;
    }
    return nullptr;
}

}  // namespace

engine::Node* AddToRowSlot(engine::ui::ListView* list, engine::Node* model) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(model);
    if (!list || !widget) return nullptr;
    // Earlier rows are not searched, so a slot emptied there stays empty.
    engine::Node* slot = list->getItems().empty() ? nullptr : FreeSlot(list->getItems().back());
    if (!slot) {
        list->pushBackDefaultItem();
        if (list->getItems().empty()) return nullptr;
        engine::ui::Widget* row = list->getItems().back();
        row->setVisible(true);
        slot = WndBase::GetWidgetByName(row, kRowSlots[0]);
    }
    engine::ui::Widget* clone = slot ? widget->clone() : nullptr;
    if (!clone) return nullptr;
    clone->setVisible(true);
    slot->addChild(clone);
    return clone;
}
