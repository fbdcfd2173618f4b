#pragma once

#include <vector>

#include "ui/wnd_spec.h"

// The gameplay panels' windows: the HUD, the function window and the prize card.
const std::vector<WndSpec>& PanelWindows();
