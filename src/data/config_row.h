#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/geometry.h"

// One row of a configuration table: typed reads of its attributes. A read leaves the field as it is when the
// attribute is missing or does not parse, so a record's defaults (or, on a reload, its old values) stay.
class ConfigRow {
public:
    explicit ConfigRow(const tinyxml2::XMLElement* element) : m_pElement(element) {}

    bool Has(const char* name) const { return m_pElement->Attribute(name) != nullptr; }
    const char* Text(const char* name) const { return m_pElement->Attribute(name); }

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
    std::vector<std::string> Strings(const char* name) const;

private:
    const tinyxml2::XMLElement* m_pElement;
};
