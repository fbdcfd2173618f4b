#include "host_runner.h"

#include <sys/stat.h>
#include <csignal>
#include <cstdlib>

#include <chrono>
#include <thread>

#include "boss/boss_manager.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/app/gl_view.h"
#include "engine/base/log.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random_helper.h"
#include "engine/scene/scene.h"
#include "engine/storage/user_default.h"
#include "output_path.h"
#include "state_dump.h"

using namespace engine;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

volatile std::sig_atomic_t s_stopRequested = 0;

void requestStop(int) {
    s_stopRequested = 1;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

HostRunner::~HostRunner() {
    if (_logFile) {
        setLogSink(nullptr);
        std::fclose(_logFile);
    }
}

int HostRunner::run() {
    if (!setUp() || !launch()) return 1;
    Director* director = Director::getInstance();
    bool realTime = _options.frames < 0;
    if (realTime) {
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
    }
    auto next = std::chrono::steady_clock::now();
    StateDump::Watch();
    bool bossStageStarted = _options.bossStage == 0;
    for (long long frame = 0; realTime || frame < _options.frames; ++frame) {
        if (s_stopRequested || director->isEnded()) break;
        if (!bossStageStarted && static_cast<double>(frame) * kFrameSeconds >= _options.bossStageTime) {
            BossManager::GetInstance()->StartBossStage(_options.bossStage);
            bossStageStarted = true;
        }
        for (const InputScript::Event& event : _script.takeDue(static_cast<double>(frame) * kFrameSeconds)) {
            deliver(event);
        }
        bool capture = _screenshots.wantsFrame(frame);
        director->setCaptureEnabled(capture);
        director->mainLoop(static_cast<float>(kFrameSeconds));
        if (capture) _screenshots.writeDue(frame, director->getLastFrameDrawList());
        if (realTime) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    director->setCaptureEnabled(false);
    if (!director->isEnded()) enterBackground();
    const bool stored = UserDefault::getInstance()->flush();
    if (!stored) {
        std::fprintf(stderr, "game-host: the last store of the settings failed: %s\n",
                     UserDefault::getInstance()->getStorageFilePath().c_str());
    }
    bool shotsWritten = _screenshots.finish();
    if (!_options.dumpState.empty()) {
        std::string error;
        if (!StateDump::Write(_options.dumpState, error)) {
            fail(error);
            return 1;
        }
    }
    return shotsWritten && stored ? 0 : 1;
}

bool HostRunner::setUp() {
    if (!setUpLog() || !setUpFiles()) return false;
    if (_options.seed) {
        RandomHelper::seed(*_options.seed);
        srand48(static_cast<long>(*_options.seed));
    } else {
        RandomHelper::seedFromDevice();
    }
    std::string error;
    if (!_options.input.empty() && !_script.load(_options.input, error)) return fail("input: " + error);
    return true;
}

bool HostRunner::setUpLog() {
    if (_options.log.empty()) return true;
    std::string error;
    if (!OutputPath::prepare(_options.log, error)) return fail("log: " + error);
    _logFile = std::fopen(_options.log.c_str(), "a");
    if (!_logFile) return fail("cannot write the log file " + _options.log);
    std::FILE* file = _logFile;
    setLogSink([file](const std::string& line) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fflush(file);
    });
    return true;
}

// Resource roots: the given folder first, then the build's generated pictures and fonts, then Resources/.
bool HostRunner::setUpFiles() {
    std::vector<std::string> roots;
    if (!_options.resources.empty()) {
        if (!isDirectory(_options.resources))
            return fail("resources folder not found: " + _options.resources);
        roots.push_back(_options.resources);
    }
    roots.push_back(IDLE_GENERATED_DIR);
    roots.push_back(IDLE_RESOURCES_DIR);
    FileUtils::getInstance()->setSearchRoots(roots);
    if (_options.data.empty()) return true;
    if (!UserDefault::getInstance()->setStoragePath(_options.data)) {
        return fail("settings folder cannot be used: " + _options.data);
    }
    FileUtils::getInstance()->setWritablePath(_options.data);
    return true;
}

// The platform glue's part: a view of the screen's size, then the game's native entry and its launch.
bool HostRunner::launch() {
    Director* director = Director::getInstance();
    _view = GLView::create("game-host");
    _view->setFrameSize(static_cast<float>(_options.screenWidth), static_cast<float>(_options.screenHeight));
    director->setOpenGLView(_view);
    engine_android_app_init();
    Application* app = Application::getInstance();
    if (!app) {
        director->runWithScene(Scene::create());
        return true;
    }
    if (!app->run()) return fail("the application did not finish launching");
    // The game may have replaced the view; touches go to the one the director holds.
    _view = director->getOpenGLView();
    return true;
}

void HostRunner::deliver(const InputScript::Event& event) {
    switch (event.kind) {
        case InputScript::Kind::BACK: {
            EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
            dispatcher->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
            dispatcher->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
            break;
        }
        case InputScript::Kind::BACKGROUND:
            enterBackground();
            break;
        case InputScript::Kind::FOREGROUND:
            enterForeground();
            break;
        default:
            touch(event);
            break;
    }
}

void HostRunner::touch(const InputScript::Event& event) {
    if (!_view) return;
    intptr_t id = static_cast<intptr_t>(event.id);
    float x = event.x;
    float y = event.y;
    switch (event.kind) {
        case InputScript::Kind::DOWN:
            _view->handleTouchesBegin(1, &id, &x, &y);
            break;
        case InputScript::Kind::MOVE:
            _view->handleTouchesMove(1, &id, &x, &y);
            break;
        case InputScript::Kind::UP:
            _view->handleTouchesEnd(1, &id, &x, &y);
            break;
        default:
            _view->handleTouchesCancel(1, &id, &x, &y);
            break;
    }
}

// As a phone does when the player leaves: the application hears of it (the game stops the loop itself).
void HostRunner::enterBackground() {
    if (_inBackground) return;
    _inBackground = true;
    if (Application* app = Application::getInstance()) {
        app->applicationDidEnterBackground();
    } else {
        Director::getInstance()->stopAnimation();
    }
    // What the game stored on its way out is written at once, as a phone may end the app any time now.
    UserDefault::getInstance()->flush();
}

void HostRunner::enterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    if (Application* app = Application::getInstance()) {
        app->applicationWillEnterForeground();
    } else {
        Director::getInstance()->startAnimation();
    }
}

bool HostRunner::fail(const std::string& reason) {
    std::fprintf(stderr, "game-host: %s\n", reason.c_str());
    return false;
}
