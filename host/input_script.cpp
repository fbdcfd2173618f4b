/*
 * Turns script text into a list of input events and hands them out as game time passes. load reads
 * the whole file and passes its text to parse, which appends one event per line and, once the last
 * line is accepted, sorts the list by time. takeDue walks that list with an index that it moves
 * only forward, so no event is handed out twice. Parsing belongs before the first takeDue, because
 * a later sort would move events about under that index.
 */
#include "input_script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace {

const std::map<std::string, InputScript::Kind>& kindsByName() {
    static const std::map<std::string, InputScript::Kind> kinds = {
        {"down", InputScript::Kind::DOWN},
        {"move", InputScript::Kind::MOVE},
        {"up", InputScript::Kind::UP},
        {"cancel", InputScript::Kind::CANCEL},
        {"back", InputScript::Kind::BACK},
        {"background", InputScript::Kind::BACKGROUND},
        {"foreground", InputScript::Kind::FOREGROUND},
    };
    return kinds;
}

// A script line as an error message shows it: at most 80 characters, bytes that are not printable ASCII
// as \xNN.
std::string echoed(const std::string& line) {
    const size_t kMaxEcho = 80;
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    // The unsigned type keeps bytes from 0x80 up positive, so both halves of the byte index kHex
    // within 0 to 15; a tab becomes \x09.
    for (unsigned char c : line) {
        const std::string piece = c >= 0x20 && c < 0x7f ? std::string(1, static_cast<char>(c))
                                                        : std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        // A piece that would pass the limit is left out whole, so an escape is never cut in half.
        if (shown.size() + piece.size() > kMaxEcho) break;
        shown += piece;
    }
    return shown;
}

bool isTouch(InputScript::Kind kind) {
    return kind == InputScript::Kind::DOWN || kind == InputScript::Kind::MOVE ||
           kind == InputScript::Kind::UP || kind == InputScript::Kind::CANCEL;
}

}  // namespace

bool InputScript::load(const std::string& path, std::string& error) {
    std::error_code code;
    // With an error code these checks report a missing path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, code)) {
        error = std::filesystem::is_directory(path, code) ? path + " is a folder, not a script"
                                                          : "cannot read " + path;
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return parse(text.str(), error);
}

bool InputScript::parse(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string first;
        // A line of nothing but spaces yields no word and is skipped too, yet it still counts in
        // the line number.
        if (!(words >> first) || first[0] == '#') continue;
        Event event{0.0, Kind::BACK, 0, 0.0f, 0.0f};
        std::string name;
        std::istringstream time(first);
        auto kind = kindsByName().end();
        // eof() holds only when the number used up the whole word, so "1.5s" is refused. On any
        // failure here kind stays at end(), which marks the line as bad.
        if ((time >> event.time) && time.eof() && event.time >= 0.0 && (words >> name)) {
            kind = kindsByName().find(name);
        }
        bool good = kind != kindsByName().end();
        if (good) {
            event.kind = kind->second;
            if (isTouch(event.kind)) good = static_cast<bool>(words >> event.id >> event.x >> event.y);
            // Any further word spoils the line: "2 back 1" is refused, as is a touch with a fourth
            // value.
            std::string rest;
            good = good && !(words >> rest);
        }
        if (!good) {
            error = "line " + std::to_string(number) + ": not an input event: " + echoed(line);
            return false;
        }
        _events.push_back(event);
    }
    // Events of equal time must keep their file order, or a down and an up written for the same
    // moment could swap.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return true;
}

// Stopping at the first event still ahead is enough because the list is sorted. After a long step
// the events passed over come out late, together, rather than being lost.
std::vector<InputScript::Event> InputScript::takeDue(double now) {
    std::vector<Event> due;
    const double slack = 1e-9;  // 0.1 s is due in frame 6 although 6 x (1/60) rounds just below it
    while (_next < _events.size() && _events[_next].time <= now + slack) due.push_back(_events[_next++]);
    return due;
}
