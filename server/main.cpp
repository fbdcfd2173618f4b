// game-server: the loopback game server on its own, for local play and tools.
//   game-server [--db FILE] [--port N] [--advance-time S] [--seed-demo [--seed-only]]
// --seed-demo adds the twelve demo players once; --seed-only then ends instead of serving.
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "demo_players.h"
#include "game_server.h"

namespace {

// A handler may portably write only a few types, and this is one; volatile makes the wait loop
// read it afresh.
volatile std::sig_atomic_t s_stop = 0;

void OnSignal(int) {
    s_stop = 1;
}

// server.sqlite3 in the game's data folder.
std::string DefaultDatabase() {
    // An XDG_DATA_HOME that is set but empty counts as unset. With no HOME either, the root is
    // ./.local/share.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string root = xdg && *xdg ? xdg : std::string(home ? home : ".") + "/.local/share";
    const std::string folder = root + "/idle-tapper";
    // mkdir makes one level and its result is ignored, since the folder usually exists already.
    // Missing parents are left to main, which creates the whole path.
    mkdir(root.c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    return folder + "/server.sqlite3";
}

int Usage() {
    std::fprintf(
        stderr, "usage: game-server [--db FILE] [--port N] [--advance-time S] [--seed-demo [--seed-only]]\n");
    return 2;
}

bool ParseInt(const char* text, long long min, long long max, long long& out) {
    char* end = nullptr;
    // strtoll leaves end at the first character it could not use, so "80x" fails the end test and
    // "" fails the *text test. A number too big for long long is clamped, and the callers' ranges
    // then reject it.
    out = std::strtoll(text, &end, 10);
    return *text && *end == '\0' && out >= min && out <= max;
}

struct sOptions {
    std::string db;
    long long port = 8080;
    long long advance = 0;
    bool seedDemo = false;
    bool seedOnly = false;
};

// The options; false on anything else.
bool ReadOptions(int argc, char** argv, sOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed-demo") {
            o.seedDemo = true;
            continue;
        }
        if (arg == "--seed-only") {
            o.seedOnly = true;
            continue;
        }
        // Every option from here on needs a value, so a last argument without one is an error,
        // known or not.
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (arg == "--db") {
            o.db = value;
        } else if (arg == "--port") {
            if (!ParseInt(value, 0, 65535, o.port)) return false;
        } else if (arg == "--advance-time") {
            // The limit is 100 years of 365 days, 3153600000 seconds, which does not fit in 32
            // bits; hence the LL.
            if (!ParseInt(value, 0, 100LL * 365 * 86400, o.advance)) return false;
        } else {
            return false;
        }
    }
    // --seed-only without --seed-demo is refused, in whatever order the two are given.
    return !o.seedOnly || o.seedDemo;
}

}  // namespace

int main(int argc, char** argv) {
    sOptions options;
    if (!ReadOptions(argc, argv, options)) return Usage();
    std::string db = options.db;
    const long long port = options.port;
    const long long advance = options.advance;
    if (db.empty()) db = DefaultDatabase();
    // A data folder named for the first time: the game would make it too.
    const std::filesystem::path folder = std::filesystem::path(db).parent_path();
    std::error_code error;
    // The error_code overload does not throw. A failure here is passed over and shows up when Open
    // cannot create the file. A bare file name has an empty parent and needs no folder.
    if (db != ":memory:" && !folder.empty()) std::filesystem::create_directories(folder, error);
    GameServer server;
    if (!server.Open(db)) {
        std::fprintf(stderr, "game-server: cannot open the database %s\n", db.c_str());
        return 1;
    }
    // Stored times move before seeding, so demo players added in this run are not shifted, and
    // before serving, so no request sees the old times.
    if (advance > 0) server.AdvanceStoredTimes(advance);
    if (options.seedDemo) {
        const bool added = DemoPlayers::Seed(server);
        std::printf("game-server: %s\n",
                    added ? "added the 12 demo players" : "the demo players are already there");
        // Finding the demo players already present also counts as success, so a script can repeat
        // the call.
        if (options.seedOnly) return 0;
    }
    if (server.Start(static_cast<int>(port)) < 0) {
        std::fprintf(stderr, "game-server: cannot listen on 127.0.0.1:%lld\n", port);
        return 1;
    }
    std::printf("listening on %s\n", server.GetAddress().c_str());
    // Piped stdout is block-buffered, so without the flush a program waiting for this line might
    // not get it. With --port 0 it is how the caller learns the port.
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!s_stop) pause();
    server.Stop();
    return 0;
}
