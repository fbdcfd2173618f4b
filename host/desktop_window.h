#pragma once

#include <memory>
#include <string>
#include <vector>

#include "input_script.h"
#include "letterbox.h"
#include "pointer_touches.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

// game-host's window on the desktop, through SDL2: a resizable window of the phone's shape that shows each
// presented frame letterboxed, and turns the mouse, a touch screen, the keys and the window's own events into
// the phone's input (touches in frame pixels, the back key, background and foreground).
class DesktopWindow {
public:
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // A window for frames of this size, scaled down when the desktop is smaller; null with the reason in
    // `error` when no window can be had.
    static std::unique_ptr<DesktopWindow> open(const std::string& title, int frameWidth, int frameHeight,
                                               std::string& error);

    // What happened since the last call, as input events in order.
    std::vector<InputScript::Event> poll();
    // The player closed the window.
    bool closed() const { return _closed; }

    // Shows a frame: 8-bit RGBA, straight alpha, the frame's size; transparent parts show black.
    void present(const std::vector<unsigned char>& rgba);
    // The frame's area of the window as it was presented, as RGBA of the area's size.
    std::vector<unsigned char> readBack(int& width, int& height) const;
    // readBack written as a PNG; false when it cannot be written.
    bool writeShot(const std::string& path) const;

private:
    DesktopWindow(SDL_Window* window, int frameWidth, int frameHeight);
    void handle(const SDL_Event& event, std::vector<InputScript::Event>& out);
    void handleWindowEvent(const SDL_Event& event, std::vector<InputScript::Event>& out);
    void handleMouse(const SDL_Event& event, std::vector<InputScript::Event>& out);
    void handleFinger(const SDL_Event& event, std::vector<InputScript::Event>& out);
    // A window point (SDL's coordinates) in frame pixels; whether it lies in the window.
    bool toFrame(float x, float y, float& frameX, float& frameY) const;
    // The window's surface after a change of size, and the frame's place in it.
    void refit();
    void show();

    SDL_Window* _window;
    SDL_Surface* _frame = nullptr;  // the last frame, in the window surface's format
    int _frameWidth;
    int _frameHeight;
    Letterbox _letterbox;
    PointerTouches _pointers;
    bool _closed = false;
    bool _paintBars = true;  // the black bars, painted again after a change of size
};
