#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host_options.h"

// Takes the requested pictures of one kind (screenshots of the draw list, or shots of the window): says which
// frames to capture and writes what is due at them. The frame shown at game time T is the one that starts at
// T (input due at T already delivered): frame index ceil(T x 60).
class ScreenshotTaker {
public:
    // `what` names the pictures in the host's lines ("screenshot", "window shot").
    ScreenshotTaker(const std::vector<HostOptions::Screenshot>& shots, std::string what);

    // Whether the frame with this index (0 = the first) is to be captured.
    bool wantsFrame(long long frame) const;
    // After a captured frame: writes every picture due at it through `write` (false: not written), printing
    // where.
    void writeDue(long long frame, const std::function<bool(const std::string& file)>& write);
    // Reports the pictures whose frame never came; false when any was not written.
    bool finish();

private:
    struct Pending {
        long long frame;
        HostOptions::Screenshot shot;
    };

    std::vector<Pending> _pending;
    std::string _what;
    bool _failed = false;
};
