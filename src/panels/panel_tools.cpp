/*
 * Shared helpers for panels, built on the engine's widgets, the effect library and the string
 * table. Most accept a missing node and do nothing, so callers can pass on lookup results
 * unchecked. The click, action and text helpers are layered: OnClick wraps OnTouchEnded, and the
 * red marks and restarts go through RunNamedAction.
 */
#include "panels/panel_tools.h"

#include <algorithm>

#include "app/game_scene.h"
#include "common/sound_manager.h"
#include "data/data_center.h"
#include "data/tower_config.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "ui/localize_manager.h"
#include "world/tower_base.h"

namespace panel_tools {

namespace {

// Marks the pulse started by SetRemindMarkKept, so that a later call can tell it is still running.
const int kRemindTag = 1;

}  // namespace

void OnTouchEnded(engine::Node* widget, std::function<void(engine::Ref*)> action) {
    auto* target = dynamic_cast<engine::ui::Widget*>(widget);
    if (!target) return;
    target->addTouchEventListener([action](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        // Only a touch that ends on the widget counts; began, moved and cancelled events are
        // ignored.
        if (type == engine::ui::Widget::TouchEventType::ENDED) action(sender);
    });
}

void OnClick(engine::Node* widget, std::function<void(engine::Ref*)> action) {
    OnTouchEnded(widget, [action](engine::Ref* sender) {
        SoundManager::GetInstance()->PlayEffect("click");
        action(sender);
    });
}

void RunNamedAction(engine::Node* node, const std::string& id, int tag) {
    if (!node) return;
    engine::Action* action = ParticleManager::GetInstance()->GeneralAction(id, nullptr);
    // An id that yields no action leaves the node as it is.
    if (!action) return;
    if (tag != -1) action->setTag(tag);
    node->runAction(action);
}

void RestartNamedAction(engine::Node* node, const std::string& id, int tag) {
    if (!node) return;
    // Without a tag every action on the node stops, unrelated ones included. Pass a tag when other
    // animations on the node must go on.
    if (tag == -1) {
        node->stopAllActions();
    } else {
        node->stopAllActionsByTag(tag);
    }
    RunNamedAction(node, id, tag);
}

void SetRemindMark(engine::Node* mark, bool on) {
    if (!mark) return;
    mark->stopAllActions();
    mark->setVisible(on);
    if (on) RunNamedAction(mark, "ui_Remind");
}

void SetRemindMarkKept(engine::Node* mark, bool on) {
    if (!mark) return;
    // Restarting on each refresh would keep throwing the pulse back to its beginning. A pulse
    // begun by SetRemindMark has no tag, so it is restarted once here.
    if (on && mark->isVisible() && mark->getActionByTag(kRemindTag)) return;
    mark->stopAllActions();
    mark->setVisible(on);
    if (on) RunNamedAction(mark, "ui_Remind", kRemindTag);
}

void SetText(engine::Node* text, const std::string& value) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(text)) label->setString(value);
}

std::string Localized(const std::string& key) {
    return DataCenter::GetInstance()->GetStringResInfo(key);
}

std::string LocalizedFormat(const std::string& key, const std::vector<LocalizedArg>& args) {
    return FormatLocalizedText(Localized(key), args);
}

void SetLocalizedText(engine::Node* text, const std::string& key) {
    auto* label = dynamic_cast<engine::ui::Text*>(text);
    if (!label) return;
    std::string kept = key;
    LocalizeManager::GetInstance()->SetStringWithLocalize(label, kept);
}

void AddTowerPreview(engine::Node* holder, const sTowerViewInfo* view, const std::string& baseRes) {
    if (!holder) return;
    engine::Node* base = baseRes.empty() ? nullptr : ParticleManager::GetInstance()->CreateParticle(baseRes);
    engine::Node* preview = view ? TowerBase::CreatePreview(view->id) : nullptr;
    if (preview) preview->setPosition(view->baseOffset);
    // Children are drawn in the order they are added, so whichever comes first lies underneath.
    bool baseFirst = view && view->beforeBase;
    for (engine::Node* node :
         baseFirst ? std::vector<engine::Node*>{base, preview} : std::vector<engine::Node*>{preview, base}) {
        if (node) holder->addChild(node);
    }
}

void SetUpRowList(engine::ui::ListView* list, engine::Node* model, float spaceAround) {
    auto* row = dynamic_cast<engine::ui::Widget*>(model);
    SetVisible(row, false);
    if (!list) return;
    list->setItemModel(row);
    list->setScrollBarEnabled(false);
    engine::Size size = list->getContentSize();
    // A visible height of 1136 with 300 around it gives a list 836 high; the width is kept.
    size.height = engine::Director::getInstance()->getVisibleSize().height - spaceAround;
    list->setContentSize(size);
}

void ShowScrollShadows(engine::ui::ScrollView* list, engine::Node* upShadow, engine::Node* downShadow,
                       float margin) {
    if (!list) return;
    SetVisible(upShadow, true);
    SetVisible(downShadow, true);
    // The inner container's y runs from `top`, scrolled to the start, up to 0 at the end. For a
    // list 600 high with 1000 of content, `top` is -400: with a margin of 20 the upper shadow goes
    // below -380 and the lower one above -20. Content that just fits hides both.
    const float top = list->getContentSize().height - list->getInnerContainerSize().height;
    const float y = list->getInnerContainerPosition().y;
    if (y > -margin) SetVisible(downShadow, false);
    if (y < top + margin) SetVisible(upShadow, false);
}

float GlideToward(float x, float target, float dt) {
    const float d = target - x;
    // From 0 towards 300 with dt 0.02 the step is (200 + 10) * 5 * 0.02 = 21. The added 10 keeps
    // the last stretch from slowing to nothing, and min stops the step at the target; the branch
    // below mirrors this for leftward moves.
    if (d > 0) return std::min(x + dt * (std::min(d, 200.0f) + 10) * 5, target);
    if (d < 0) return std::max(x + dt * (std::max(d, -200.0f) - 10) * 5, target);
    return x;
}

void SetVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void PauseFieldTowers(bool pause) {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    for (const auto& entry : scene->GetAllTower()) {
        // The unchecked cast relies on every entry of the scene's tower map being a TowerBase.
        auto* tower = static_cast<TowerBase*>(entry.second);
        if (pause) {
            tower->Pause();
        } else {
            tower->Resmue();
            tower->RestInitAttack();
        }
    }
}

}  // namespace panel_tools
