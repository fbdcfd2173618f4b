#pragma once

// Real-time pacing: one game frame for each 1/60 s of wall time, times in seconds of a monotonic clock.
// When drawing falls behind, the frames owed run back to back and only the last of them is presented: game
// time advances by whole frames and presents are dropped, never game frames. Past kMaxCatchUp frames owed
// (a quarter of a second) the schedule moves on, so a machine too slow for the game itself, or a process
// that was stopped a while, slows the game down instead of spiralling.
class FramePacer {
public:
    static constexpr int kMaxCatchUp = 15;

    explicit FramePacer(double frameSeconds) : _frameSeconds(frameSeconds) {}

    void start(double now) { _next = now; }
    // The game frames due at `now` (0 to kMaxCatchUp); the schedule moves past them.
    int due(double now);
    // When the next frame is due.
    double nextFrameAt() const { return _next; }

    // After a batch of frames: whether its last frame was presented.
    void ran(int frames, bool presented);
    long long presentedFrames() const { return _presented; }
    long long droppedFrames() const { return _dropped; }

private:
    double _frameSeconds;
    double _next = 0.0;
    long long _presented = 0;
    long long _dropped = 0;
};
