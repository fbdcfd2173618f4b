#pragma once

#include <string>

#include "engine/base/ref.h"

class WndBase;

// The alpha of the grey layer under every window of the game so far.
constexpr int kWndGreyAlpha = 160;

// One row of a folder's window table: the window type, its layout file (empty: none), the alpha of its
// hidden grey layer, whether it renders its texts again at a language change, and how it is made. UIManager
// makes every window from its row, so the manager itself knows no window class.
struct WndSpec {
    int type;
    std::string layout;
    int greyAlpha;
    bool localize;
    WndBase* (*make)(const WndSpec& row);
};

// The maker of a row whose window is of class T; T's init(row) starts with its base's.
template <class T>
WndBase* MakeWnd(const WndSpec& row) {
    return engine::create<T>(row);
}
