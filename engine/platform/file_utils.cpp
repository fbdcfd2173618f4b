/*
 * Finds content by path and reads it whole. Reads ask the in-memory files first, by exact path,
 * and then the disk through fullPathForFilename; strings and property lists are built on the same
 * read. Roots are tried in order and the first regular file wins, so an earlier root overrides a
 * later one. A missing or unreadable file yields an empty result, not an error.
 */
#include "engine/platform/file_utils.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/property_list.h"

namespace engine {

namespace {

std::vector<std::string> defaultRoots() {
    std::vector<std::string> roots;
    const char* list = std::getenv("ENGINE_RESOURCE_ROOTS");
    std::string text = list ? list : "";
    size_t start = 0;
    // An empty part has its end equal to its start and is skipped, so "a::b" gives "a" and "b".
    // After the last part, start passes the end of the text and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) roots.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (roots.empty()) roots.push_back(".");
    return roots;
}

std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

// Folders and other special files do not count: fopen may open a folder that then cannot be read.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool readWholeFile(const std::string& path, Data& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    // fread returns 0 both at the end and on an error; ferror tells them apart, so a half-read
    // file leaves out untouched.
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (ok) out.copy(bytes.data(), bytes.size());
    return ok;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils s_instance;
    return &s_instance;
}

FileUtils::FileUtils() : _roots(defaultRoots()), _writablePath("./") {}

void FileUtils::setSearchRoots(const std::vector<std::string>& roots) {
    _roots.clear();
    // An empty root means the working folder and becomes "./"; "assets" becomes "assets/".
    for (const std::string& root : roots) _roots.push_back(withSlash(root.empty() ? "." : root));
}

void FileUtils::addMemoryFile(const std::string& path, const std::string& text) {
    // The size is passed on, so the text may contain zero bytes.
    addMemoryFile(path, Data(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = withSlash(path);
}

// The writable path keeps its current value.
void FileUtils::resetForTest() {
    setSearchRoots(defaultRoots());
    clearMemoryFiles();
}

const Data* FileUtils::findMemoryFile(const std::string& path) const {
    auto it = _memoryFiles.find(path);
    return it == _memoryFiles.end() ? nullptr : &it->second;
}

std::string FileUtils::fullPathForFilename(const std::string& path) const {
    if (path.empty()) return std::string();
    if (findMemoryFile(path)) return path;
    if (path.front() == '/') return isRegularFile(path) ? path : std::string();
    for (const std::string& root : _roots) {
        std::string candidate = root + path;
        if (isRegularFile(candidate)) return candidate;
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !fullPathForFilename(path).empty();
}

Data FileUtils::getDataFromFile(const std::string& path) const {
    if (const Data* memory = findMemoryFile(path)) return *memory;
    Data data;
    std::string fullPath = fullPathForFilename(path);
    if (!fullPath.empty()) readWholeFile(fullPath, data);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    Data data = getDataFromFile(path);
    return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& path) const {
    ValueMap map;
    PropertyList::parse(getStringFromFile(path), map);
    return map;
}

}  // namespace engine
