#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/data.h"
#include "engine/base/value.h"

namespace engine {

// Whole-file access to content by relative path, searched through an ordered list of roots; in-memory files
// registered by tests shadow the disk.
class FileUtils {
public:
    static FileUtils* getInstance();

    // The whole file, byte-exact; empty when missing or unreadable.
    Data getDataFromFile(const std::string& path) const;
    std::string getStringFromFile(const std::string& path) const;
    bool isFileExist(const std::string& path) const;
    // Where the file is found: the path under the first root that has it (an in-memory or absolute path as it
    // is), or "" when no root has it.
    std::string fullPathForFilename(const std::string& path) const;
    // A property-list file read into a map; empty when missing or not a property list.
    ValueMap getValueMapFromFile(const std::string& path) const;

    void setResourceRoot(const std::string& root) { setSearchRoots({root}); }
    void setSearchRoots(const std::vector<std::string>& roots);
    const std::vector<std::string>& getSearchRoots() const { return _roots; }

    void addMemoryFile(const std::string& path, const Data& data) { _memoryFiles[path] = data; }
    void addMemoryFile(const std::string& path, const std::string& text);
    void clearMemoryFiles() { _memoryFiles.clear(); }

    // The folder the app may write to, ending in '/'.
    std::string getWritablePath() const { return _writablePath; }
    void setWritablePath(const std::string& path);

    // Default roots (ENGINE_RESOURCE_ROOTS, else the working folder), no memory files.
    void resetForTest();

private:
    FileUtils();

    const Data* findMemoryFile(const std::string& path) const;

    std::vector<std::string> _roots;
    std::unordered_map<std::string, Data> _memoryFiles;
    std::string _writablePath;
};

}  // namespace engine
