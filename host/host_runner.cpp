/*
 * Plays the game on a desktop: prepares everything a launch needs, starts the application and then
 * drives it one fixed frame at a time. run() goes through setUp, setUpDisplay and launch, then one
 * of two loops, and ends in finish(). Both loops call step(), where _frame / 60 is the game time
 * at which the boss stage, Java answers, scripted input and screenshots fall due. Scripted and
 * window events meet in deliver(), which passes touches to the view and background trips to the
 * application. With --away, _serverClock carries the game's wall time over to the server in this
 * process.
 */
#include "host_runner.h"

#include <SDL.h>
#include <sys/stat.h>
#include <csignal>
#include <cstdlib>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "boss/boss_manager.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/app/gl_view.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/simple_audio_engine.h"
#include "engine/base/log.h"
#include "engine/events/event_dispatcher.h"
#include "engine/network/http_client.h"
#include "engine/platform/clock.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random_helper.h"
#include "engine/render/png_writer.h"
#include "engine/scene/scene.h"
#include "engine/storage/user_default.h"
#include "frame_pacer.h"
#include "game_server.h"
#include "output_path.h"
#include "state_dump.h"
#include "status_line.h"

using namespace engine;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kStatusSeconds = 5.0;  // between two status lines of a headless real-time run

// The hint of a real-time run that found no display.
const char* const kHeadlessHint =
    "game-host: no display (DISPLAY and WAYLAND_DISPLAY are unset), playing headless in real time; for a "
    "window run it on a desktop or with --window under a display, for pictures script a run with --frames N "
    "--input FILE --screenshot T:FILE";

// volatile sig_atomic_t is a type that a signal handler may write. The handler only sets this
// flag; the loops see it through stopped() and still leave by way of finish().
volatile std::sig_atomic_t s_stopRequested = 0;

void requestStop(int) {
    s_stopRequested = 1;
}

double wallSeconds() {
    // steady_clock does not jump when the system time is changed, so the pacing is not upset by
    // that.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A desktop to open a window on; SDL_VIDEODRIVER names one outright (a console's KMS/DRM, a test's dummy).
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        if (value && *value) return true;
    }
    return false;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

HostRunner::HostRunner(const HostOptions& options)
    : _options(options),
      _screenshots(options.screenshots, "screenshot"),
      _windowShots(options.windowShots, "window shot") {}

HostRunner::~HostRunner() {
    // The server goes first, as its clock callback reads _serverClock from this object.
    if (_server) _server->Stop();
    SimpleAudioEngine::getInstance()->setBackend(nullptr);
    // Reset by hand: members are destroyed after this body, which would close the window only
    // after SDL_Quit.
    _window.reset();
    SDL_Quit();  // also lets go of what SDL holds of the session bus
    if (_logFile) {
        // The sink holds the raw file pointer, so it must be gone before the file is closed.
        setLogSink(nullptr);
        std::fclose(_logFile);
    }
}

int HostRunner::run() {
    // The order matters: the files, clocks, Java methods and server address must be in place
    // before launch() starts the game. The first step that fails skips the others.
    if (!setUp() || !setUpDisplay() || !launch()) return 1;
    StateDump::Watch();
    if (_options.frames >= 0) {
        playFrames();
    } else {
        // Set only for real-time runs, which have no end of their own; a run with --frames stops
        // at its count.
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        playRealTime();
    }
    return finish();
}

void HostRunner::playFrames() {
    // Far enough in the past that the first frame is presented at once.
    double lastPresent = -1.0;
    while (_frame < _options.frames && !stopped()) {
        pollWindow();
        bool last = _frame + 1 == _options.frames;
        // Frames run as fast as they can, but the window is refreshed at most once per 1/60 s of
        // wall time. At 2 ms a frame that is about every ninth frame. The last one is presented
        // regardless, so the window ends on the final picture.
        bool present = _window && (last || wallSeconds() - lastPresent >= kFrameSeconds);
        if (step(present) && present) lastPresent = wallSeconds();
        // Requests are answered in wall time while frames here race ahead; waiting after each
        // frame keeps the frame that sees an answer from depending on the machine's speed.
        awaitExchanges();
    }
}

void HostRunner::playRealTime() {
    FramePacer pacer(kFrameSeconds);
    StatusLine status(kStatusSeconds, stdout);
    double started = wallSeconds();
    pacer.start(started);
    status.start(started);
    while (!stopped()) {
        int due = pacer.due(wallSeconds());
        if (due == 0) {
            // If the due time passes between the two clock readings the duration is negative, and
            // sleep_for returns at once.
            std::this_thread::sleep_for(std::chrono::duration<double>(pacer.nextFrameAt() - wallSeconds()));
            continue;
        }
        pollWindow();
        bool presented = false;
        int ran = 0;
        // Only the last frame of a batch may be presented: with 3 due, step gets false, false,
        // true. A stop in mid-batch ends the loop early, and `ran` then holds the frames really
        // played.
        for (; ran < due && !stopped(); ++ran) presented = step(_window && ran + 1 == due);
        // Frames in the background are no game frames: the director stands still and nothing is to be shown.
        if (!Director::getInstance()->isAnimationStopped()) pacer.ran(ran, presented);
        if (!_window) status.tick(wallSeconds(), _frame);
    }
    if (_window) {
        std::printf("game-host: %lld frames in %.1f s: %lld presented, %lld dropped\n", _frame,
                    wallSeconds() - started, pacer.presentedFrames(), pacer.droppedFrames());
    }
}

void HostRunner::startDueBossStage() {
    if (_bossStageStarted || _options.bossStage == 0) return;
    // Frame times rarely hit the wanted time exactly, so the first frame at or past it counts:
    // 1.01 s starts at frame 61 (1.0167 s). The flag then keeps later frames from starting it
    // again.
    if (static_cast<double>(_frame) * kFrameSeconds < _options.bossStageTime) return;
    BossManager::GetInstance()->StartBossStage(_options.bossStage);
    _bossStageStarted = true;
}

bool HostRunner::stopped() const {
    return s_stopRequested || Director::getInstance()->isEnded() || (_window && _window->closed());
}

// Plays one frame and returns whether the window got a new picture. The boss stage, Java answers
// and scripted events come before mainLoop, in this fixed order, so the frame already sees them
// and a repeated run meets them in the same sequence.
bool HostRunner::step(bool present) {
    Director* director = Director::getInstance();
    startDueBossStage();
    _java->advance(static_cast<double>(_frame) * kFrameSeconds);
    for (const InputScript::Event& event : _script.takeDue(static_cast<double>(_frame) * kFrameSeconds)) {
        deliver(event);
    }
    bool shoot = _screenshots.wantsFrame(_frame);
    bool windowShot = _window && _windowShots.wantsFrame(_frame);
    // A window shot needs a presented picture, so it turns presenting on even when the caller
    // asked for none.
    present = _window && (present || windowShot);
    director->setCaptureEnabled(shoot || present);
    director->mainLoop(static_cast<float>(kFrameSeconds));
    // Copied after mainLoop, which moves the game's clock on, so that the server follows it in
    // whole seconds.
    if (_options.away > 0) _serverClock = static_cast<int64_t>(Clock::wallNowSeconds());
    // A stopped director drew nothing new: the window keeps the picture it shows.
    present = present && !director->isAnimationStopped();
    const DrawList& list = director->getLastFrameDrawList();
    // Drawn once for the screenshots and the window, when the first of them asks.
    std::vector<unsigned char> picture;
    bool drawn = false;
    auto draw = [&]() -> const std::vector<unsigned char>& {
        if (!drawn) picture = _renderer.render(list);
        drawn = true;
        return picture;
    };
    if (shoot) {
        _screenshots.writeDue(_frame, [&](const std::string& file) {
            return writePng(file, list.pixelsWide, list.pixelsHigh, draw().data());
        });
    }
    if (present) _window->present(draw());
    // Comes after present(), because the shot reads back what the window shows. With a stopped
    // director nothing new was presented, and the earlier picture is read.
    if (windowShot)
        _windowShots.writeDue(_frame, [&](const std::string& file) { return _window->writeShot(file); });
    // The count also moves while the game is in the background; otherwise a scripted return to the
    // foreground would never fall due.
    ++_frame;
    return present;
}

void HostRunner::pollWindow() {
    if (!_window) return;
    for (const InputScript::Event& event : _window->poll()) deliver(event);
}

int HostRunner::finish() {
    Director* director = Director::getInstance();
    director->setCaptureEnabled(false);
    // Leaves the way a phone does, so the game stores its state before the flush and the state
    // dump. A director that has already ended is not told again.
    if (!director->isEnded()) enterBackground();
    const bool stored = UserDefault::getInstance()->flush();
    if (!stored) {
        std::fprintf(stderr, "game-host: the last store of the settings failed: %s\n",
                     UserDefault::getInstance()->getStorageFilePath().c_str());
    }
    // Both calls stand on their own instead of being joined by &&, so a failed screenshot does not
    // keep the window shots from being finished.
    bool shotsWritten = _screenshots.finish();
    bool windowShotsWritten = _windowShots.finish();
    if (!_options.dumpState.empty()) {
        std::string error;
        if (!StateDump::Write(_options.dumpState, error)) {
            fail(error);
            return 1;
        }
    }
    // The exit code is 0 only when all the pictures and the settings were written.
    return shotsWritten && windowShotsWritten && stored ? 0 : 1;
}

bool HostRunner::setUp() {
    // The log comes first, so that what the later steps log reaches the file.
    if (!setUpLog() || !setUpFiles()) return false;
    if (_options.seed) {
        RandomHelper::seed(*_options.seed);
        // srand48 seeds the C library's drand48 family, which is separate from RandomHelper. Both
        // need the seed for a run to repeat.
        srand48(static_cast<long>(*_options.seed));
    } else {
        RandomHelper::seedFromDevice();
    }
    if (_options.away > 0) {
        // The clocks follow the frames, so the time spent away is the only jump.
        Clock::setWallTimeForTest(Clock::wallNowSeconds());
        // From here 600 frames move the wall time by ten seconds, however long they take to
        // compute.
        Clock::setAdvanceWithFramesForTest(true);
        // Set before setUpServer() hands out the callback that reads it, so the server has a valid
        // time from its first request.
        _serverClock = static_cast<int64_t>(Clock::wallNowSeconds());
    }
    std::string error;
    if (!_options.input.empty() && !_script.load(_options.input, error)) return fail("input: " + error);
    _java = std::make_unique<FakeJavaSide>(
        _options.storeDeclines ? FakeJavaSide::Store::DECLINE : FakeJavaSide::Store::ACCEPT,
        static_cast<FakeJavaSide::Ads>(_options.ads), _options.javaLog);
    // The methods are registered before launch(), so the game finds them from its first call into
    // Java.
    if (!_java->install(error)) return fail("Java side: " + error);
    return setUpServer();
}

bool HostRunner::setUpLog() {
    if (_options.log.empty()) return true;
    std::string error;
    if (!OutputPath::prepare(_options.log, error)) return fail("log: " + error);
    // Append mode keeps the lines of earlier runs.
    _logFile = std::fopen(_options.log.c_str(), "a");
    if (!_logFile) return fail("cannot write the log file " + _options.log);
    // A local copy lets the sink capture the pointer alone rather than this object.
    std::FILE* file = _logFile;
    setLogSink([file](const std::string& line) {
        std::fprintf(file, "%s\n", line.c_str());
        // Flushed line by line, so the log is complete up to the last line even if the process
        // crashes.
        std::fflush(file);
    });
    return true;
}

// Resource roots: the given folder first, then the build's generated pictures and fonts, then Resources/.
bool HostRunner::setUpFiles() {
    std::vector<std::string> roots;
    if (!_options.resources.empty()) {
        // Checked here because a mistyped folder would otherwise just be searched in vain, with
        // the built-in roots answering instead.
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

// A window for real-time runs on a desktop, or whenever --window asks; in it the sound plays through the
// mixer, headless it is only recorded.
bool HostRunner::setUpDisplay() {
    using Display = HostOptions::Display;
    // --frames 100 alone makes both flags false and plays headless; --window --frames 100 opens a
    // window; no option at all tries for one.
    bool wanted = _options.display == Display::WINDOW;
    bool automatic = _options.display == Display::AUTO && _options.frames < 0;
    if (automatic && !hasDisplay()) {
        std::printf("%s\n", kHeadlessHint);
        std::fflush(stdout);
        return true;
    }
    if (!wanted && !automatic) return true;
    // The automatic case has already returned above, so only an explicit --window fails here.
    if (!hasDisplay()) return fail("no window: no display (DISPLAY and WAYLAND_DISPLAY are unset)");
    std::string error;
    _window = DesktopWindow::open("game-host", _options.screenWidth, _options.screenHeight, error);
    if (!_window) {
        // A window that cannot be opened ends the run only when it was asked for.
        if (wanted) return fail(error);
        std::printf("game-host: %s, playing headless\n", error.c_str());
        std::fflush(stdout);
        return true;
    }
    std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open(error);
    // Missing sound is no reason to stop: the null pointer is passed on as the backend and the run
    // continues.
    if (!mixer) std::fprintf(stderr, "game-host: %s, the game plays silent\n", error.c_str());
    SimpleAudioEngine::getInstance()->setBackend(std::move(mixer));
    return true;
}

bool HostRunner::setUpServer() {
    std::string address = _options.server;
    if (_options.offline) {
        address = "offline:";  // an address the game does not use: nothing is sent
    } else if (address.empty()) {
        _server = std::make_unique<GameServer>();
        // Without a data folder the database lives in memory and is gone after the run.
        const std::string db = _options.data.empty() ? ":memory:" : _options.data + "/server.sqlite3";
        // Without its server the game still plays, as it does when a phone has no network.
        if (!_server->Open(db) || _server->Start(0) < 0) {
            // fail() is used only for its message here; its false is ignored and setup goes on
            // offline.
            fail("cannot start the game server with the database " + db + "; playing offline");
            _server.reset();
            address = "offline:";
        } else {
            address = _server->GetAddress();
            // The callback captures this object, so the server must not run longer than the
            // runner; the destructor stops it. The clock is loaded atomically, as requests may be
            // answered on another thread.
            if (_options.away > 0) _server->SetClock([this] { return _serverClock.load(); });
        }
    }
    // The head pictures come from the in-process server's picture service.
    const std::string pictures =
        _server ? "<PictureAddress value=\"" + _server->GetPictureAddress() + "\"/>" : std::string();
    // The game gets the address through a configuration file that exists only in memory, so this
    // must happen before launch(). Without a server in this process the picture element is left
    // out.
    FileUtils::getInstance()->addMemoryFile(
        "Config/ClientConfig.xml", "<root><ServerAddress value=\"" + address + "\"/>" + pictures + "</root>");
    return true;
}

void HostRunner::awaitExchanges() {
    // The limit of five seconds keeps a request that gets no answer from hanging the run. With
    // none outstanding the loop ends at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    network::HttpClient* http = network::HttpClient::getInstance();
    while (http->getUnansweredCount() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// The platform glue's part: a view of the screen's size, then the game's native entry and its launch.
bool HostRunner::launch() {
    Director* director = Director::getInstance();
    _view = GLView::create("game-host");
    // The view needs its size before the director and the application get to use it.
    _view->setFrameSize(static_cast<float>(_options.screenWidth), static_cast<float>(_options.screenHeight));
    director->setOpenGLView(_view);
    engine_android_app_init();
    Application* app = Application::getInstance();
    if (!app) {
        // Without an application an empty scene gives the director something to run, so the frame
        // loop still works.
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
            // A press followed by its release, as one tap on the back key gives.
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
    // The view takes arrays of touches; a single event is passed as arrays of length 1 through the
    // addresses of these locals.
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
    // A script may end in the background, and finish() then calls this again; the application must
    // hear of it only once.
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
    // A return without a trip before it is ignored; otherwise the clock would jump for time that
    // was never spent away.
    if (!_inBackground) return;
    _inBackground = false;
    if (_options.away > 0) {
        // The clock jumps before the application is told, so the game finds the time already
        // passed when it resumes: with --away 3600 it sees one hour more. The server's clock is
        // moved along at once, before a request from the resumed game can reach it.
        Clock::advanceWallTimeForTest(static_cast<double>(_options.away));
        _serverClock = static_cast<int64_t>(Clock::wallNowSeconds());
    }
    if (Application* app = Application::getInstance()) {
        app->applicationWillEnterForeground();
    } else {
        Director::getInstance()->startAnimation();
    }
}

// Always returns false, so a setup step can print its reason and give up in one statement.
bool HostRunner::fail(const std::string& reason) {
    std::fprintf(stderr, "game-host: %s\n", reason.c_str());
    return false;
}
