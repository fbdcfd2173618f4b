/*
 * Turns the command line into a HostOptions value through one table, kOptions. HostOptions::parse
 * looks each argument up there, takes the next argument as its value when the row has a metavar,
 * and passes that to the row's apply function, which stores it or returns the wording for the
 * error. Values go straight into the caller's struct from left to right, so a later one replaces
 * an earlier one, except in the two screenshot lists, which grow. When parse refuses an argument,
 * the options before it are already stored. The help text is built from the same rows, so it lists
 * what the parser accepts.
 */
#include "host_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "online/net_manager.h"

namespace {

// One row of the option table. `flag` may list spellings separated by ", "; an empty `metavar` marks a
// switch that takes no value. `apply` stores the value and returns "" when it is taken, or what the option
// wants instead ("WxH in pixels") when it is refused.
struct OptionRow {
    const char* flag;
    const char* metavar;
    const char* help;
    std::string (*apply)(const std::string& value, HostOptions& options);
};

// Writes `value` only on success, so callers may pass a live option field. strtoll stops at the
// first character it cannot use: "12x" leaves *end at 'x' and is refused. errno is cleared first
// because strtoll sets it on overflow but does not reset it.
bool parseNumber(const std::string& text, long long min, long long max, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < min || parsed > max) return false;
    value = parsed;
    return true;
}

// "T:FILE" with T seconds of game time (0 or more) and a non-empty file name.
bool parseScreenshot(const std::string& text, HostOptions::Screenshot& shot) {
    // The first colon splits the text, so the file name may hold more of them: "2.5:a:b.png" gives
    // 2.5 s and "a:b.png".
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    std::string time = text.substr(0, colon);
    char* end = nullptr;
    errno = 0;
    double seconds = std::strtod(time.c_str(), &end);
    // Written as !(seconds >= 0.0) so that NaN, which strtod reads from "nan", is refused too;
    // "inf" fails the upper bound.
    if (errno != 0 || *end != '\0' || !(seconds >= 0.0) || seconds > 1e7) return false;
    shot.time = seconds;
    shot.file = text.substr(colon + 1);
    return true;
}

// Both sides must parse before either result is written. "720x" fails because the part after the
// 'x' is empty.
bool parseScreen(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    long long w = 0;
    long long h = 0;
    if (x == std::string::npos || !parseNumber(text.substr(0, x), 1, 100000, w) ||
        !parseNumber(text.substr(x + 1), 1, 100000, h)) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The value of a text option, taken as it is.
template <std::string HostOptions::*Member>
std::string setText(const std::string& value, HostOptions& options) {
    // The member is a template argument, so each instantiation is a plain function whose address
    // fits OptionRow::apply.
    options.*Member = value;
    return "";
}

std::string setHelp(const std::string&, HostOptions& options) {
    options.help = true;
    return "";
}

// The largest frame the host draws: a screenshot of it is already gigabytes.
const long long kMaxScreenPixels = 16384LL * 16384LL;

// --window and --headless: the last one given holds.
template <HostOptions::Display Mode>
std::string setDisplay(const std::string&, HostOptions& options) {
    options.display = Mode;
    return "";
}

std::string setScreen(const std::string& value, HostOptions& options) {
    int width = 0, height = 0;
    if (!parseScreen(value, width, height)) return "WxH in pixels";
    // The product is taken in long long, since two sides of 100000 would overflow a 32-bit int.
    // The limit is on the area, not on a side: 100000x2000 passes with 200,000,000 pixels, while
    // 20000x20000 with 400,000,000 exceeds 268,435,456.
    if (static_cast<long long>(width) * height > kMaxScreenPixels)
        return "at most 16384 x 16384 pixels in all";
    options.screenWidth = width;
    options.screenHeight = height;
    return "";
}

std::string setFrames(const std::string& value, HostOptions& options) {
    long long number = 0;
    // Negative counts are refused, so the default of -1 keeps meaning real time; 0 is a valid
    // count that runs no frame.
    if (!parseNumber(value, 0, 1000000000, number)) return "a frame count";
    options.frames = static_cast<int>(number);
    return "";
}

std::string setSeed(const std::string& value, HostOptions& options) {
    long long number = 0;
    // The upper bound makes the cast below lossless. 0 is a seed like any other, because the
    // optional field tells "not given" apart.
    if (!parseNumber(value, 0, UINT32_MAX, number)) return "a number from 0 to 4294967295";
    options.seed = static_cast<uint32_t>(number);
    return "";
}

std::string setAway(const std::string& value, HostOptions& options) {
    // parseNumber can write into the option directly, as it leaves it alone on refusal. The
    // minimum of 1 keeps 0 free to mean that --away was not given.
    if (!parseNumber(value, 1, 31536000, options.away)) return "seconds from 1 to 31536000";
    return "";
}

std::string setServer(const std::string& value, HostOptions& options) {
    std::string address = value;
    // The final slash is added before the check, so the address that is checked is the very one
    // stored.
    if (!address.empty() && address.back() != '/') address += '/';
    if (!NetManager::IsAllowedAddress(address)) return "an https address, or http to this machine";
    options.server = address;
    return "";
}

std::string setOffline(const std::string&, HostOptions& options) {
    options.offline = true;
    return "";
}

template <std::vector<HostOptions::Screenshot> HostOptions::*Member>
std::string addScreenshot(const std::string& value, HostOptions& options) {
    HostOptions::Screenshot shot;
    if (!parseScreenshot(value, shot)) return "T:FILE (T seconds of game time)";
    (options.*Member).push_back(shot);
    return "";
}

std::string setBossStage(const std::string& value, HostOptions& options) {
    const size_t colon = value.find(':');
    long long stage = 0;
    char* end = nullptr;
    // strtod has to stop exactly at the colon: "12.5:7" gives 12.5 s and stage 7, while "12s:7"
    // stops at the 's' and is refused. Without a colon strtod is not called and `end` stays null;
    // the npos test below comes first, so the pointer is not compared then.
    const double time = colon == std::string::npos ? -1 : std::strtod(value.c_str(), &end);
    if (colon == std::string::npos || end != value.c_str() + colon || time < 0 ||
        !parseNumber(value.substr(colon + 1), 1, 1000000, stage))
        return "T:N (T seconds of game time, N a stage id)";
    options.bossStageTime = time;
    options.bossStage = static_cast<int>(stage);
    return "";
}

std::string setStore(const std::string& value, HostOptions& options) {
    if (value != "accept" && value != "decline") return "accept or decline";
    // Only the two accepted words get this far, so one comparison settles the flag.
    options.storeDeclines = value == "decline";
    return "";
}

std::string setAds(const std::string& value, HostOptions& options) {
    // The index in this list is the number stored in options.ads, which the runner casts to
    // FakeJavaSide::Ads. The order here must stay that of the enum: watch 0, skip 1, none 2.
    static const char* const kModes[] = {"watch", "skip", "none"};
    for (int mode = 0; mode < 3; ++mode)
        if (value == kModes[mode]) {
            options.ads = mode;
            return "";
        }
    return "watch, skip or none";
}

// Every option of game-host, in the order --help and the README list them.
const OptionRow kOptions[] = {
    {"--resources", "DIR", "resource root searched first", setText<&HostOptions::resources>},
    {"--data", "DIR", "folder of the stored settings file", setText<&HostOptions::data>},
    {"--screen", "WxH", "frame size in pixels (default 720x1280)", setScreen},
    {"--window", "", "play in a desktop window (the default for a real-time run when a display is there)",
     setDisplay<HostOptions::Display::WINDOW>},
    {"--headless", "", "play without a window", setDisplay<HostOptions::Display::HEADLESS>},
    {"--frames", "N", "run N frames of 1/60 s as fast as possible, then exit", setFrames},
    {"--input", "FILE",
     "scripted input: lines T down|move|up|cancel ID X Y, T back, T background, T foreground",
     setText<&HostOptions::input>},
    {"--seed", "N", "seed every random source", setSeed},
    {"--log", "FILE", "engine log to a file (default stderr)", setText<&HostOptions::log>},
    {"--screenshot", "T:FILE", "write the frame shown at game time T (seconds) as a PNG; repeatable",
     addScreenshot<&HostOptions::screenshots>},
    {"--window-shot", "T:FILE",
     "in the window, read back the picture presented at game time T and write it as a PNG; repeatable",
     addScreenshot<&HostOptions::windowShots>},
    {"--dump-state", "FILE",
     "at the end, after the trip to the background, write the player record, the placed towers, the running "
     "scene, the battle's coin counts, the boss fight, the account, the online state, the angel, the "
     "formation slots, the field's towers and the red dots as JSON",
     setText<&HostOptions::dumpState>},
    {"--boss-stage", "T:N", "start boss stage N at game time T (seconds), as the boss tab's challenge does",
     setBossStage},
    {"--server", "URL",
     "the game server's base address (https, or http to this machine); default: a loopback server started in "
     "this process, its database server.sqlite3 in the data folder",
     setServer},
    {"--offline", "", "play without a game server: every request fails at once", setOffline},
    {"--store", "accept|decline", "how the host's store answers a payment (default accept)", setStore},
    {"--ads", "watch|skip|none", "how the host's rewarded videos end (default watch)", setAds},
    {"--java-log", "FILE", "each call into the Java side and each answer as a JSON line",
     setText<&HostOptions::javaLog>},
    {"--away", "S",
     "each trip to the background lasts S seconds for the game's and the loopback server's clocks, which "
     "then "
     "follow the frames",
     setAway},
    {"-h, --help", "", "print this list and exit", setHelp},
};

// Whether `argument` is one of the spellings in the row's flag ("-h, --help").
bool spells(const OptionRow& row, const std::string& argument) {
    const char* spelling = row.flag;
    while (true) {
        const char* comma = std::strstr(spelling, ", ");
        size_t length = comma ? static_cast<size_t>(comma - spelling) : std::strlen(spelling);
        // The lengths must match as well as the characters, so "--he" is not taken for "--help".
        // For "-h, --help" the first round compares 2 characters, the second the remaining 6.
        if (argument.size() == length && argument.compare(0, length, spelling, length) == 0) return true;
        if (!comma) return false;
        spelling = comma + 2;
    }
}

// The result points into the static table, so it stays valid for the whole run; null means that no
// row has this spelling.
const OptionRow* find(const std::string& argument) {
    for (const OptionRow& row : kOptions) {
        if (spells(row, argument)) return &row;
    }
    return nullptr;
}

// "--screen WxH", the left column of --help.
std::string synopsis(const OptionRow& row) {
    std::string text = row.flag;
    if (*row.metavar) text += std::string(" ") + row.metavar;
    return text;
}

}  // namespace

bool HostOptions::parse(int argc, char** argv, HostOptions& options, std::string& error) {
    // Starts at 1 because argv[0] is the program's name. --help does not end the loop, so a bad
    // option after it is still refused.
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        const OptionRow* row = find(argument);
        if (!row) {
            error = "unknown option " + argument;
            return false;
        }
        std::string value;
        if (*row->metavar) {
            if (i + 1 >= argc) {
                error = argument + " needs a value";
                return false;
            }
            value = argv[++i];
            // An option where the value belongs: the value is missing, and an unknown one is told as such.
            if (value.rfind("--", 0) == 0 || value == "-h") {
                // "--log --seed" reports that --log needs a value, "--log --sede" that --sede is
                // unknown. A value such as "-5" does pass this test and is left to the row's apply
                // function to judge.
                error = find(value) ? argument + " needs a value" : "unknown option " + value;
                return false;
            }
        }
        // A switch gets an empty value, which its setter ignores.
        std::string wanted = row->apply(value, options);
        if (!wanted.empty()) {
            // Reads, for example: --screen wants WxH in pixels, not "720".
            error = argument + " wants " + wanted + ", not \"" + value + "\"";
            return false;
        }
    }
    return true;
}

const char* HostOptions::usage() {
    return "usage: game-host [OPTION]... (game-host --help lists them)";
}

std::string HostOptions::helpText() {
    size_t width = 0;
    // A first pass finds the widest left column, so the subtraction in the second loop cannot go
    // below zero.
    for (const OptionRow& row : kOptions) width = std::max(width, synopsis(row).size());
    std::string text =
        "usage: game-host [OPTION]...\n"
        "Plays the phone's part for the game on a desktop: frame loop, screen, touches and lifecycle.\n\n";
    for (const OptionRow& row : kOptions) {
        std::string left = synopsis(row);
        // Pads so that the help texts line up. The widest row, "--store accept|decline", has 22
        // characters, so "-h, --help" with 10 is followed by 22 - 10 + 2 = 14 spaces.
        text += "  " + left + std::string(width - left.size() + 2, ' ') + row.help + "\n";
    }
    return text;
}
