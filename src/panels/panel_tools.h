#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/localized_format.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class ListView;
class ScrollView;
}  // namespace ui
}  // namespace engine
struct sTowerViewInfo;

// Small steps the game's panels and windows share: binding the end of a tap, running named actions, red-dot
// marks and setting texts through the string table. Each step does nothing on a null widget, so a layout
// that lacks a widget only loses that widget's feature.
namespace panel_tools {

// Calls the action with the sender when a touch ends on the widget (nothing for a non-widget).
void OnTouchEnded(engine::Node* widget, std::function<void(engine::Ref*)> action);
// The same after the "click" sound.
void OnClick(engine::Node* widget, std::function<void(engine::Ref*)> action);
// Runs the named action of the effect library on the node, with the tag when it is not -1.
void RunNamedAction(engine::Node* node, const std::string& id, int tag = -1);
// Stops the node's actions and runs the named action (a refusal's "btnNoUse", a shake).
void RestartNamedAction(engine::Node* node, const std::string& id, int tag = -1);
// A red dot: on stops its actions, shows it and runs "ui_Remind"; off stops and hides it.
void SetRemindMark(engine::Node* mark, bool on);
// The same for marks refreshed on every pass: an already pulsing mark (tag 1) is left as it is.
void SetRemindMarkKept(engine::Node* mark, bool on);
// Sets a text widget's string (nothing for a null or non-text node).
void SetText(engine::Node* text, const std::string& value);
// The string-table text of a key in the current language.
std::string Localized(const std::string& key);
// The string-table format of a key filled with the values.
std::string LocalizedFormat(const std::string& key, const std::vector<LocalizedArg>& args);
// A text widget set to the key's text now and again at every language change.
void SetLocalizedText(engine::Node* text, const std::string& key);
// Adds a base picture (the effect of the base's "res") and the tower view's preview to the holder: the base
// first when the view is drawn before its base, the preview at the view's base offset. A null view adds the
// base picture only.
void AddTowerPreview(engine::Node* holder, const sTowerViewInfo* view, const std::string& baseRes);
// A list of rows cloned from the model (hidden itself), without a scroll bar, as high as the visible height
// less the space above and below it.
void SetUpRowList(engine::ui::ListView* list, engine::Node* model, float spaceAround);
// Both shadows over a list, less the one whose edge the list has reached (within the margin).
void ShowScrollShadows(engine::ui::ScrollView* list, engine::Node* upShadow, engine::Node* downShadow,
                       float margin = 20);
// One frame of a list's glide towards a centring target: (the distance, capped at 200, + 10) x 5 points a
// second, ending exactly on the target.
float GlideToward(float x, float target, float dt);
// Sets visibility of a possibly missing node.
void SetVisible(engine::Node* node, bool visible);

// Pauses every tower of the battle scene, or lets them fire again from the start of their cycle.
void PauseFieldTowers(bool pause);

}  // namespace panel_tools
