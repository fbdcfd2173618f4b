#include "data/config_row.h"

#include "common/tools.h"

void ConfigRow::Read(const char* name, int& value) const {
    m_pElement->QueryIntAttribute(name, &value);
}

void ConfigRow::Read(const char* name, float& value) const {
    m_pElement->QueryFloatAttribute(name, &value);
}

void ConfigRow::Read(const char* name, bool& value) const {
    m_pElement->QueryBoolAttribute(name, &value);
}

void ConfigRow::Read(const char* name, std::string& value) const {
    if (const char* text = Text(name)) value = text;
}

void ConfigRow::Read(const char* name, int64_t& value) const {
    if (const char* text = Text(name)) value = GetNumberFromString(text);
}

void ConfigRow::Read(const char* name, std::vector<int>& value) const {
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
    for (size_t i = 0; i < numbers.size() && i < 2; ++i) pair[i] = numbers[i];
}

void ConfigRow::Read(const char* name, engine::Vec2& value) const {
    std::vector<float> numbers = Floats(name);
    if (numbers.size() >= 2) value = engine::Vec2(numbers[0], numbers[1]);
}

void ConfigRow::Read(const char* name, engine::Size& value) const {
    std::vector<float> numbers = Floats(name);
    if (numbers.size() >= 2) value = engine::Size(numbers[0], numbers[1]);
}

void ConfigRow::Read(const char* name, engine::Rect& value) const {
    std::vector<float> numbers = Floats(name);
    if (numbers.size() >= 4) value = engine::Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

std::vector<float> ConfigRow::Floats(const char* name) const {
    const char* text = Text(name);
    return text ? Func_Split_Float(text, ',') : std::vector<float>();
}

std::vector<std::string> ConfigRow::Strings(const char* name) const {
    const char* text = Text(name);
    return text ? Func_Split(text, ',') : std::vector<std::string>();
}
