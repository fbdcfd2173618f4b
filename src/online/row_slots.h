#pragma once

namespace engine {
class Node;
namespace ui {
class ListView;
}
}  // namespace engine

// Rows of three slots ("pos1", "pos2", "pos3") in a list: a visible clone of the model goes into the first
// free slot (one with no child) of the last row, or into "pos1" of a new row made from the list's row model.
// Null when the list, the model or a slot is missing.
engine::Node* AddToRowSlot(engine::ui::ListView* list, engine::Node* model);
