// pack_data: writes data files in the packed form that the game's resource reader unscrambles.
//
//   pack_data SOURCE DEST
//
// SOURCE is a file or a folder; a folder is packed file by file into DEST, keeping its sub-folders. Files
// already packed are copied as they are. The key is the build's resource key (src/common/resource_key.h).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/resource_key.h"
#include "common/tools.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool IsPacked(const std::string& bytes) {
    return bytes.compare(0, kEncFileTagLength, kEncFileTag) == 0;
}

bool PackFile(const fs::path& source, const fs::path& dest) {
    std::string bytes;
    if (!ReadFile(source, bytes)) {
        fprintf(stderr, "pack_data: cannot read %s\n", source.string().c_str());
        return false;
    }
    if (!WriteFile(dest, IsPacked(bytes) ? bytes : EncodeEncFileData(bytes))) {
        fprintf(stderr, "pack_data: cannot write %s\n", dest.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: pack_data SOURCE DEST\n");
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path dest = argv[2];
    if (!fs::is_directory(source)) return PackFile(source, dest) ? 0 : 1;

    bool ok = true;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        if (entry.is_regular_file())
            ok = PackFile(entry.path(), dest / fs::relative(entry.path(), source)) && ok;
    }
    return ok ? 0 : 1;
}
