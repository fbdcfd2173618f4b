#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of game-host: the values the host runs with, and the one table of options that fills
// them, prints --help and is quoted by the README.
struct HostOptions {
    // --screenshot T:FILE: the frame shown at game time T seconds, written as a PNG.
    struct Screenshot {
        double time = 0.0;
        std::string file;
    };

    // Where the frames are shown: a desktop window, none, or a window when a display is there.
    enum class Display { AUTO, WINDOW, HEADLESS };

    std::string resources;  // searched first; empty: the build's generated folder, then Resources/
    std::string data;       // folder of the stored settings file; empty: in memory only
    int screenWidth = 720;
    int screenHeight = 1280;
    int frames = -1;  // -1: real time until stopped
    Display display = Display::AUTO;
    std::string input;
    std::optional<uint32_t> seed;
    std::string log;
    std::vector<Screenshot> screenshots;
    std::vector<Screenshot> windowShots;  // the window's presented picture, read back
    std::string dumpState;                // written at a normal end, after the trip to the background
    // --boss-stage T:N: boss stage N started at game time T seconds (0: none), as the boss tab's challenge.
    double bossStageTime = 0.0;
    int bossStage = 0;
    std::string server;    // the game server's base address; empty: a loopback server in this process
    bool offline = false;  // no game server at all
    // The host's Java side: --store decline refuses every payment, --ads how videos end, --java-log writes
    // each Java call and answer.
    bool storeDeclines = false;
    int ads = 0;  // --ads: 0 watch, 1 skip, 2 none
    std::string javaLog;
    // --away S: each trip to the background lasts S seconds for the game's clock and the game server's; then
    // both clocks run with the game's frames from the start of the run.
    long long away = 0;
    bool help = false;

    // Reads argv; false with a one-line reason in `error` for an unknown option or a bad value.
    static bool parse(int argc, char** argv, HostOptions& options, std::string& error);
    // The synopsis line printed after a refused command line.
    static const char* usage();
    // What --help prints: the synopsis, then one line per row of the option table.
    static std::string helpText();
};
