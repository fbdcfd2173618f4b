/*
 * Turns clock readings into whole numbers of owed game frames and tallies presents.
 */
#include "frame_pacer.h"

#include <cmath>

int FramePacer::due(double now) {
    if (now < _next) return 0;
    // With 1/60 s frames, 0.04 s past _next owes floor(2.4) + 1 = 3 frames.
    double owed = std::floor((now - _next) / _frameSeconds) + 1.0;
    if (owed > kMaxCatchUp) {
        _next = now + _frameSeconds;
        return kMaxCatchUp;
    }
    _next += owed * _frameSeconds;
    return static_cast<int>(owed);
}

void FramePacer::ran(int frames, bool presented) {
    if (frames <= 0) return;
    _presented += presented ? 1 : 0;
    _dropped += frames - (presented ? 1 : 0);
}
