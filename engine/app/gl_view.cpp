/*
 * Turns platform touches into design-space points and holds the frame size, design size and policy
 * that the conversion depends on. The four public touch handlers differ only in the event code
 * they pass to handleTouches, which looks up a small id per pointer, converts the position and
 * dispatches the batch in one call. _touchIDs and _takenIDs describe the same touches in progress,
 * so they must change together.
 */
#include "engine/app/gl_view.h"

#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"

namespace engine {
namespace {

// One record shared by the static setter and getter, so attributes can be set before a view
// exists.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs s_attrs;
    return s_attrs;
}

}  // namespace

GLView* GLView::create(const std::string& viewName) {
    return engine::create<GLView>(viewName);
}

bool GLView::init(const std::string& viewName) {
    _viewName = viewName;
    // Design and frame start out equal, a scale of 1; a later setFrameSize leaves the design size
    // as it is.
    _designSize = _frameSize;
    return true;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    Director::getInstance()->viewSizeChanged(this);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _designSize = Size(width, height);
    _policy = policy;
    Director::getInstance()->viewSizeChanged(this);
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::FIXED_WIDTH && _frameSize.width > 0.0f) {
        // A 720 wide design on a 1080 x 2160 frame gives 2160 * 720 / 1080 = 1440, so 720 x 1440
        // is visible.
        return Size(_designSize.width, _frameSize.height * _designSize.width / _frameSize.width);
    }
    return _designSize;
}

Vec2 GLView::convertFramePointToDesign(float x, float y) const {
    if (_frameSize.width <= 0.0f || _frameSize.height <= 0.0f) return Vec2::ZERO;
    Size visible = getVisibleSize();
    float scaleX = visible.width / _frameSize.width;
    float scaleY = visible.height / _frameSize.height;
    // y is flipped before scaling: with 720 x 1440 visible on a 1080 x 2160 frame, pixel (540, 0)
    // becomes (360, 1440), the top edge.
    return Vec2(x * scaleX, (_frameSize.height - y) * scaleY);
}

void GLView::handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::BEGAN, count, ids, xs, ys);
}

void GLView::handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::MOVED, count, ids, xs, ys);
}

void GLView::handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::ENDED, count, ids, xs, ys);
}

void GLView::handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::CANCELLED, count, ids, xs, ys);
}

void GLView::handleTouches(EventTouch::EventCode code, int count, const intptr_t ids[], const float xs[],
                           const float ys[]) {
    bool began = code == EventTouch::EventCode::BEGAN;
    bool ends = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    std::vector<TouchPoint> points;
    for (int i = 0; i < count; ++i) {
        int id = touchIDFor(ids[i], began);
        if (id == 0) continue;
        Vec2 location = convertFramePointToDesign(xs[i], ys[i]);
        points.push_back(TouchPoint{id, location.x, location.y});
        // Released only after the point has taken its id, but before the dispatch, so listeners
        // already run with the id free.
        if (ends) releaseTouch(ids[i]);
    }
    if (!points.empty()) Director::getInstance()->getEventDispatcher()->dispatchTouches(code, points);
}

// The smallest touch id from 1 not held by a touch in progress (the lowest clear bit); 0 for an unknown
// pointer's later phase, and for a down while every id is held.
int GLView::touchIDFor(intptr_t platformID, bool began) {
    auto it = _touchIDs.find(platformID);
    if (!began) return it == _touchIDs.end() ? 0 : it->second;
    // A repeated down for a pointer still in progress keeps its id instead of taking a second one.
    if (it != _touchIDs.end()) return it->second;
    // Ten low bits set, 1023. Without this check the next line would find bit 10 clear and hand
    // out id 11.
    constexpr unsigned kAllTaken = (1u << kMaxTouches) - 1;
    if (_takenIDs == kAllTaken) return 0;
    // With ids 1 and 3 held the mask is binary 101; the lowest clear bit is 1, so the new id is 2.
    const int id = __builtin_ctz(~_takenIDs) + 1;
    _takenIDs |= 1u << (id - 1);
    _touchIDs[platformID] = id;
    return id;
}

void GLView::releaseTouch(intptr_t platformID) {
    auto it = _touchIDs.find(platformID);
    if (it == _touchIDs.end()) return;
    _takenIDs &= ~(1u << (it->second - 1));
    _touchIDs.erase(it);
}

}  // namespace engine
