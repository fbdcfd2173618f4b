/*
 * Turns SDL's events into InputScript events and shows RGBA pictures letterboxed in a desktop
 * window. poll drains SDL's queue through handle, which passes window, mouse and finger events to
 * their own handlers; pointer positions go through toFrame and then to the shared pointer state,
 * which appends to the same list. present converts a picture into _frame, and show scales that
 * copy onto the window's surface, so an expose or a resize repaints without a new picture. A
 * change of size has to go through refit first, since toFrame, show and readBack all work from the
 * letterbox it fits.
 */
#include "desktop_window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/png_writer.h"

namespace {

using Kind = InputScript::Kind;

// The keys that act as the phone's back key.
constexpr SDL_Keycode kBackKeys[] = {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK};

// Window events that send the game to the background or bring it back.
struct LifeCycleRow {
    Uint8 windowEvent;
    Kind kind;
};
constexpr LifeCycleRow kLifeCycle[] = {
    {SDL_WINDOWEVENT_FOCUS_LOST, Kind::BACKGROUND},
    {SDL_WINDOWEVENT_MINIMIZED, Kind::BACKGROUND},
    {SDL_WINDOWEVENT_FOCUS_GAINED, Kind::FOREGROUND},
    {SDL_WINDOWEVENT_RESTORED, Kind::FOREGROUND},
};

// An RGBA pixel with straight alpha shown over black, as 0xAARRGGBB with alpha 255.
Uint32 overBlack(const unsigned char* rgba) {
    Uint32 alpha = rgba[3];
    // A shortcut with the same result: for alpha 255 the blend below gives back each value
    // unchanged.
    if (alpha == 255) return 0xff000000u | Uint32(rgba[0]) << 16 | Uint32(rgba[1]) << 8 | rgba[2];
    // value x alpha / 255, rounded, without a division.
    auto channel = [alpha](Uint32 value) {
        // For value 200 and alpha 128, t is 25728, t >> 8 is 100, and 25828 >> 8 gives 100; the
        // exact quotient is 100.39.
        Uint32 t = value * alpha + 128;
        return (t + (t >> 8)) >> 8;
    };
    return 0xff000000u | channel(rgba[0]) << 16 | channel(rgba[1]) << 8 | channel(rgba[2]);
}

// Room left for the window's title bar and the desktop's panels when the frame is scaled down to fit.
constexpr int kDesktopMargin = 64;

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, int frameWidth, int frameHeight,
                                                   std::string& error) {
    // The host answers SIGINT and SIGTERM itself; a touch is not to arrive twice, as a finger and a mouse;
    // the window's surface goes to the display as it is (no GL texture in between, which costs more than it
    // saves for one picture a frame, and under Xvfb runs on the CPU).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Has to be set before SDL_InitSubSystem, because SDL installs its signal handlers while the
    // event part starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The click that brings the window to the front also counts as a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Rect desktop{0, 0, 0, 0};
    // Without usable bounds the desktop counts as 0 x 0. Otherwise the margin comes off the
    // height, so 1080 leaves 1016, and max keeps a very low desktop from giving a negative height.
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = SDL_Rect{0, 0, 0, 0};
    Letterbox::Area size =
        Letterbox::initialWindow(frameWidth, frameHeight, desktop.w, std::max(0, desktop.h - kDesktopMargin));
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.width, size.height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        error = std::string("no window: ") + SDL_GetError();
        // No DesktopWindow exists yet whose destructor would stop SDL's parts, so this path does
        // it by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> result(new DesktopWindow(window, frameWidth, frameHeight));
    // A constructor has no return value, so a null _frame is how it reports a missing surface or
    // copy. Leaving here destroys result, and its destructor closes the window and stops SDL's
    // parts.
    if (!result->_frame) {
        error = std::string("no window surface: ") + SDL_GetError();
        return nullptr;
    }
    return result;
}

DesktopWindow::DesktopWindow(SDL_Window* window, int frameWidth, int frameHeight)
    : _window(window),
      _frameWidth(frameWidth),
      _frameHeight(frameHeight),
      _letterbox(frameWidth, frameHeight) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface) {
        // Taking over the surface's pixel format lets show copy or stretch the frame without
        // converting it each time.
        _frame = SDL_CreateRGBSurfaceWithFormat(0, frameWidth, frameHeight, 32, surface->format->format);
        // refit shows the frame at once, before a picture has been presented, so it starts out
        // black.
        if (_frame) SDL_FillRect(_frame, nullptr, SDL_MapRGB(_frame->format, 0, 0, 0));
    }
    refit();
}

// The surface from SDL_GetWindowSurface belongs to the window and goes with it, so just _frame is
// freed by hand. Stopping the subsystems comes last and balances the start in open.
DesktopWindow::~DesktopWindow() {
    if (_frame) SDL_FreeSurface(_frame);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::vector<InputScript::Event> DesktopWindow::poll() {
    std::vector<InputScript::Event> events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, events);
    return events;
}

void DesktopWindow::handle(const SDL_Event& event, std::vector<InputScript::Event>& out) {
    switch (event.type) {
        case SDL_QUIT:
            // The flag is all that changes: the rest of the queue is still read, and the window
            // stays until the object is destroyed.
            _closed = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event, out);
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats, which are skipped, so holding Escape gives one BACK.
            if (!event.key.repeat && std::find(std::begin(kBackKeys), std::end(kBackKeys),
                                               event.key.keysym.sym) != std::end(kBackKeys))
                out.push_back(InputScript::Event{0.0, Kind::BACK, 0, 0.0f, 0.0f});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            handleFinger(event, out);
            break;
        default:
            break;
    }
}

void DesktopWindow::handleWindowEvent(const SDL_Event& event, std::vector<InputScript::Event>& out) {
    Uint8 what = event.window.event;
    if (what == SDL_WINDOWEVENT_CLOSE) _closed = true;
    // SIZE_CHANGED comes whatever caused the new size, in code or by the user. It also makes the
    // old surface invalid, which is why the methods ask SDL for the surface each time and keep no
    // pointer to it.
    if (what == SDL_WINDOWEVENT_SIZE_CHANGED) refit();
    if (what == SDL_WINDOWEVENT_EXPOSED) show();
    for (const LifeCycleRow& row : kLifeCycle) {
        if (row.windowEvent != what) continue;
        // Pointers are cancelled before BACKGROUND is queued, so the game does not go to sleep
        // with a touch held whose release may go to another window.
        if (row.kind == Kind::BACKGROUND) _pointers.cancelAll(out);
        out.push_back(InputScript::Event{0.0, row.kind, 0, 0.0f, 0.0f});
    }
}

void DesktopWindow::handleMouse(const SDL_Event& event, std::vector<InputScript::Event>& out) {
    if (event.type == SDL_MOUSEMOTION) {
        // Backs up the hint set in open: a mouse event that SDL derives from a finger is dropped,
        // since handleFinger reports that finger.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        float x = 0.0f;
        float y = 0.0f;
        toFrame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), x, y);
        _pointers.motion(x, y, out);
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID) return;
    if (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT) return;
    PointerTouches::Button which =
        button.button == SDL_BUTTON_LEFT ? PointerTouches::Button::LEFT : PointerTouches::Button::RIGHT;
    float x = 0.0f;
    float y = 0.0f;
    // A press is passed on wherever it lies; a release also carries whether it happened inside the
    // window.
    bool inside = toFrame(static_cast<float>(button.x), static_cast<float>(button.y), x, y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        _pointers.press(which, x, y, out);
    } else {
        _pointers.release(which, x, y, inside, out);
    }
}

void DesktopWindow::handleFinger(const SDL_Event& event, std::vector<InputScript::Event>& out) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    float x = 0.0f;
    float y = 0.0f;
    // SDL gives finger positions as fractions of the window, so 0.5 in a window 800 wide becomes
    // point 400 before the usual conversion.
    toFrame(event.tfinger.x * static_cast<float>(width), event.tfinger.y * static_cast<float>(height), x, y);
    Kind kind = event.type == SDL_FINGERDOWN ? Kind::DOWN
                : event.type == SDL_FINGERUP ? Kind::UP
                                             : Kind::MOVE;
    _pointers.finger(kind, static_cast<int64_t>(event.tfinger.fingerId), x, y, out);
}

bool DesktopWindow::toFrame(float x, float y, float& frameX, float& frameY) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    // The letterbox is in surface pixels, which may be more than the window's points on a dense screen.
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    // A window 800 points wide with a surface of 1600 pixels gives 2, so point 100 becomes pixel
    // 200. A width of 0 falls back to 1 and avoids the division.
    float ratioX = surface && width > 0 ? static_cast<float>(surface->w) / static_cast<float>(width) : 1.0f;
    float ratioY = surface && height > 0 ? static_cast<float>(surface->h) / static_cast<float>(height) : 1.0f;
    _letterbox.toFrame(x * ratioX, y * ratioY, frameX, frameY);
    // The test is against the window, not the picture, so a point on the black bars counts as
    // inside.
    return x >= 0.0f && y >= 0.0f && x < static_cast<float>(width) && y < static_cast<float>(height);
}

void DesktopWindow::refit() {
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (!surface) return;
    _letterbox.fit(surface->w, surface->h);
    // The picture covers just its own area, so the next show has to blacken the rest of the new
    // surface.
    _paintBars = true;
    show();
}

void DesktopWindow::present(const std::vector<unsigned char>& rgba) {
    // A 640 x 960 frame needs exactly 2457600 bytes. A picture of another size is dropped and the
    // last one stays; the loops below index without checks and rely on this.
    if (!_frame || rgba.size() != static_cast<size_t>(_frameWidth) * _frameHeight * 4) return;
    Uint32 format = _frame->format->format;
    // Both formats keep red, green and blue in the bits where overBlack puts them, so its result
    // can be stored as it is.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        // The usual desktop format: straight alpha over black and the byte order in one pass.
        for (int y = 0; y < _frameHeight; ++y) {
            const unsigned char* in = rgba.data() + static_cast<size_t>(y) * _frameWidth * 4;
            // pitch counts bytes and may include padding after a row, so the row start is found on
            // a byte pointer before the cast to pixels.
            Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(_frame->pixels) + y * _frame->pitch);
            for (int x = 0; x < _frameWidth; ++x, in += 4) out[x] = overBlack(in);
        }
    } else {
        std::vector<unsigned char> opaque(rgba.size());
        for (size_t i = 0; i < rgba.size(); i += 4) {
            Uint32 pixel = overBlack(&rgba[i]);
            // Takes overBlack's 0xAARRGGBB apart again: 0xff102030 becomes the bytes 0x10, 0x20,
            // 0x30. SDL_ConvertPixels changes the format but does not blend, so the blend must be
            // done before it.
            opaque[i] = static_cast<unsigned char>(pixel >> 16);
            opaque[i + 1] = static_cast<unsigned char>(pixel >> 8);
            opaque[i + 2] = static_cast<unsigned char>(pixel);
            opaque[i + 3] = 255;
        }
        SDL_ConvertPixels(_frameWidth, _frameHeight, SDL_PIXELFORMAT_RGBA32, opaque.data(), _frameWidth * 4,
                          format, _frame->pixels, _frame->pitch);
    }
    show();
}

void DesktopWindow::show() {
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (!surface || !_frame) return;
    const Letterbox::Area& area = _letterbox.area();
    SDL_Rect target{area.x, area.y, area.width, area.height};
    // The fill covers the whole surface, the picture's area included, so it has to come before the
    // blit.
    if (_paintBars) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    _paintBars = false;
    bool sameSize = area.width == _frameWidth && area.height == _frameHeight;
    bool sameFormat = surface->format->format == _frame->format->format;
    // At equal size a plain copy will do. Otherwise the smooth stretch is tried, which needs equal
    // formats; if they differ or it fails, SDL_BlitScaled does the scaling and converts as well.
    if (sameSize) {
        SDL_BlitSurface(_frame, nullptr, surface, &target);
    } else if (!sameFormat || SDL_SoftStretchLinear(_frame, nullptr, surface, &target) != 0) {
        SDL_BlitScaled(_frame, nullptr, surface, &target);
    }
    SDL_UpdateWindowSurface(_window);
}

std::vector<unsigned char> DesktopWindow::readBack(int& width, int& height) const {
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    const Letterbox::Area& area = _letterbox.area();
    width = area.width;
    height = area.height;
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    // The sizes are already set at this point, so the empty vector is the sign of failure. An area
    // fitted to a larger, earlier surface would otherwise be read past the pixels.
    if (!surface || area.x + width > surface->w || area.y + height > surface->h) return {};
    const Uint8* origin = static_cast<const Uint8*>(surface->pixels) + area.y * surface->pitch +
                          area.x * surface->format->BytesPerPixel;
    SDL_ConvertPixels(width, height, surface->format->format, origin, surface->pitch, SDL_PIXELFORMAT_RGBA32,
                      rgba.data(), width * 4);
    // The window has no alpha of its own: what it shows is opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

bool DesktopWindow::writeShot(const std::string& path) const {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba = readBack(width, height);
    // A failed readBack gives false before a file is touched.
    return !rgba.empty() && engine::writePng(path, width, height, rgba.data());
}
