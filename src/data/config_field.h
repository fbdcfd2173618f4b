#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "data/config_row.h"
#include "data/record_fields.h"
#include "engine/base/geometry.h"

// What a field does besides being read; the values combine.
enum ConfigFieldUse : unsigned {
    kFieldPlain = 0,
    kFieldRequired = 1,   // a row without the attribute fails to load, and nothing after the field is read
    kFieldFirstLoad = 2,  // read when the record is made, skipped when a reload updates it
    kFieldNumbered = 4,   // the attribute is "name1" .. "name10"; the field's parse step reads them all
    kFieldEmptied = 8,    // the member starts from its default on every read: a missing attribute clears it
};

// The numbered attributes of a kNumbered field run from 1 to this.
constexpr int kNumberedFieldCount = 10;

// A numbered attribute's name: `name` and the number, in `buffer` (a name too long for it is cut).
template <size_t N>
const char* NumberedName(const char* name, int number, char (&buffer)[N]) {
    const size_t length = std::min(std::strlen(name), N - 4);
    std::memcpy(buffer, name, length);
    *std::to_chars(buffer + length, buffer + N - 1, number).ptr = '\0';
    return buffer;
}

// Which reads a pass over a row makes: all of them, or only those a reload updates.
enum class RowPass { kFirstLoad, kReload };

// One row of a record's field table: an attribute of a configuration row and the member it fills, read with
// the ConfigRow reader of the member's type. Where a value is derived, the row holds a parse step for the
// attribute's text instead of a member, or (without an attribute) a step run on the values read before it.
template <class Record>
class ConfigField {
public:
    using Parse = void (*)(const ConfigRow& row, const char* attribute, Record& record);
    using Derive = void (*)(Record& record);

    template <class Value, class Owner>
    constexpr ConfigField(const char* attribute, Value Owner::*member, unsigned use = kFieldPlain)
        : m_attribute(attribute), m_target(static_cast<Value Record::*>(member)), m_use(use) {}
    constexpr ConfigField(const char* attribute, Parse parse, unsigned use = kFieldPlain)
        : m_attribute(attribute), m_target(parse), m_use(use) {}
    constexpr explicit ConfigField(Derive derive, unsigned use = kFieldPlain)
        : m_attribute(nullptr), m_target(derive), m_use(use) {}

    // Reads the field into `record` unless the pass skips it; false when it is required and missing.
    bool Read(const ConfigRow& row, Record& record, RowPass pass) const {
        if (pass == RowPass::kReload && (m_use & kFieldFirstLoad)) return true;
        if ((m_use & kFieldRequired) && !row.Has(m_attribute)) return false;
        std::visit([&](auto target) { Apply(target, row, record); }, m_target);
        return true;
    }

    // Whether an attribute of a row is this field ("bullet3" is the numbered field "bullet").
    bool Names(const char* attribute) const {
        if (!m_attribute) return false;
        if (!(m_use & kFieldNumbered)) return std::strcmp(attribute, m_attribute) == 0;
        for (int number = 1; number <= kNumberedFieldCount; ++number) {
            char numbered[64];
            if (std::strcmp(attribute, NumberedName(m_attribute, number, numbered)) == 0) return true;
        }
        return false;
    }

private:
    using Target =
        std::variant<Parse, Derive, int Record::*, float Record::*, bool Record::*, std::string Record::*,
                     int64_t Record::*, std::vector<int> Record::*, std::vector<float> Record::*,
                     std::vector<std::string> Record::*, std::vector<int64_t> Record::*, int (Record::*)[2],
                     engine::Vec2 Record::*, engine::Size Record::*, engine::Rect Record::*>;

    void Apply(Parse parse, const ConfigRow& row, Record& record) const { parse(row, m_attribute, record); }
    void Apply(Derive derive, const ConfigRow&, Record& record) const { derive(record); }
    template <class Member>
    void Apply(Member member, const ConfigRow& row, Record& record) const {
        if constexpr (!std::is_array_v<std::remove_reference_t<decltype(record.*member)>>) {
            if (m_use & kFieldEmptied) record.*member = {};
        }
        row.Read(m_attribute, record.*member);
    }

    const char* m_attribute;
    Target m_target;
    unsigned m_use;
};

// A record's field table as one value: the rows in reading order.
template <class Record>
class FieldList {
public:
    template <size_t N>
    constexpr FieldList(const ConfigField<Record> (&fields)[N]) : m_pFields(fields), m_count(N) {}

    // Reads the fields in table order into `record` (of the record type or one derived from it); false at the
    // first required field that is missing.
    template <class Target>
    bool Read(const ConfigRow& row, Target& record, RowPass pass = RowPass::kFirstLoad) const {
        Record& target = record;
        for (size_t i = 0; i < m_count; ++i)
            if (!m_pFields[i].Read(row, target, pass)) return false;
        return true;
    }

    // Whether some field of the table is the attribute.
    bool Reads(const char* attribute) const {
        for (size_t i = 0; i < m_count; ++i)
            if (m_pFields[i].Names(attribute)) return true;
        return false;
    }

private:
    const ConfigField<Record>* m_pFields;
    size_t m_count;
};

// Reads a row into a record by the record's field table.
template <class Record>
auto ReadConfigRow(const ConfigRow& row, Record& record, RowPass pass = RowPass::kFirstLoad)
    -> decltype(RecordFields<Record>::kList, void()) {
    RecordFields<Record>::kList.Read(row, record, pass);
}
