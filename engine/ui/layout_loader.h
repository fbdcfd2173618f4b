#pragma once

#include <string>

namespace engine {
class Node;
}

namespace engine::ui {

// Builds trees of typed widgets and plain nodes from the layout files (the engine's XML format, stored under
// the ".csb" names), and runs the layout pass that places nodes with percent and edge rules. Strict on node
// types, lenient on attributes: an unknown attribute or a bad value is skipped with a log line.
class LayoutLoader {
public:
    // The file's tree with an autoreleased root; null, with a log line, for a missing, empty or malformed
    // file or one naming an unknown node type. Parsed files are cached by path.
    static Node* load(const std::string& path);

    // Walks the tree below root top-down and recomputes, for every node with layout rules, its size and
    // position from its parent's content size; the root itself is left as it is.
    static void doLayout(Node* root);

    // Forgets every cached layout (part of the director's reset).
    static void purgeCache();
};

}  // namespace engine::ui
