/*
 * Turns the attributes of one element into typed values. The Read overloads look the name up
 * through Find and leave the target alone when it is missing, which is how a record's defaults
 * survive. Find keeps the names and attribute pointers on first use and remembers its last hit;
 * these change inside const methods, so one row must not be read from two threads at once. The
 * pointers belong to the element, which must outlive the row and stay unmodified.
 */
#include "data/config_row.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "common/tools.h"

namespace {

// tinyxml2's number reads, without the format parsing of the sscanf they go through: a whole number is a
// "0x" hexadecimal after blanks (read as unsigned) or a decimal cut to int, a float is what strtof takes.
// Text that does not begin with a number leaves the value as it is.
void ReadIntText(const char* text, int& value) {
    const char* start = text;
    while (std::isspace(static_cast<unsigned char>(*start))) ++start;
    // The prefix is tested here because the decimal path does not handle it: "0x1F" gives 31. A
    // minus sign before it leads to the decimal path.
    if (start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) {
        char* end = nullptr;
        const unsigned long number = std::strtoul(start, &end, 16);
        // Going through unsigned lets a full 32-bit pattern in: "0xFFFFFFFF" becomes -1.
        if (end != start) value = static_cast<int>(static_cast<unsigned>(number));
        return;
    }
    long number = 0;
    if (ReadLeadingLong(start, number)) value = static_cast<int>(number);
}

void ReadFloatText(const char* text, float& value) {
    ReadLeadingFloat(text, value);
}

}  // namespace

// Leaves m_keptCount at the number of attributes or at kTooManyToKeep, never at kNotKept, so the
// scan runs once even for an element without attributes.
void ConfigRow::KeepNames() const {
    m_keptCount = 0;
    for (auto* attribute = m_pElement->FirstAttribute(); attribute; attribute = attribute->Next()) {
        // Tested before storing, so exactly kKeptAttributes attributes still fit and one more
        // gives up the arrays.
        if (m_keptCount == kKeptAttributes) {
            m_keptCount = kTooManyToKeep;
            return;
        }
        m_names[m_keptCount] = attribute->Name();
        m_attributes[m_keptCount++] = attribute;
    }
}

const tinyxml2::XMLAttribute* ConfigRow::Find(const char* name) const {
    if (m_keptCount == kNotKept) KeepNames();
    if (m_keptCount == kTooManyToKeep) return m_pElement->FindAttribute(name);
    // The search starts at the last hit and wraps: with 5 names and m_next at 3 it tries 3, 4, 0,
    // 1, 2. Asking for the same name again succeeds at once, and the next one in file order takes
    // two steps.
    for (int step = 0, index = m_next; step < m_keptCount; ++step) {
        const char* own = m_names[index];
        // Comparing the first character saves the strcmp call for most mismatches.
        if (own[0] == name[0] && std::strcmp(own, name) == 0) {
            m_next = index;
            return m_attributes[index];
        }
        if (++index == m_keptCount) index = 0;
    }
    return nullptr;
}

// Null means the attribute is missing; one that is present but empty gives an empty string. The
// text belongs to the document.
const char* ConfigRow::Text(const char* name) const {
    const tinyxml2::XMLAttribute* attribute = Find(name);
    return attribute ? attribute->Value() : nullptr;
}

void ConfigRow::Read(const char* name, int& value) const {
    if (const tinyxml2::XMLAttribute* attribute = Find(name)) ReadIntText(attribute->Value(), value);
}

void ConfigRow::Read(const char* name, float& value) const {
    if (const tinyxml2::XMLAttribute* attribute = Find(name)) ReadFloatText(attribute->Value(), value);
}

void ConfigRow::Read(const char* name, bool& value) const {
    // QueryBoolValue writes only on success, so text that is no boolean keeps the old value.
    if (const tinyxml2::XMLAttribute* attribute = Find(name)) attribute->QueryBoolValue(&value);
}

void ConfigRow::Read(const char* name, std::string& value) const {
    if (const char* text = Text(name)) value = text;
}

void ConfigRow::Read(const char* name, int64_t& value) const {
    if (const char* text = Text(name)) value = GetNumberFromString(text);
}

void ConfigRow::Read(const char* name, std::vector<int>& value) const {
    // A present attribute replaces the whole list instead of adding to it.
    if (const char* text = Text(name)) value = Func_Split_Int(text, ',');
}

void ConfigRow::Read(const char* name, std::vector<float>& value) const {
    if (const char* text = Text(name)) value = Func_Split_Float(text, ',');
}

void ConfigRow::Read(const char* name, std::vector<std::string>& value) const {
    if (const char* text = Text(name)) value = Func_Split(text, ',');
}

void ConfigRow::Read(const char* name, std::vector<int64_t>& value) const {
    if (const char* text = Text(name)) value = Func_Split_Int64(text, ',');
}

void ConfigRow::Read(const char* name, int (&pair)[2]) const {
    std::vector<int> numbers;
    Read(name, numbers);
    // Entries are filled one by one: a single 7 read over {0, 5} gives {7, 5}, and numbers past
    // the second are ignored.
    for (size_t i = 0; i < numbers.size() && i < 2; ++i) pair[i] = numbers[i];
}

void ConfigRow::Read(const char* name, engine::Vec2& value) const {
    float numbers[2];
    // All or nothing: the local array is not initialised, so the count must be checked before use,
    // and a lone number leaves the value unchanged.
    if (ReadFloats(name, numbers) >= 2) value = engine::Vec2(numbers[0], numbers[1]);
}

void ConfigRow::Read(const char* name, engine::Size& value) const {
    float numbers[2];
    if (ReadFloats(name, numbers) >= 2) value = engine::Size(numbers[0], numbers[1]);
}

void ConfigRow::Read(const char* name, engine::Rect& value) const {
    float numbers[4];
    // Three numbers are not enough and keep the old rectangle.
    if (ReadFloats(name, numbers) >= 4) value = engine::Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// The caller owns the array; a missing attribute gives 0 and leaves it untouched.
size_t ConfigRow::PiecesInto(const char* name, std::string_view* pieces, size_t capacity) const {
    const char* text = Text(name);
    return text ? Func_Split(text, ',', pieces, capacity) : 0;
}

// N comes from the array itself, so the capacity passed on matches the caller's buffer of 2 or 4.
template <size_t N>
size_t ConfigRow::ReadFloats(const char* name, float (&numbers)[N]) const {
    const char* text = Text(name);
    return text ? Func_Split_Float(text, ',', numbers, N) : 0;
}

// Returns an empty list for a missing attribute, where the Read overload would keep the caller's
// values.
std::vector<float> ConfigRow::Floats(const char* name) const {
    const char* text = Text(name);
    return text ? Func_Split_Float(text, ',') : std::vector<float>();
}
