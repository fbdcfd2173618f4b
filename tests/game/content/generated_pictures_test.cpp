// The build's generated resources: every manifest line became a PNG of its size, and the game's font names
// hold real TrueType fonts. Pictures are autoreleased: the pool lets them go.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/image.h"

namespace {

struct ManifestEntry {
    std::string where;
    std::string path;
    int width = 0;
    int height = 0;
};

// Reads only the first two fields of each line: the manifest's own parser is what is under test.
std::vector<ManifestEntry> readManifests() {
    std::vector<ManifestEntry> entries;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(IDLE_SOURCE_DIR) + "/tools/pictures")) {
        if (file.path().extension() != ".txt") continue;
        std::ifstream in(file.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::istringstream fields(line);
            ManifestEntry entry;
            std::string size;
            if (!(fields >> entry.path) || entry.path[0] == '#') continue;
            fields >> size;
            entry.where = file.path().filename().string() + ":" + std::to_string(number);
            std::sscanf(size.c_str(), "%dx%d", &entry.width, &entry.height);
            entries.push_back(entry);
        }
    }
    return entries;
}

TEST(GeneratedPictures, EveryManifestEntryIsMadeWithItsSize) {
    std::vector<ManifestEntry> entries = readManifests();
    ASSERT_FALSE(entries.empty());
    for (const ManifestEntry& entry : entries) {
        SCOPED_TRACE(entry.where + " " + entry.path);
        engine::Image* image = engine::Image::create();
        ASSERT_TRUE(image->initWithImageFile(std::string(IDLE_GENERATED_DIR) + "/" + entry.path));
        EXPECT_EQ(image->getWidth(), entry.width);
        EXPECT_EQ(image->getHeight(), entry.height);
    }
}

TEST(GeneratedPictures, PicturesAreDrawnNotBlank) {
    // The hole stencil must be opaque in its middle and clear in its corners; coins show their animal.
    engine::Image* mask = engine::Image::create();
    ASSERT_TRUE(mask->initWithImageFile(std::string(IDLE_GENERATED_DIR) + "/Image/Guid/mask.png"));
    const unsigned char* pixels = mask->getData();
    EXPECT_EQ(pixels[(50 * 100 + 50) * 4 + 3], 255);
    EXPECT_EQ(pixels[3], 0);

    engine::Image* coin = engine::Image::create();
    ASSERT_TRUE(coin->initWithImageFile(std::string(IDLE_GENERATED_DIR) + "/Image/Effect/Coin/Coin2.png"));
    std::vector<unsigned int> colours;
    for (size_t i = 0; i < coin->getDataLen(); i += 4) {
        unsigned int rgba;
        std::memcpy(&rgba, coin->getData() + i, 4);
        if (std::find(colours.begin(), colours.end(), rgba) == colours.end()) colours.push_back(rgba);
    }
    EXPECT_GT(colours.size(), 4u);
}

TEST(GeneratedPictures, FontNamesHoldTrueTypeFonts) {
    for (const char* name : {"UI/Font/generalFont.ttf", "UI_TraChn/Font/generalFont.ttf",
                             "UI_Spa/Font/generalFont.ttf", "simhei.ttf"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(IDLE_GENERATED_DIR) + "/" + name, std::ios::binary);
        unsigned char magic[4] = {};
        in.read(reinterpret_cast<char*>(magic), 4);
        ASSERT_TRUE(in.good());
        EXPECT_EQ(magic[0], 0x00);
        EXPECT_EQ(magic[1], 0x01);
        EXPECT_EQ(magic[2], 0x00);
        EXPECT_EQ(magic[3], 0x00);
    }
}

}  // namespace
