#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "desktop_window.h"
#include "engine/render/software_renderer.h"
#include "fake_java_side.h"
#include "host_options.h"
#include "input_script.h"
#include "screenshot_taker.h"

namespace engine {
class GLView;
}
class GameServer;

// Plays the phone's part: sets up the engine from the options, starts the game through its native entry
// (or an empty scene while none is linked), steps frames of 1/60 s, feeds the scripted input and, on a
// normal end, sends the application to the background first. Frames asked for as screenshots are captured
// and written as PNG pictures. In a desktop window it shows the frames, plays the sound and takes the
// mouse, keys and window events as the phone's input; a real-time run is paced to the wall clock.
class HostRunner {
public:
    explicit HostRunner(const HostOptions& options);
    ~HostRunner();
    HostRunner(const HostRunner&) = delete;
    HostRunner& operator=(const HostRunner&) = delete;

    // The exit status: 0 on a normal end; otherwise a one-line reason went to standard error.
    int run();

private:
    bool setUp();
    bool setUpLog();
    bool setUpFiles();
    // Opens the window and its sound when the run is to have one.
    bool setUpDisplay();
    // The game server the game is given: one in this process, the --server address, or none.
    bool setUpServer();
    // With --frames: waits (5 s at most) until the exchanges in flight are answered, so runs repeat.
    void awaitExchanges();
    bool launch();
    // --frames: as fast as possible; presents at most one frame per 1/60 s of wall time.
    void playFrames();
    // Until stopped: one frame per 1/60 s of wall time.
    void playRealTime();
    bool stopped() const;
    // One game frame: the input due at its start, the frame, its screenshots and, when `present`, the window.
    // False when the window was to show it and did not (the game was in the background).
    bool step(bool present);
    // The --boss-stage stage, started once its game time has come (as the boss tab's challenge would).
    void startDueBossStage();
    void pollWindow();
    void deliver(const InputScript::Event& event);
    void touch(const InputScript::Event& event);
    void enterBackground();
    void enterForeground();
    int finish();
    bool fail(const std::string& reason);

    HostOptions _options;
    InputScript _script;
    ScreenshotTaker _screenshots;
    ScreenshotTaker _windowShots;
    engine::SoftwareRenderer _renderer;
    std::unique_ptr<DesktopWindow> _window;
    std::unique_ptr<FakeJavaSide> _java;
    engine::GLView* _view = nullptr;
    std::FILE* _logFile = nullptr;
    bool _inBackground = false;
    long long _frame = 0;  // the index of the next game frame
    bool _bossStageStarted = false;
    // With --away: the game's clock as the loopback server reads it from its own thread.
    std::atomic<int64_t> _serverClock{0};
    std::unique_ptr<GameServer> _server;
};
