// The desktop window's present: one RGBA frame shown in game-host's window, at the frame's own size
// (720 x 1280) and scaled down to fit the desktop (1350 x 2400, letterboxed and filtered). Needs a display:
// run it under xvfb-run -a -s '-screen 0 1920x1440x24'.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop_window.h"

namespace {

// A frame with something in every pixel: present cost does not depend on what is drawn.
std::vector<unsigned char> testFrame(int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        size_t pixel = i / 4;
        rgba[i] = static_cast<unsigned char>(pixel % 251);
        rgba[i + 1] = static_cast<unsigned char>(pixel / width % 241);
        rgba[i + 2] = 128;
        rgba[i + 3] = static_cast<unsigned char>(pixel % 7 == 0 ? 200 : 255);
    }
    return rgba;
}

// state.range(0): the frame's height (1280 fits a 1280-high desktop, 2400 is scaled down to fit).
void BM_WindowPresent(benchmark::State& state) {
    int height = static_cast<int>(state.range(0));
    int width = height * 9 / 16;
    std::string error;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::open("game-host", width, height, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<unsigned char> frame = testFrame(width, height);
    for (auto _ : state) {
        window->present(frame);
        window->poll();
    }
    int shownWidth = 0;
    int shownHeight = 0;
    window->readBack(shownWidth, shownHeight);
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " shown at " +
                   std::to_string(shownWidth) + "x" + std::to_string(shownHeight));
}
BENCHMARK(BM_WindowPresent)->Arg(1280)->Arg(2400)->Unit(benchmark::kMillisecond);

}  // namespace
