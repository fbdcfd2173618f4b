#pragma once

#include <functional>
#include <vector>

#include "ui/wnd_spec.h"

namespace engine {
class Node;
}

// The boss folder's window table: the fight window and the result window.
const std::vector<WndSpec>& BossWindows();

// Runs action when a touch on the widget ends, with the button sound; nothing for a node that is no widget.
void OnBossTap(engine::Node* widget, std::function<void()> action);

// The effect action of the id restarted on the node (its running actions stopped first).
void RunBossAction(engine::Node* node, const char* id);
