#pragma once

#include <string>

namespace engine {

// File moves of the stored state that must survive a crash and never destroy a damaged copy: damaged files
// are moved aside under a name no earlier copy holds, and every rename is followed by a sync of its folder.
class StorageFiles {
public:
    // The folder of a path ("." without one).
    static std::string folderOf(const std::string& path);
    // Makes the last rename or removal in the path's folder durable.
    static bool syncFolderOf(const std::string& path);
    // Moves path to path + suffix, or to path + suffix + ".N" with the lowest N that is free, and syncs the
    // folder. The new name, or "" when the file could not be moved.
    static std::string moveAside(const std::string& path, const std::string& suffix = ".bad");
};

}  // namespace engine
