#pragma once

#include <memory>

#include "data/config_field.h"

class ConfigRow;

// One entry of a kind table: the kind number of a row, how to make its parameter block, how to read it and
// which attributes it reads. Kind tables replace one near-copy of the loader per kind. `read` gives false
// when a required attribute is missing. `Base` is the common base of the blocks of one table.
template <class Base>
struct ParamBlockKind {
    int type;
    std::unique_ptr<Base> (*create)();
    bool (*read)(const ConfigRow& row, Base& block);
    bool (*reads)(const char* attribute);
};

// A kind entry for block type `Block`, read by the field tables `Fields` in turn (each of `Block` or of a
// base of it).
template <class Base, class Block, const auto&... Fields>
ParamBlockKind<Base> MakeParamBlockKind(int type) {
    return {type, []() -> std::unique_ptr<Base> { return std::make_unique<Block>(); },
            [](const ConfigRow& row, Base& block) {
                return (FieldList(Fields).Read(row, static_cast<Block&>(block)) && ...);
            },
            [](const char* attribute) { return (FieldList(Fields).Reads(attribute) || ...); }};
}

// The entry of `type` in a kind table, or null when the kind is not in it.
template <class Base, size_t N>
const ParamBlockKind<Base>* FindParamBlockKind(const ParamBlockKind<Base> (&kinds)[N], int type) {
    for (const auto& kind : kinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

// Reads a row's parameter block of kind `type` into `block`: in place when it already holds a block of that
// kind (a reload), else into a new block of the kind (a changed kind frees the old block). A kind outside the
// table leaves no block. False when a required attribute is missing.
template <class Base, size_t N>
bool ReadParamBlockOfKind(const ParamBlockKind<Base> (&kinds)[N], const ConfigRow& row, int oldType, int type,
                          std::unique_ptr<Base>& block) {
    const ParamBlockKind<Base>* kind = FindParamBlockKind(kinds, type);
    if (!kind) {
        block.reset();
        return true;
    }
    if (!block || oldType != type) block = kind->create();
    return kind->read(row, *block);
}
