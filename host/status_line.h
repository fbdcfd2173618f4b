#pragma once

#include <cstdio>
#include <string>

// The sign of life of a headless real-time run: every few seconds of wall time one line on standard output
// with the game time, the frames run and the running scene, so a person sees that the game plays.
class StatusLine {
public:
    StatusLine(double periodSeconds, std::FILE* out) : _period(periodSeconds), _out(out) {}

    void start(double now) { _next = now + _period; }
    // Prints the line when its time has come.
    void tick(double now, long long frames);

    // "game-host: 12 s of game time, 720 frames, scene GameScene".
    static std::string text(long long frames, const std::string& scene);
    // The class name of the running scene; "none" before the first.
    static std::string runningScene();

private:
    double _period;
    std::FILE* _out;
    double _next = 0.0;
};
