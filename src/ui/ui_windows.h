#pragma once

#include <vector>

#include "ui/wnd_spec.h"

// The window table of the ui folder: the common dialogs every module opens (confirm, input, wait).
const std::vector<WndSpec>& UiWindows();
