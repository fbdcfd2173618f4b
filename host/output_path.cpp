/*
 * Readies the place for an output file by making its missing parent folders, without creating the
 * file itself.
 */
#include "output_path.h"

#include <filesystem>
#include <system_error>

bool OutputPath::prepare(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    if (fs::is_directory(path, code)) {
        error = path + " is a folder";
        return false;
    }
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent and needs no folder made.
    if (parent.empty() || fs::is_directory(parent, code)) return true;
    if (fs::create_directories(parent, code)) return true;
    error = "cannot make the folder " + parent.string() + ": " + code.message();
    return false;
}
