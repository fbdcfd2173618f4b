// gen_sounds OUT_DIR SOUND_CONFIG: draws every sound the content's sound table names and writes it under
// OUT_DIR by its file name, as WAV or Ogg Vorbis by the name's extension.
#include <sndfile.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "sound_recipes.h"
#include "synth.h"

namespace {

constexpr int kRate = 44100;

// The libsndfile format for a file name, or 0 when the extension is neither .wav nor .ogg.
int formatFor(const std::string& name) {
    // The extension keeps its dot and the comparison is case-sensitive, so "a.WAV" gives 0.
    std::string extension = std::filesystem::path(name).extension().string();
    if (extension == ".wav") return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (extension == ".ogg") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    return 0;
}

bool write(const std::filesystem::path& path, int format, const Synth& synth) {
    std::error_code ignored;
    // A failure here needs no report of its own: without the folder, sf_open fails next and the
    // caller prints the message.
    std::filesystem::create_directories(path.parent_path(), ignored);
    SF_INFO info{};
    info.samplerate = synth.rate();
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // Parts add up and can pass full scale. Without clipping, such a sample would wrap round to
    // the opposite sign when converted to 16-bit PCM.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_count_t count = static_cast<sf_count_t>(synth.samples().size());
    bool written = sf_write_float(file, synth.samples().data(), count) == count;
    // sf_close comes first in the condition so that the file is closed even after a short write; a
    // failure of either makes the result false.
    return sf_close(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_sounds OUT_DIR SOUND_CONFIG\n");
        return 2;
    }
    tinyxml2::XMLDocument config;
    if (config.LoadFile(argv[2]) != tinyxml2::XML_SUCCESS || !config.RootElement()) {
        std::fprintf(stderr, "gen_sounds: cannot read %s\n", argv[2]);
        return 1;
    }
    for (const tinyxml2::XMLElement* row = config.RootElement()->FirstChildElement("Sound"); row;
         row = row->NextSiblingElement("Sound")) {
        const char* id = row->Attribute("id");
        const char* name = row->Attribute("name");
        // A row without an id or a file name is passed over and does not stop the run, unlike a
        // wrong extension below.
        if (!id || !name || !*name) continue;
        int format = formatFor(name);
        if (!format) {
            std::fprintf(stderr, "gen_sounds: %s: %s is neither .wav nor .ogg\n", id, name);
            return 1;
        }
        // A fresh Synth for each row starts with an empty buffer and the same noise seed, so a
        // sound does not depend on the rows before it.
        Synth synth(kRate);
        // A missing type attribute reads as 0, which gives an id without a recipe a beep.
        SoundRecipes::Draw(id, row->IntAttribute("type"), synth);
        std::filesystem::path target = std::filesystem::path(argv[1]) / name;
        if (!write(target, format, synth)) {
            std::fprintf(stderr, "gen_sounds: cannot write %s: %s\n", target.string().c_str(),
                         sf_strerror(nullptr));
            return 1;
        }
    }
    return 0;
}
