/*
 * Keeps settings in one map of typed byte strings and mirrors the whole map to a file once
 * setStoragePath has accepted a folder. Getters look an entry up through find and convert its text
 * on each call. Setters turn the value into bytes and pass through store to changed, which writes
 * at once or leaves the write to endFrame. An empty _filePath means memory only; a failed load
 * leaves it empty, which keeps later changes off the disk.
 */
#include "engine/storage/user_default.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/base/string_utils.h"
#include "engine/storage/settings_file.h"
#include "engine/storage/storage_files.h"

namespace engine {

namespace {

// Text entries read as numbers: "true"/"false" as 1/0, anything else as strtod reads it.
double numberOf(const std::string& text) {
    // strtod stops at the first character it cannot use and no error is reported: "12abc" gives
    // 12, "abc" gives 0.
    if (text == "true") return 1.0;
    if (text == "false") return 0.0;
    return std::strtod(text.c_str(), nullptr);
}

std::string bytesOf(const Data& data) {
    // The explicit length keeps zero bytes inside the data, which a C string would end at.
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
    // An entry of the other kind counts as absent, so a text getter on data returns its default
    // instead of misreading the bytes.
    bool isText = it->second.type != Type::DATA;
    return isText == wantText ? &it->second : nullptr;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Entry* entry = find(key, true);
    // Any number other than zero is true: "0.5" gives true, while text that is not a number gives
    // false.
    return entry ? numberOf(entry->bytes) != 0.0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Entry* entry = find(key, true);
    if (!entry) return defaultValue;
    // strtol would read "true" as 0, so stored booleans need their own branch. For the other types
    // it stops at a decimal point: "2.9" gives 2.
    if (entry->type == Type::BOOL) return entry->bytes == "true" ? 1 : 0;
    long value = std::strtol(entry->bytes.c_str(), nullptr, 10);
    // Clamped, because a plain cast could wrap where long is wider than int: "3000000000" gives
    // 2147483647.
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

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    return store(key, Type::BOOL, value ? "true" : "false");
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    return store(key, Type::INT, StringUtils::toString(value));
}

bool UserDefault::setFloatForKey(const std::string& key, float value) {
    return store(key, Type::FLOAT, StringUtils::toString(value));
}

bool UserDefault::setDoubleForKey(const std::string& key, double value) {
    return store(key, Type::DOUBLE, StringUtils::toString(value));
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return store(key, Type::STRING, value);
}

bool UserDefault::setDataForKey(const std::string& key, const Data& value) {
    return store(key, Type::DATA, bytesOf(value));
}

bool UserDefault::deleteValueForKey(const std::string& key) {
    // Deleting an absent key changes nothing, so no write happens and the result only repeats the
    // state of the last one.
    return _entries.erase(key) == 0 ? !_lastWriteFailed : changed();
}

bool UserDefault::store(const std::string& key, Type type, std::string bytes) {
    // The type is replaced together with the bytes, so a key can switch between text and data. An
    // equal value still counts as a change.
    _entries[key] = Entry{type, std::move(bytes)};
    return changed();
}

bool UserDefault::changed() {
    if (_filePath.empty()) return true;
    if (!_inFrame) return writeFile();
    // Inside a frame the result describes an earlier write, since this change has not been tried
    // yet; endFrame reports on it.
    _changedInFrame = true;
    return !_lastWriteFailed;
}

bool UserDefault::flush() {
    // Cleared even if the write then fails: the next endFrame without a new change does not try
    // again, it only reports the failure.
    _changedInFrame = false;
    return _filePath.empty() || writeFile();
}

bool UserDefault::endFrame() {
    _inFrame = false;
    if (!_changedInFrame) return !_lastWriteFailed;
    return flush();
}

bool UserDefault::writeFile() {
    // The whole map is saved each time, so one good write also covers the changes that earlier
    // failed writes left in memory.
    _lastWriteFailed = !SettingsFile::save(_filePath, _entries);
    if (_lastWriteFailed) log("UserDefault: cannot write %s", _filePath.c_str());
    return !_lastWriteFailed;
}

// Temporary files are named settings.xml.XXXXXX (six letters or digits); damaged copies (.bad) are kept.
void UserDefault::removeOrphanedTemporaries(const std::string& folder) const {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string stem = std::string(kFileName) + ".";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0) continue;
        // The length test alone is not enough: settings.xml.bad.10 also has six characters after
        // the stem, and only its second dot saves that kept copy from deletion.
        if (!std::all_of(name.begin() + stem.size(), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        const std::string path = (folder.back() == '/' ? folder : folder + "/") + name;
        if (::unlink(path.c_str()) == 0)
            log("UserDefault: removed %s, left by an interrupted write", path.c_str());
    }
    ::closedir(dir);
}

bool UserDefault::setStoragePath(const std::string& folder) {
    // Cleared first, so a folder that cannot be created leaves the store in memory only, not still
    // writing to the previous file.
    _filePath.clear();
    if (!SettingsFile::makeFolder(folder)) {
        log("UserDefault: cannot create the folder %s", folder.c_str());
        return false;
    }
    removeOrphanedTemporaries(folder);
    _filePath = (folder.back() == '/' ? folder : folder + "/") + kFileName;
    // A failure on the previous file says nothing about this one.
    _lastWriteFailed = false;
    return loadFile();
}

// Entries are replaced only by a file that reads; a damaged one is kept aside and the store starts empty.
bool UserDefault::loadFile() {
    SettingsFile::Entries entries;
    switch (SettingsFile::load(_filePath, entries)) {
        case SettingsFile::LoadResult::OK:
            // The file is read into a local map and swapped in only on success, so a failed load
            // cannot leave half-read entries behind.
            _entries.swap(entries);
            return true;
        case SettingsFile::LoadResult::MISSING:
            // No file yet is a normal start, but values from before must not carry over into the
            // new file.
            _entries.clear();
            return true;
        case SettingsFile::LoadResult::DAMAGED: {
            _entries.clear();
            // Moved before any new write, because save renames over the path and would destroy the
            // damaged file.
            const std::string aside = StorageFiles::moveAside(_filePath);
            if (!aside.empty()) {
                log("UserDefault: %s is damaged, kept as %s", _filePath.c_str(), aside.c_str());
                return true;
            }
            log("UserDefault: %s is damaged and cannot be moved aside", _filePath.c_str());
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
    _inFrame = _changedInFrame = _lastWriteFailed = false;
}

bool UserDefault::reloadFromStorageForTest() {
    // Changes still waiting for endFrame are not in the file, so a successful reload drops them.
    return _filePath.empty() || loadFile();
}

void UserDefault::setRawBytesForTest(const std::string& key, const Data& bytes) {
    auto it = _entries.find(key);
    // Keeping the type lets a test put malformed text under a typed entry: "abc" in an INT entry
    // reads as 0.
    store(key, it == _entries.end() ? Type::DATA : it->second.type, bytesOf(bytes));
}

}  // namespace engine
