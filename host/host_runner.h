#pragma once

#include <cstdio>
#include <string>

#include "host_options.h"
#include "input_script.h"
#include "screenshot_taker.h"

namespace engine {
class GLView;
}

// Plays the phone's part: sets up the engine from the options, starts the game through its native entry
// (or an empty scene while none is linked), steps frames of 1/60 s, feeds the scripted input and, on a
// normal end, sends the application to the background first. Frames asked for as screenshots are captured
// and written as PNG pictures.
class HostRunner {
public:
    explicit HostRunner(const HostOptions& options) : _options(options), _screenshots(options.screenshots) {}
    ~HostRunner();
    HostRunner(const HostRunner&) = delete;
    HostRunner& operator=(const HostRunner&) = delete;

    // The exit status: 0 on a normal end; otherwise a one-line reason went to standard error.
    int run();

private:
    bool setUp();
    bool setUpLog();
    bool setUpFiles();
    bool launch();
    void deliver(const InputScript::Event& event);
    void touch(const InputScript::Event& event);
    void enterBackground();
    void enterForeground();
    bool fail(const std::string& reason);

    HostOptions _options;
    InputScript _script;
    ScreenshotTaker _screenshots;
    engine::GLView* _view = nullptr;
    std::FILE* _logFile = nullptr;
    bool _inBackground = false;
};
