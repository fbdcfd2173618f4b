#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace engine::ui {

class LayoutNodeInfo;

// The vocabulary of the layout format: every node type with how to make one and the attributes it reads, and
// the attributes every node reads. Each attribute has a reader that parses the text and applies it.
class LayoutVocabulary {
public:
    // Applies one attribute; false when the value does not parse (the node is left unchanged).
    using Reader = bool (*)(Node* node, const std::string& value, LayoutNodeInfo* info);
    // An attribute name and its reader.
    struct Attribute {
        const char* name;
        Reader read;
    };
    using AttributeTable = std::vector<Attribute>;
    // One node type of the format.
    struct Kind {
        const char* type;
        // An autoreleased node of the kind, before any attribute.
        Node* (*create)();
        // The kind's own attribute tables, searched in order before the common one.
        std::vector<const AttributeTable*> tables;
        // Runs after the kind's own attributes (a sprite loads its picture); false with a reason when that
        // failed without failing the load.
        bool (*finish)(Node* node, const LayoutNodeInfo& info);
    };

    // Null for a type the format does not know.
    static const Kind* findKind(const std::string& type);
    // The kind's own reader of the attribute, or null.
    static Reader findKindReader(const Kind& kind, const std::string& name);
    // The reader every node has for the attribute, or null.
    static Reader findCommonReader(const std::string& name);
};

}  // namespace engine::ui
