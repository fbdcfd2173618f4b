#pragma once

#include <vector>

#include "engine/render/software_renderer.h"
#include "host_options.h"

// Takes the requested screenshots: says which frames to capture and writes their pictures. The frame shown at
// game time T is the one that starts at T (input due at T already delivered): frame index ceil(T x 60).
class ScreenshotTaker {
public:
    explicit ScreenshotTaker(const std::vector<HostOptions::Screenshot>& shots);

    // Whether the frame with this index (0 = the first) is to be captured.
    bool wantsFrame(long long frame) const;
    // After a captured frame: renders its draw list and writes every screenshot due at it, printing where.
    void writeDue(long long frame, const engine::DrawList& list);
    // Reports the screenshots whose frame never came; false when any screenshot was not written.
    bool finish();

private:
    struct Pending {
        long long frame;
        HostOptions::Screenshot shot;
    };

    std::vector<Pending> _pending;
    engine::SoftwareRenderer _renderer;
    bool _failed = false;
};
