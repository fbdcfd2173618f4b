#include "engine/storage/storage_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine {

namespace {

// Earlier damaged copies beyond this many are not kept apart any more.
const int kMaxAsideCopies = 1000;

// Renames from to a name that does not exist yet; false (EEXIST) when it does.
bool renameToFreeName(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
    if (errno == EEXIST) return false;
    // A file system without hard links: test and rename (nothing else writes these folders).
    if (::access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string StorageFiles::folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool StorageFiles::syncFolderOf(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string StorageFiles::moveAside(const std::string& path, const std::string& suffix) {
    for (int n = 0; n < kMaxAsideCopies; ++n) {
        const std::string aside = path + suffix + (n == 0 ? "" : "." + std::to_string(n));
        if (renameToFreeName(path, aside)) {
            syncFolderOf(path);
            return aside;
        }
        if (errno != EEXIST) return "";
    }
    return "";
}

}  // namespace engine
