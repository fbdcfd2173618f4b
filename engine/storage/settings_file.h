#pragma once

#include <map>
#include <string>

#include "engine/storage/user_default.h"

namespace engine {

// The settings.xml document: one element per entry named after its type, the key as attribute text (or
// Base64 in key64 when it is not XML text), data and non-text strings in Base64. Written atomically.
class SettingsFile {
public:
    using Entries = std::map<std::string, UserDefault::Entry>;
    enum class LoadResult { OK, MISSING, DAMAGED, UNREADABLE };

    static std::string toXml(const Entries& entries);
    // False when the text is not a settings document with well-formed entries.
    static bool fromXml(const std::string& text, Entries& entries);

    static LoadResult load(const std::string& path, Entries& entries);
    // Temporary file in the same folder, mode 0600, fsync, rename over path.
    static bool save(const std::string& path, const Entries& entries);
    // Creates the folder and its missing parents with mode 0700.
    static bool makeFolder(const std::string& folder);
};

}  // namespace engine
