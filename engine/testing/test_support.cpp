/*
 * Drives the engine from test code: it resets the shared state, runs whole frames through
 * Director::mainLoop and hands touches and keys straight to the event dispatcher.
 * resetEngineForTest comes first, as it installs the fake transport and makes sure there is a
 * view. Input helpers run no frame themselves, so a test must step when it waits for work done in
 * the main loop.
 */
#include "engine/testing/test_support.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/audio/simple_audio_engine.h"
#include "engine/events/event_dispatcher.h"
#include "engine/jni/fake_java.h"
#include "engine/network/fake_http_transport.h"
#include "engine/network/http_client.h"
#include "engine/platform/clock.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random_helper.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/storage/device_key.h"
#include "engine/storage/user_default.h"

namespace engine {
namespace testing {
namespace {

// Not owned: the HttpClient holds the transport. Null until the first reset.
network::FakeHttpTransport* s_fakeHttp = nullptr;

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

void dispatch(EventTouch::EventCode code, const std::vector<TouchPoint>& touches) {
    dispatcher()->dispatchTouches(code, touches);
}

}  // namespace

void resetEngineForTest(const EngineTestOptions& options) {
    Director* director = Director::getInstance();
    director->resetForTest();
    auto fakeHttp = std::make_unique<network::FakeHttpTransport>();
    // Taken before the move below, which leaves the unique_ptr empty.
    s_fakeHttp = fakeHttp.get();
    network::HttpClient::getInstance()->setTransportForTest(std::move(fakeHttp));
    FakeJava::reset();
    Clock::resetForTest();
    FileUtils::getInstance()->resetForTest();
    UserDefault::getInstance()->resetForTest();
    DeviceKey::resetForTest();
    SimpleAudioEngine::getInstance()->resetForTest();
    seedAllRandom(options.seed);
    Application::setCurrentLanguageForTest(LanguageType::ENGLISH);
    // An existing view is reused, and the sizes are set in either case so that those of an earlier
    // test do not remain.
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("test"));
    GLView* view = director->getOpenGLView();
    view->setFrameSize(options.frameSize.width, options.frameSize.height);
    view->setDesignResolutionSize(options.designSize.width, options.designSize.height, options.policy);
}

network::FakeHttpTransport* fakeHttp() {
    return s_fakeHttp;
}

void seedAllRandom(uint32_t seed) {
    RandomHelper::seed(seed);
    srand48(static_cast<long>(seed));
}

Scene* runEmptyScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    step(1);
    return scene;
}

void step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
}

void stepSeconds(float seconds, float dt) {
    // A step of zero or less could never add up to the requested time, so no frame runs.
    if (dt <= 0.0f) return;
    // Counted, not summed, so rounding never adds or drops a frame: 1 s of 1/60 s is 60 frames.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    // A partial frame is rounded up: 0.11 s at 1/60 s is 6.6, so 7 frames run.
    step(frames, dt);
}

bool stepUntil(const std::function<bool()>& predicate, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Director::getInstance()->mainLoop(dt);
    }
    // Checked once more so that a condition met by the last frame counts; with maxFrames 0 this is
    // the only check.
    return predicate();
}

void touchBegin(int id, float x, float y) {
    // The braces build a one-element list, which selects the vector overload; the other
    // single-touch helpers do the same.
    touchBegin({TouchPoint{id, x, y}});
}
void touchMove(int id, float x, float y) {
    touchMove({TouchPoint{id, x, y}});
}
void touchEnd(int id, float x, float y) {
    touchEnd({TouchPoint{id, x, y}});
}
void touchCancel(int id, float x, float y) {
    touchCancel({TouchPoint{id, x, y}});
}
void touchBegin(const std::vector<TouchPoint>& touches) {
    dispatch(EventTouch::EventCode::BEGAN, touches);
}
void touchMove(const std::vector<TouchPoint>& touches) {
    dispatch(EventTouch::EventCode::MOVED, touches);
}
void touchEnd(const std::vector<TouchPoint>& touches) {
    dispatch(EventTouch::EventCode::ENDED, touches);
}
void touchCancel(const std::vector<TouchPoint>& touches) {
    dispatch(EventTouch::EventCode::CANCELLED, touches);
}

void tap(float x, float y) {
    // The lowest free id from 1 up: while touches 1 and 2 are held, the tap uses 3 and leaves them
    // alone.
    int id = 1;
    while (dispatcher()->isTouchActive(id)) ++id;
    touchBegin(id, x, y);
    touchEnd(id, x, y);
}

void tapWidget(const Node* widget) {
    // A failed findNodeByName can be passed straight in; nothing is tapped then.
    if (!widget) return;
    const Size& size = widget->getContentSize();
    // The centre is found in the node's own space, (100, 40) for a 200 by 80 node, and converted
    // because tap expects world coordinates.
    Vec2 centre = widget->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    tap(centre.x, centre.y);
}

void pressKey(EventKeyboard::KeyCode code) {
    dispatcher()->dispatchKey(code, true);
    dispatcher()->dispatchKey(code, false);
}

Node* findNodeByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->childrenInOrder()) {
        // Each subtree is finished before the next sibling, so with duplicate names a deep match
        // under the first child wins over the second child.
        if (Node* found = findNodeByName(child, name)) return found;
    }
    return nullptr;
}

}  // namespace testing
}  // namespace engine
