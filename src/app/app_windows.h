#pragma once

#include <vector>

#include "ui/wnd_spec.h"

// The window table of the app folder: the logo and the story windows of the first scenes.
const std::vector<WndSpec>& AppWindows();
