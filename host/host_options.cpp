#include "host_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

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
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    std::string time = text.substr(0, colon);
    char* end = nullptr;
    errno = 0;
    double seconds = std::strtod(time.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(seconds >= 0.0) || seconds > 1e7) return false;
    shot.time = seconds;
    shot.file = text.substr(colon + 1);
    return true;
}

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

}  // namespace

bool HostOptions::parse(int argc, char** argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return false;
        }
        std::string value = argv[++i];
        long long number = 0;
        if (option == "--resources") {
            options.resources = value;
        } else if (option == "--data") {
            options.data = value;
        } else if (option == "--screen") {
            if (!parseScreen(value, options.screenWidth, options.screenHeight)) {
                error = "--screen wants WxH in pixels, not \"" + value + "\"";
                return false;
            }
        } else if (option == "--frames") {
            if (!parseNumber(value, 0, 1000000000, number)) {
                error = "--frames wants a frame count, not \"" + value + "\"";
                return false;
            }
            options.frames = static_cast<int>(number);
        } else if (option == "--input") {
            options.input = value;
        } else if (option == "--seed") {
            if (!parseNumber(value, 0, UINT32_MAX, number)) {
                error = "--seed wants a number from 0 to 4294967295, not \"" + value + "\"";
                return false;
            }
            options.seed = static_cast<uint32_t>(number);
        } else if (option == "--log") {
            options.log = value;
        } else if (option == "--screenshot") {
            HostOptions::Screenshot shot;
            if (!parseScreenshot(value, shot)) {
                error = "--screenshot wants T:FILE (T seconds of game time), not \"" + value + "\"";
                return false;
            }
            options.screenshots.push_back(shot);
        } else if (option == "--dump-state") {
            options.dumpState = value;
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    return true;
}

const char* HostOptions::usage() {
    return "usage: game-host [--resources DIR] [--data DIR] [--screen WxH] [--frames N] [--input FILE] "
           "[--seed N] [--log FILE] [--screenshot T:FILE]... [--dump-state FILE]";
}
