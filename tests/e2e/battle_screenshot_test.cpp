// A scripted minute from the logo into the battle, seen through game-host's screenshots: the battle frame is
// drawn (not blank) and is not the logo.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/image.h"
#include "host_process.h"

namespace {

// A failed load returns no pixels and leaves width and height as they were, so the caller's zeros
// fail its size checks. The pixels are copied out before the image is released.
std::vector<unsigned char> readPicture(const std::string& path, int* width, int* height) {
    engine::Image* image = engine::Image::create();
    std::vector<unsigned char> pixels;
    if (image->initWithImageFile(path)) {
        pixels.assign(image->getData(), image->getData() + image->getDataLen());
        *width = image->getWidth();
        *height = image->getHeight();
    }
    image->release();
    return pixels;
}

}  // namespace

TEST(BattleScreenshot, AScriptedMinuteEndsInADrawnBattle) {
    // Leave the logo with a tap, skip the intro comic (its button sits in the top-right corner), tap on.
    std::string folder = ::testing::TempDir() + "battle_shots_" + std::to_string(getpid());
    std::string script = folder + "_input.txt";
    {
        std::ofstream out(script);
        out << "2 down 1 180 320\n2.1 up 1 180 320\n4 down 1 313 12\n4.1 up 1 313 12\n";
        // Eight taps, at 6, 8 and so on up to 20 s, with the finger lifted 0.1 s after it goes
        // down.
        for (int t = 6; t <= 20; t += 2) out << t << " down 1 180 320\n" << t << ".1 up 1 180 320\n";
    }
    std::string logo = folder + "/logo.png", battle = folder + "/battle.png";
    // At 60 frames a second 3660 frames make 61 s, just past the second screenshot.
    std::string command = std::string(IDLE_GAME_HOST) + " --frames 3660 --screen 360x640 --seed 1 --input " +
                          script + " --screenshot 1:" + logo + " --screenshot 60:" + battle + " >" + folder +
                          "_output.txt 2>&1";
    ASSERT_EQ(RunCommand(command), 0) << "see " << folder << "_output.txt";

    int width = 0, height = 0;
    std::vector<unsigned char> logoPixels = readPicture(logo, &width, &height);
    std::vector<unsigned char> battlePixels = readPicture(battle, &width, &height);
    ASSERT_EQ(width, 360);
    ASSERT_EQ(height, 640);
    // The loop below indexes both pictures with one counter, so their sizes must match.
    ASSERT_EQ(logoPixels.size(), battlePixels.size());

    std::set<unsigned int> colours;
    size_t changed = 0;
    for (size_t i = 0; i < battlePixels.size(); i += 4) {
        // Packs red, green and blue into one number and skips the fourth byte: (1, 2, 3) becomes
        // 0x010203.
        colours.insert(battlePixels[i] << 16 | battlePixels[i + 1] << 8 | battlePixels[i + 2]);
        for (int c = 0; c < 3; ++c) {
            // One channel that differs by more than 30 is enough, and the break counts the pixel
            // once.
            if (std::abs(int(battlePixels[i + c]) - int(logoPixels[i + c])) > 30) {
                ++changed;
                break;
            }
        }
    }
    EXPECT_GT(colours.size(), 16u) << "the battle frame is blank";
    // Bytes / 4 gives pixels, and a fifth of those must differ: for 360x640 that is more than
    // 46080 of 230400.
    EXPECT_GT(changed, battlePixels.size() / 4 / 5) << "the battle frame looks like the logo";

    // rmdir removes just an empty folder, so the pictures go first. A failed ASSERT above returns
    // early and leaves the files for inspection.
    for (const std::string& file : {logo, battle, script, folder + "_output.txt"}) std::remove(file.c_str());
    rmdir(folder.c_str());
}
