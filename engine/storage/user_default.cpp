#include "engine/storage/user_default.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/base/string_utils.h"
#include "engine/storage/settings_file.h"

namespace engine {

namespace {

// Text entries read as numbers: "true"/"false" as 1/0, anything else as strtod reads it.
double numberOf(const std::string& text) {
    if (text == "true") return 1.0;
    if (text == "false") return 0.0;
    return std::strtod(text.c_str(), nullptr);
}

std::string bytesOf(const Data& data) {
    return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault s_instance;
    return &s_instance;
}

const UserDefault::Entry* UserDefault::find(const std::string& key, bool wantText) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return nullptr;
    bool isText = it->second.type != Type::DATA;
    return isText == wantText ? &it->second : nullptr;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Entry* entry = find(key, true);
    return entry ? numberOf(entry->bytes) != 0.0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Entry* entry = find(key, true);
    if (!entry) return defaultValue;
    if (entry->type == Type::BOOL) return entry->bytes == "true" ? 1 : 0;
    long value = std::strtol(entry->bytes.c_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const Entry* entry = find(key, true);
    return entry ? static_cast<float>(numberOf(entry->bytes)) : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Entry* entry = find(key, true);
    return entry ? numberOf(entry->bytes) : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Entry* entry = find(key, true);
    return entry ? entry->bytes : defaultValue;
}

Data UserDefault::getDataForKey(const std::string& key, const Data& defaultValue) const {
    const Entry* entry = find(key, false);
    if (!entry) return defaultValue;
    return Data(reinterpret_cast<const unsigned char*>(entry->bytes.data()), entry->bytes.size());
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, Type::BOOL, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, Type::INT, StringUtils::toString(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    store(key, Type::FLOAT, StringUtils::toString(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    store(key, Type::DOUBLE, StringUtils::toString(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, Type::STRING, value);
}

void UserDefault::setDataForKey(const std::string& key, const Data& value) {
    store(key, Type::DATA, bytesOf(value));
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (_entries.erase(key) != 0) flush();
}

void UserDefault::store(const std::string& key, Type type, std::string bytes) {
    _entries[key] = Entry{type, std::move(bytes)};
    flush();
}

void UserDefault::flush() {
    if (!_filePath.empty()) writeFile();
}

bool UserDefault::writeFile() const {
    if (SettingsFile::save(_filePath, _entries)) return true;
    log("UserDefault: cannot write %s", _filePath.c_str());
    return false;
}

bool UserDefault::setStoragePath(const std::string& folder) {
    _filePath.clear();
    if (!SettingsFile::makeFolder(folder)) {
        log("UserDefault: cannot create the folder %s", folder.c_str());
        return false;
    }
    _filePath = (folder.back() == '/' ? folder : folder + "/") + kFileName;
    return loadFile();
}

// Entries are replaced only by a file that reads; a damaged one is kept aside and the store starts empty.
bool UserDefault::loadFile() {
    SettingsFile::Entries entries;
    switch (SettingsFile::load(_filePath, entries)) {
        case SettingsFile::LoadResult::OK:
            _entries.swap(entries);
            return true;
        case SettingsFile::LoadResult::MISSING:
            _entries.clear();
            return true;
        case SettingsFile::LoadResult::DAMAGED: {
            std::string aside = _filePath + ".bad";
            log("UserDefault: %s is damaged, kept as %s", _filePath.c_str(), aside.c_str());
            _entries.clear();
            if (std::rename(_filePath.c_str(), aside.c_str()) == 0) return true;
            log("UserDefault: cannot move %s aside", _filePath.c_str());
            break;
        }
        case SettingsFile::LoadResult::UNREADABLE:
            log("UserDefault: cannot read %s", _filePath.c_str());
            break;
    }
    // Writing through would overwrite a file that could not be read or moved away.
    _filePath.clear();
    return false;
}

void UserDefault::resetForTest() {
    _entries.clear();
    _filePath.clear();
}

bool UserDefault::reloadFromStorageForTest() {
    return _filePath.empty() || loadFile();
}

void UserDefault::setRawBytesForTest(const std::string& key, const Data& bytes) {
    auto it = _entries.find(key);
    store(key, it == _entries.end() ? Type::DATA : it->second.type, bytesOf(bytes));
}

}  // namespace engine
