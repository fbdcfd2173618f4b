#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/geometry.h"

// One row of a configuration table: typed reads of its attributes. A read leaves the field as it is when the
// attribute is missing or does not parse, so a record's defaults (or, on a reload, its old values) stay.
class ConfigRow {
public:
    explicit ConfigRow(const tinyxml2::XMLElement* element) : m_pElement(element) {}

    bool Has(const char* name) const { return Find(name) != nullptr; }
    const char* Text(const char* name) const;

    void Read(const char* name, int& value) const;
    void Read(const char* name, float& value) const;
    void Read(const char* name, bool& value) const;
    void Read(const char* name, std::string& value) const;
    // 64-bit amounts are decimal text; text that does not begin with a number gives 0.
    void Read(const char* name, int64_t& value) const;
    // Lists are comma-separated; a present attribute replaces the whole list.
    void Read(const char* name, std::vector<int>& value) const;
    void Read(const char* name, std::vector<float>& value) const;
    void Read(const char* name, std::vector<std::string>& value) const;
    void Read(const char* name, std::vector<int64_t>& value) const;
    // Two ints ("min,max"); the items present are taken.
    void Read(const char* name, int (&pair)[2]) const;
    // "x,y" and "x,y,w,h"; a value with too few numbers leaves the field as it is.
    void Read(const char* name, engine::Vec2& value) const;
    void Read(const char* name, engine::Size& value) const;
    void Read(const char* name, engine::Rect& value) const;

    std::vector<float> Floats(const char* name) const;
    // The first N pieces of a list attribute, as views into its text; gives how many the list has.
    template <size_t N>
    size_t Pieces(const char* name, std::string_view (&pieces)[N]) const {
        return PiecesInto(name, pieces, N);
    }

private:
    // A row keeps the names of up to this many attributes at hand; a longer row is searched in the element.
    static constexpr int kKeptAttributes = 32;
    static constexpr int kNotKept = -1;
    static constexpr int kTooManyToKeep = -2;

    // The attribute of that name, or null. Readers ask for a row's attributes in about the order the file
    // gives them, so the search starts at the last one found and wraps round.
    const tinyxml2::XMLAttribute* Find(const char* name) const;
    size_t PiecesInto(const char* name, std::string_view* pieces, size_t capacity) const;
    // Takes the names of the element's attributes, once.
    void KeepNames() const;
    // The first N numbers of a list attribute; gives how many the list has (0 without the attribute).
    template <size_t N>
    size_t ReadFloats(const char* name, float (&numbers)[N]) const;

    const tinyxml2::XMLElement* m_pElement;
    mutable int m_keptCount = kNotKept;
    mutable int m_next = 0;  // where the next search starts
    mutable const char* m_names[kKeptAttributes];
    mutable const tinyxml2::XMLAttribute* m_attributes[kKeptAttributes];
};
