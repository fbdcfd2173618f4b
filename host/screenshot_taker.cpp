/*
 * Keeps a list of pictures still to be taken, each tied to a frame index worked out from its time.
 * writeDue removes the entries of the frame it is given, and finish reports those left over, so it
 * belongs after the last frame. A failure in either is remembered and decides the result of
 * finish.
 */
#include "screenshot_taker.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <utility>

#include "output_path.h"

ScreenshotTaker::ScreenshotTaker(const std::vector<HostOptions::Screenshot>& shots, std::string what)
    : _what(std::move(what)) {
    for (const HostOptions::Screenshot& shot : shots) {
        // A small allowance keeps times that are whole frames (0.5 s = frame 30) on their frame.
        long long frame = static_cast<long long>(std::ceil(shot.time * 60.0 - 1e-6));
        // A time between frames goes to the next one: 0.51 s x 60 = 30.6 gives frame 31. Negative
        // results become frame 0.
        _pending.push_back({frame < 0 ? 0 : frame, shot});
    }
}

bool ScreenshotTaker::wantsFrame(long long frame) const {
    for (const Pending& pending : _pending) {
        if (pending.frame == frame) return true;
    }
    return false;
}

void ScreenshotTaker::writeDue(long long frame, const std::function<bool(const std::string& file)>& write) {
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->frame != frame) {
            ++it;
            continue;
        }
        std::error_code error;
        // The absolute path is for the messages only; writing uses the path as it was given.
        std::filesystem::path where = std::filesystem::absolute(it->shot.file, error);
        bool written = false;
        const char* failure = "could not be written to";
        std::string folderError;
        try {
            written = OutputPath::prepare(it->shot.file, folderError) && write(it->shot.file);
        } catch (const std::bad_alloc&) {
            failure = "could not be allocated for";  // a frame too large for this machine's memory
        }
        if (written) {
            std::printf("game-host: %s at %g s written to %s\n", _what.c_str(), it->shot.time,
                        where.string().c_str());
        } else {
            std::fprintf(stderr, "game-host: %s at %g s %s %s\n", _what.c_str(), it->shot.time, failure,
                         where.string().c_str());
            _failed = true;
        }
        // Removed whether or not it was written, so a failed picture is neither tried again nor
        // reported a second time by finish.
        it = _pending.erase(it);
    }
    std::fflush(stdout);
}

bool ScreenshotTaker::finish() {
    for (const Pending& pending : _pending) {
        std::fprintf(stderr, "game-host: no %s at %g s for %s: the run ended at an earlier frame\n",
                     _what.c_str(), pending.shot.time, pending.shot.file.c_str());
        _failed = true;
    }
    _pending.clear();
    return !_failed;
}
