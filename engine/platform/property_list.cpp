/*
 * Turns XML text into nested Values with tinyxml2. parse checks the root and passes the dict to
 * readDict; readDict and readArray call readValue for what they hold, and readValue picks a reader
 * by element name, which leads back into them for nested containers. A number without readable
 * digits becomes 0 and does not fail the parse.
 */
#include "engine/platform/property_list.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Declared ahead because the readers below and readValue call each other.
Value readValue(const tinyxml2::XMLElement* element);

// GetText gives null for an element such as <string/>, and a std::string cannot be built from
// null.
std::string textOf(const tinyxml2::XMLElement* element) {
    const char* text = element->GetText();
    return text ? text : "";
}

ValueMap readDict(const tinyxml2::XMLElement* dict) {
    ValueMap map;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        // A key with no value is dropped: <key>a</key><key>b</key><true/> stores b alone.
        if (!value || std::strcmp(value->Name(), "key") == 0) continue;
        // When a key occurs twice, the later value replaces the earlier one.
        map[textOf(key)] = readValue(value);
    }
    return map;
}

ValueVector readArray(const tinyxml2::XMLElement* array) {
    ValueVector list;
    for (const tinyxml2::XMLElement* item = array->FirstChildElement(); item;
         item = item->NextSiblingElement()) {
        list.push_back(readValue(item));
    }
    return list;
}

int readInteger(const tinyxml2::XMLElement* element) {
    long value = std::strtol(textOf(element).c_str(), nullptr, 10);
    // Out-of-range numbers stop at the nearest int: 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

using Reader = Value (*)(const tinyxml2::XMLElement*);

const struct {
    const char* name;
    Reader read;
} kReaders[] = {
    {"dict", [](const tinyxml2::XMLElement* e) { return Value(readDict(e)); }},
    {"array", [](const tinyxml2::XMLElement* e) { return Value(readArray(e)); }},
    {"integer", [](const tinyxml2::XMLElement* e) { return Value(readInteger(e)); }},
    {"real", [](const tinyxml2::XMLElement* e) { return Value(std::strtod(textOf(e).c_str(), nullptr)); }},
    {"true", [](const tinyxml2::XMLElement*) { return Value(true); }},
    {"false", [](const tinyxml2::XMLElement*) { return Value(false); }},
};

// Elements of other names are kept as their text.
Value readValue(const tinyxml2::XMLElement* element) {
    for (const auto& reader : kReaders) {
        if (std::strcmp(element->Name(), reader.name) == 0) return reader.read(element);
    }
    return Value(textOf(element));
}

}  // namespace

bool PropertyList::parse(const std::string& text, ValueMap& out) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    // The plist wrapper is optional, so a bare dict as root is read too.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root || std::strcmp(root->Name(), "dict") != 0) return false;
    out = readDict(root);
    return true;
}

}  // namespace engine
