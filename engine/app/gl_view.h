#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/events/event_touch.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, FIXED_WIDTH };

// The GL surface attributes the game asks for; only recorded headless.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The screen: its frame size in pixels, the design resolution and its policy, and the entry of platform
// touches, which it turns into design points (origin bottom left) with touch ids from 1. At most
// kMaxTouches touches are in progress at once; further downs are ignored until one ends.
class GLView : public Ref {
public:
    static constexpr int kMaxTouches = 10;

    static GLView* create(const std::string& viewName);
    bool init(const std::string& viewName);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _viewName; }
    const Size& getFrameSize() const { return _frameSize; }
    void setFrameSize(float width, float height);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // As requested.
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // EXACT_FIT: the design size; FIXED_WIDTH: the design width and frame height x width / frame width.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // A frame pixel (origin top left) in design points (origin bottom left).
    Vec2 convertFramePointToDesign(float x, float y) const;

    // Platform touches in frame pixels, by platform pointer id.
    void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);

    void resetTouchesForTest() {
        _touchIDs.clear();
        _takenIDs = 0;
    }

private:
    void handleTouches(EventTouch::EventCode code, int count, const intptr_t ids[], const float xs[],
                       const float ys[]);
    int touchIDFor(intptr_t platformID, bool began);
    // Frees the touch id of a touch that ended.
    void releaseTouch(intptr_t platformID);

    std::string _viewName;
    Size _frameSize = Size(720.0f, 1280.0f);
    Size _designSize = Size(720.0f, 1280.0f);
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
    std::map<intptr_t, int> _touchIDs;  // platform pointer id -> touch id of a touch in progress
    unsigned _takenIDs = 0;             // bit id - 1 set while touch id `id` is held
};

}  // namespace engine
