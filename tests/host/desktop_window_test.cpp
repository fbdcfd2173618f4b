// The window's glue to SDL, on SDL's dummy video driver (no display needed): its size on a small desktop,
// the events it turns into the phone's input, and the picture it shows.

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop_window.h"

namespace {

using Kind = InputScript::Kind;

// Each test opens a real window, pushes SDL events by hand and reads what poll makes of them.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the window is opened, since SDL picks its video driver when video
        // starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        // The dummy desktop is 1024x768: a 720x1280 frame is scaled down to 396x704.
        _window = DesktopWindow::open("game-host", 720, 1280, error);
        ASSERT_NE(_window, nullptr) << error;
    }
    void TearDown() override { _window.reset(); }

    // SDL_PushEvent copies the event into its queue, so a local one will do; it returns 1 only
    // when the event was really queued, not filtered out.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        return event;
    }

    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    std::unique_ptr<DesktopWindow> _window;
};

TEST_F(DesktopWindowTest, TheBackKeysAreTheBackKeyOnce) {
    // Empties the queue of whatever opening the window put there, so that the counts below cover
    // only the pushed events.
    _window->poll();
    Push(Key(SDLK_ESCAPE));
    Push(Key(SDLK_ESCAPE, 1));  // held down: the repeats are not presses
    Push(Key(SDLK_BACKSPACE));
    Push(Key(SDLK_a));
    std::vector<InputScript::Event> events = _window->poll();
    ASSERT_EQ(events.size(), 2u);
    for (const InputScript::Event& event : events) EXPECT_EQ(event.kind, Kind::BACK);
}

TEST_F(DesktopWindowTest, TheMouseTouchesThePictureWhereItIsShown) {
    int width = 0;
    int height = 0;
    _window->readBack(width, height);
    ASSERT_EQ(width, 396);
    ASSERT_EQ(height, 704);
    _window->poll();
    // The window shows the frame at 396/720 = 0.55 of its size, and poll converts back: 198 / 0.55
    // = 360 and 352 / 0.55 = 640. The release at (99, 176) likewise becomes (180, 320).
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 198, 352));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 99, 176));
    std::vector<InputScript::Event> events = _window->poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::DOWN);
    EXPECT_NEAR(events[0].x, 360, 1);
    EXPECT_NEAR(events[0].y, 640, 1);
    EXPECT_EQ(events[1].kind, Kind::UP);
    EXPECT_NEAR(events[1].x, 180, 1);
    EXPECT_NEAR(events[1].y, 320, 1);
}

TEST_F(DesktopWindowTest, LeavingTheWindowSendsTheGameAwayAndClosingEndsIt) {
    _window->poll();
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    std::vector<InputScript::Event> events = _window->poll();
    std::vector<Kind> kinds;
    for (const InputScript::Event& event : events) kinds.push_back(event.kind);
    // Losing focus with the button down gives two events, the cancel before the background.
    // Minimizing later gives only the background, because no finger is held any more.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::DOWN, Kind::CANCEL, Kind::BACKGROUND, Kind::FOREGROUND,
                                        Kind::BACKGROUND, Kind::FOREGROUND}))
        << "a finger held when the window is left is cancelled";
    EXPECT_FALSE(_window->closed());
    Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    // The close request takes effect when poll reads it, not when it is pushed.
    _window->poll();
    EXPECT_TRUE(_window->closed());
}

TEST_F(DesktopWindowTest, ThePictureShowsOverBlackAndReadsBack) {
    std::vector<unsigned char> frame(720 * 1280 * 4);
    for (size_t i = 0; i < frame.size(); i += 4) {
        // i / 4 is the pixel's number and the remainder by 720 its column, so columns 0 to 359 are
        // opaque.
        bool left = (i / 4) % 720 < 360;
        frame[i] = 200;
        frame[i + 1] = 100;
        frame[i + 2] = 50;
        frame[i + 3] = left ? 255 : 128;  // the right half half transparent
    }
    _window->present(frame);
    int width = 0;
    int height = 0;
    std::vector<unsigned char> shown = _window->readBack(width, height);
    ASSERT_EQ(shown.size(), static_cast<size_t>(width) * height * 4);
    // Both samples lie on the middle row, 10 columns in from either side, well away from the seam
    // at column 198 where scaling may mix the halves.
    const unsigned char* left = &shown[(static_cast<size_t>(height / 2) * width + 10) * 4];
    const unsigned char* right = &shown[(static_cast<size_t>(height / 2) * width + width - 10) * 4];
    EXPECT_EQ(std::vector<int>(left, left + 4), (std::vector<int>{200, 100, 50, 255}));
    // Alpha 128 over black keeps 128/255, about half: 200 becomes 100, 100 becomes 50 and 50
    // becomes 25. The shown pixel itself is opaque.
    EXPECT_NEAR(right[0], 100, 1);
    EXPECT_NEAR(right[1], 50, 1);
    EXPECT_NEAR(right[2], 25, 1);
    EXPECT_EQ(right[3], 255);
}

}  // namespace
