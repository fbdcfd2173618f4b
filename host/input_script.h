#pragma once

#include <string>
#include <vector>

// Scripted input: one event a line, "T down|move|up|cancel ID X Y", "T back", "T background" or
// "T foreground", T in seconds of game time, X Y in frame pixels with the origin top left.
class InputScript {
public:
    enum class Kind { DOWN, MOVE, UP, CANCEL, BACK, BACKGROUND, FOREGROUND };
    struct Event {
        double time;
        Kind kind;
        long id;
        float x;
        float y;
    };

    // False with "line N: reason" in `error`; blank lines and lines starting with '#' are skipped.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, std::string& error);

    // The events due at game time `now` not handed out yet, in file order (stable by time).
    std::vector<Event> takeDue(double now);
    bool finished() const { return _next >= _events.size(); }

private:
    std::vector<Event> _events;
    size_t _next = 0;
};
