#pragma once

#include <vector>

#include "ui/wnd_spec.h"

// The online folder's window table: the social window and the visited world's window.
const std::vector<WndSpec>& OnlineWindows();
