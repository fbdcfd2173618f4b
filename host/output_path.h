#pragma once

#include <string>

// Where the host writes a file the command line named (--log, --screenshot, --dump-state): missing folders
// on the way are made, the same way for each.
class OutputPath {
public:
    // Makes the missing folders above path; false with a one-line reason when they cannot be made or path
    // names a folder.
    static bool prepare(const std::string& path, std::string& error);
};
