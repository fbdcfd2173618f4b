/*
 * Builds and refreshes the list of technology lines, sells their levels and runs the reset item
 * beneath them. OnUpdateContent is the centre: it walks the technology table, gets or creates a
 * row for each line to be listed, and has DrawLine paint it from the player record. The table
 * kKinds ties a technology type to its level field, level records and purchase, so drawing and
 * buying share one path. Rows are kept between refreshes and only ClearItems removes them. The
 * update method does the work left for a later frame: the scroll to new rows and the reset item's
 * figures.
 */
#include "panels/tech_part.h"

#include <algorithm>
#include <string>

#include "app/game_scene.h"
#include "app/reset_scene.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "data/scene_config.h"
#include "data/shop_config.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "online/client_manager.h"
#include "panels/panel_tools.h"
#include "panels/ui_remind_manager.h"
#include "ui/confirm_wnd.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"
#include "world/angle_manager.h"

using namespace panel_tools;

namespace {

// One level of a technology: its price and texts; found false when the level has no record.
struct sTechLevel {
    // Tells a missing record from a level that costs nothing, since cost is 0 in both.
    bool found = false;
    int64_t cost = 0;
    std::string title;
    std::string desc;
};

// Works for any record type that has cost, title and desc fields; a null record gives found false
// and cost 0.
template <class Info>
sTechLevel LevelOf(const Info* info) {
    return info ? sTechLevel{true, info->cost, info->title, info->desc} : sTechLevel{};
}

// The angle records name their fields differently and come from AngleManager, so LevelOf cannot
// read them.
sTechLevel AngelLevel(int level) {
    const sAngleInfo* info = AngleManager::GetInstance()->GetAngleInfo(level);
    return info ? sTechLevel{true, info->m_llCost, info->m_strTitle, info->m_strDesc} : sTechLevel{};
}

DataCenter* Tables() {
    return DataCenter::GetInstance();
}
SaveDataCenter* Saves() {
    return SaveDataCenter::GetInstance();
}

// Each technology type: the level it raises, whether that level starts at -1 (shown one higher), its level
// records and top level, and the purchase.
struct sTechKind {
    int type;
    // A pointer to member, so that one piece of code can read whichever level of the record
    // belongs to the type.
    int32_t sGlobalData::*level;
    int shownOffset;
    // Takes the level as stored in the record, not the shown one: with shownOffset 1, the level
    // shown as 1 is looked up as 0.
    sTechLevel (*at)(int level);
    int (*maxLevel)();
    void (*buy)();
};

// A type without a row here still gets a list line, but KindOf returns null for it: DrawLine then
// shows it as full with the line's first texts, and a click on its button buys nothing.
const sTechKind kKinds[] = {
    {TECH_AUTO_CLICK, &sGlobalData::m_nAutoClickLevel, 1,
     [](int l) { return LevelOf(Tables()->GetAutoClickInfo(l)); },
     [] { return Tables()->GetAutoClickMaxLevel(); }, [] { Saves()->AddAutoClickLevel(); }},
    {TECH_BOX, &sGlobalData::m_nBoxLevel, 0, [](int l) { return LevelOf(Tables()->GetBoxInfo(l)); },
     [] { return Tables()->GetBoxMaxLevel(); }, [] { Saves()->AddBoxLevel(); }},
    {TECH_CLICK_POWER, &sGlobalData::m_nClickPowerLevel, 0,
     [](int l) { return LevelOf(Tables()->GetClickPowerInfo(l)); },
     [] { return Tables()->GetClickPowerMaxLevel(); }, [] { Saves()->AddClickLevel(); }},
    {TECH_MAX_SCENE_COIN, &sGlobalData::m_nMaxSceneCoinLevel, 0,
     [](int l) { return LevelOf(Tables()->GetMaxSceneCoinInfo(l)); },
     [] { return Tables()->GetMaxSceneCoinMaxLevel(); }, [] { Saves()->AddMaxSceneCoinNumLevel(); }},
    {TECH_SCENE, &sGlobalData::m_nSceneLevel, 0, [](int l) { return LevelOf(Tables()->GetSceneInfo(l)); },
     [] { return Tables()->GetSceneMaxLevel(); }, [] { Saves()->AddSceneLevel(); }},
    {TECH_COLLECTOR, &sGlobalData::m_nCollectorLevel, 1,
     [](int l) { return LevelOf(Tables()->GetCollectorInfo(l)); },
     [] { return Tables()->GetCollectorMaxLevel(); }, [] { Saves()->AddCollectorLevel(); }},
    {TECH_ANGLE, &sGlobalData::m_nAngleLevel, 1, &AngelLevel,
     [] { return AngleManager::GetInstance()->GetAngleMaxLevel(); },
     [] { AngleManager::GetInstance()->UpgradeAngle(); }},
};

// Returns null for an unlisted type, so callers must check the result before using its function
// pointers.
const sTechKind* KindOf(int type) {
    for (const sTechKind& kind : kKinds) {
        if (kind.type == type) return &kind;
    }
    return nullptr;
}

const char* const kItemBgs[2] = {"UI/Common/bg4.png", "UI/Common/bg3.png"};
const float kListTopSpace = 185;
const float kScrollTime = 0.6f;
const int kNoUseTag = 1000;

}  // namespace

// Shows the upgrade and max buttons together, so DrawLine must choose between them after this
// call, not before it.
void TechPart::sTechItem::SetUnlockWidgetVisible() {
    for (engine::Node* node : {titleText, progressBg, static_cast<engine::Node*>(progressBar), descText,
                               upgradeBtn, maxBtn, clipPanel})
        SetVisible(node, true);
    SetVisible(lockingText, false);
}

// Hides the same nodes that SetUnlockWidgetVisible shows; keep the two lists equal, or a node
// stays in its old state when a line opens. The icon and background are in neither list and so
// remain visible on a locked line.
void TechPart::sTechItem::SetLockingWidgetVisible() {
    for (engine::Node* node : {titleText, progressBg, static_cast<engine::Node*>(progressBar), descText,
                               upgradeBtn, maxBtn, clipPanel})
        SetVisible(node, false);
    SetVisible(lockingText, true);
}

TechPart* TechPart::create(engine::Node* root) {
    return engine::create<TechPart>(root);
}

// Fails only on a null root. The widgets looked up here are checked again where they are used, so
// a layout that lacks one still gets through.
bool TechPart::init(engine::Node* root) {
    if (!root) return false;
    m_pRoot = root;
    m_pListView = WndBase::FindWidget<engine::ui::ListView>(root, "ListView");
    SetUpRowList(m_pListView, WndBase::FindWidget(root, "ItemTemplate"), kListTopSpace);
    if (m_pListView) {
        m_pListView->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType type) {
            if (type == engine::ui::ScrollView::EventType::CONTAINER_MOVED) OnScrollEvent();
        });
    }
    m_pUpShadow = WndBase::FindWidget(root, "upShadow");
    m_pDownShadow = WndBase::FindWidget(root, "downShadow");
    m_pResetTemplate = WndBase::FindWidget(root, "resetPart");
    for (engine::Node* hidden : {m_pUpShadow, m_pDownShadow, m_pResetTemplate}) SetVisible(hidden, false);
    root->setVisible(false);
    return true;
}

// The list is built on the first show unless a message has already built it. Building comes before
// the callback is added, so OnRemind has rows to search. The callback captures this and is taken
// off again in OnHide.
void TechPart::OnShow() {
    BasePart::OnShow();
    if (!m_bListBuilt) OnUpdateContent();
    UIRemindManager::GetInstance()->AddCallBack(
        this, [this](int type, int subType, bool on) { OnRemind(type, subType, on); });
}

void TechPart::OnHide() {
    BasePart::OnHide();
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

// A reset must drop the rows first, because OnUpdateContent adds and repaints rows but never
// removes one for a line that has closed again. The other two messages keep the rows.
void TechPart::OnMsg(std::string name, int, int) {
    if (name == "reset") {
        ClearItems();
        OnUpdateContent();
    } else if (name == "upgradeSceneSuc") {
        if (m_pListView) m_pListView->scrollToBottom(kScrollTime, true);
        OnUpdateContent();
    } else if (name == "UpdateLocalizeWidget") {
        OnUpdateContent();
    }
}

void TechPart::ClearItems() {
    if (m_pListView) m_pListView->removeAllItems();
    m_vecItems.clear();
    // The reset item was in the list too, so its node pointers must be forgotten along with the
    // rows.
    m_sResetItem.Reset();
}

// Returns the existing row or creates it by cloning the list's item model; null when there is no
// list or no model. The pointer points into m_vecItems, so it is good only until the next row is
// added or the rows are cleared.
TechPart::sTechItem* TechPart::GetTechItemByIndex(int index) {
    for (sTechItem& item : m_vecItems) {
        if (item.index == index) return &item;
    }
    auto* model = m_pListView ? m_pListView->getItemModel() : nullptr;
    engine::ui::Widget* clone = model ? model->clone() : nullptr;
    if (!clone) return nullptr;
    clone->setVisible(true);
    // Lines stay above the reset item.
    ssize_t at = static_cast<ssize_t>(m_vecItems.size());
    m_pListView->insertCustomItem(clone, at);
    sTechItem item;
    item.index = index;
    item.item = clone;
    item.bg = WndBase::FindWidget(clone, "Bg");
    item.iconNode = WndBase::FindWidget(clone, "ItemIconNode");
    item.titleText = WndBase::FindWidget(clone, "TitleText");
    item.progressBg = WndBase::FindWidget(clone, "ProgressBg");
    item.progressBar = WndBase::FindWidget<engine::ui::LoadingBar>(clone, "ProgressBar");
    item.clipTemp = WndBase::FindWidget(clone, "ClipTemp");
    item.clipPanel = WndBase::FindWidget(clone, "ClipPanel");
    item.descText = WndBase::FindWidget(clone, "DescText");
    item.upgradeBtn = WndBase::FindWidget(clone, "UpgradeBtn");
    item.moneyText = WndBase::FindWidget(item.upgradeBtn, "MoneyText");
    item.upgradeText = WndBase::FindWidget(item.upgradeBtn, "UpgradeText");
    item.moneyIcon = WndBase::FindWidget(item.upgradeBtn, "MoneyIcon");
    item.maxBtn = WndBase::FindWidget(clone, "MaxBtn");
    item.maxText = WndBase::FindWidget(item.maxBtn, "MaxText");
    item.lockingText = WndBase::FindWidget(clone, "LockingText");
    item.remindMark = WndBase::FindWidget(clone, "remindMark");
    // The clip mark in the row is only a template for DrawClips, and the red dot stays off until
    // OnRemind turns it on.
    SetVisible(item.clipTemp, false);
    SetVisible(item.remindMark, false);
    OnClick(item.upgradeBtn, [this](engine::Ref* sender) { OnItemUpgradeBtnClick(sender); });
    LocalizeManager::GetInstance()->UpdateAllFont(clone);
    m_vecItems.push_back(item);
    return &m_vecItems.back();
}

// Finds a row through the type of its table line. The range check covers a row whose index lies
// outside the present table; a type with no row gives null.
TechPart::sTechItem* TechPart::GetTechItemByType(int type) {
    const std::vector<sTechInfo>& lines = Tables()->GetAllTechInfo();
    for (sTechItem& item : m_vecItems) {
        if (item.index >= 0 && item.index < static_cast<int>(lines.size()) && lines[item.index].type == type)
            return &item;
    }
    return nullptr;
}

void TechPart::OnUpdateContent() {
    m_bListBuilt = true;
    const std::vector<sTechInfo>& lines = Tables()->GetAllTechInfo();
    size_t before = m_vecItems.size();
    bool closedSeen = false;
    int listed = 0;
    // Lists lines up to, but not including, the second closed one. For open, open, closed, closed
    // the first three are listed; for open, closed, open, closed it is again the first three, as
    // an open line after the closed one still counts.
    for (size_t i = 0; i < lines.size(); ++i) {
        bool open = Saves()->IsTechUnSeal(lines[i].type);
        if (!open && closedSeen) break;
        closedSeen = closedSeen || !open;
        sTechItem* item = GetTechItemByIndex(static_cast<int>(i));
        if (!item) break;
        DrawLine(*item, lines[i].type, listed++);
    }
    // Set when rows were added, the first build included; a plain repaint leaves the player's
    // scroll position alone.
    if (m_vecItems.size() > before) m_bScrollNextFrame = true;
    const sGlobalData* record = Saves()->GetGlobalData();
    if (record && record->m_nSceneLevel >= kResetSceneLevel) AddResetItem();
}

void TechPart::DrawLine(sTechItem& item, int type, int listed) {
    const sTechInfo& line = Tables()->GetAllTechInfo()[item.index];
    const sTechKind* kind = KindOf(type);
    const sGlobalData* record = Saves()->GetGlobalData();
    if (auto* bg = dynamic_cast<engine::ui::ImageView*>(item.bg)) bg->loadTexture(kItemBgs[listed % 2]);
    int level = kind && record ? record->*kind->level : 0;
    // c is the level as shown and m the top level on the same scale. For a type with offset 1, a
    // stored level of -1 and a top level of 9 give c = 0 and m = 10. With no kind both are 0,
    // which reads as fully upgraded.
    int c = kind ? level + kind->shownOffset : 0;
    int m = kind ? kind->maxLevel() + kind->shownOffset : 0;
    if (item.iconNode) {
        item.iconNode->removeAllChildren();
        // A level past the icon list shows no icon.
        if (c >= 0 && c < static_cast<int>(line.iconRes.size())) {
            if (engine::Node* icon = ParticleManager::GetInstance()->CreateParticle(line.iconRes[c])) {
                icon->setAnchorPoint(engine::Vec2(0.5f, 0));
                item.iconNode->addChild(icon);
            }
        }
    }
    // A locked line has its background and icon by now and needs only the locking text; price,
    // progress and clips are left untouched.
    if (!Saves()->IsTechUnSeal(type)) {
        item.SetLockingWidgetVisible();
        SetLocalizedText(item.lockingText, line.lockingDesc);
        return;
    }
    item.SetUnlockWidgetVisible();
    sTechLevel current = kind ? kind->at(level) : sTechLevel{};
    // At shown level 0 nothing has been bought yet, so the texts come from the line itself rather
    // than from a level record.
    SetLocalizedText(item.titleText, c == 0 ? line.firstTitle : current.title);
    SetLocalizedText(item.descText, c == 0 ? line.firstDesc : current.desc);
    bool upgradable = c < m;
    SetVisible(item.upgradeBtn, upgradable);
    SetVisible(item.maxBtn, !upgradable);
    if (upgradable) {
        SetLocalizedText(item.upgradeText, "UpgradeTechText");
        // The price is that of the next stored level, the same record the click handler charges:
        // from stored level -1 it is the cost of record 0.
        SetText(item.moneyText, GetMoneyString(kind->at(level + 1).cost));
    } else {
        SetLocalizedText(item.maxText, "MaxTechLevel");
    }
    // A top level of 0 or below shows the line full.
    float share = m > 0 ? static_cast<float>(c) / static_cast<float>(m) : 1.0f;
    if (item.progressBar) item.progressBar->setPercent(share * 100.0f);
    DrawClips(item, line.clip, c, m);
}

// Places a mark on the progress bar for each level in clip and lights those reached. Marks are
// created when first needed and reused on later repaints.
void TechPart::DrawClips(sTechItem& item, const std::vector<int>& clip, int c, int m) {
    if (!item.clipPanel) return;
    auto* model = dynamic_cast<engine::ui::Widget*>(item.clipTemp);
    float width = item.clipPanel->getContentSize().width;
    for (size_t k = 0; k < clip.size(); ++k) {
        if (k >= item.clips.size()) {
            engine::ui::Widget* mark = model ? model->clone() : nullptr;
            if (!mark) return;
            mark->setVisible(true);
            mark->setPositionY(0);
            item.clipPanel->addChild(mark);
            item.clips.push_back(mark);
            // Pushed even when the mark has no Light widget, so that clips and clipLights keep the
            // same indices.
            item.clipLights.push_back(WndBase::FindWidget(mark, "Light"));
        }
        // With a width of 300, a top level of 10 and a clip at 5, the mark stands at x = 150 and
        // lights once c is 5 or more.
        float at = m > 0 ? static_cast<float>(clip[k]) / static_cast<float>(m) : 1.0f;
        float reached = m > 0 ? static_cast<float>(c) / static_cast<float>(m) : 1.0f;
        item.clips[k]->setPositionX(width * at);
        SetVisible(item.clipLights[k], reached >= at);
    }
}

// Replaces the reset item with a fresh clone at the end of the list. It runs on each content
// update from kResetSceneLevel on.
void TechPart::AddResetItem() {
    // The old reset item goes by its own index in the list, never as "the last item".
    if (m_sResetItem.item && m_pListView) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(m_sResetItem.item);
        ssize_t index = widget ? m_pListView->getIndex(widget) : -1;
        if (index >= 0) m_pListView->removeItem(index);
    }
    m_sResetItem.Reset();
    auto* model = dynamic_cast<engine::ui::Widget*>(m_pResetTemplate);
    engine::ui::Widget* clone = model && m_pListView ? model->clone() : nullptr;
    if (!clone) return;
    clone->setVisible(true);
    m_pListView->pushBackCustomItem(clone);
    m_sResetItem.item = clone;
    m_sResetItem.desc = WndBase::FindWidget(clone, "desc");
    m_sResetItem.dspNum = WndBase::FindWidget(clone, "dspNum");
    m_sResetItem.pointNum = WndBase::FindWidget(clone, "pointNum");
    m_sResetItem.btnReset = WndBase::FindWidget(clone, "btnReset");
    m_sResetItem.title = WndBase::FindWidget(clone, "title");
    m_sResetItem.needGold = WndBase::FindWidget(clone, "needGold");
    // -1 differs from a real figure of 0, so the next update fills in all three texts of the new
    // clone even when they start at zero.
    m_sResetItem.shownRunMoney = -1;
    m_sResetItem.shownPercent = -1;
    m_sResetItem.shownPoints = -1;
    OnClick(m_sResetItem.btnReset, [this](engine::Ref* sender) { OnResetBtnClick(sender); });
    LocalizeManager::GetInstance()->UpdateAllFont(clone);
    if (auto* title = dynamic_cast<engine::ui::ImageView*>(m_sResetItem.title))
        title->loadTexture(Localized("ResetTitleImg"));
}

void TechPart::update(float) {
    // The flag is cleared before use, so one refresh causes one scroll at most. This happens even
    // while the tab is hidden, and a list that fits its view is not scrolled.
    if (m_bScrollNextFrame) {
        m_bScrollNextFrame = false;
        if (m_pListView && m_pListView->getInnerContainerSize().height > m_pListView->getContentSize().height)
            m_pListView->scrollToBottom(kScrollTime, true);
    }
    if (!m_pRoot->isVisible() || !m_sResetItem.item) return;
    const sGlobalData* record = Saves()->GetGlobalData();
    if (!record) return;
    // Capped for display only: with 200B earned the text reads as 150B out of 150B. The lookup of
    // the reset prize below uses the full earnings.
    int64_t run = std::min(record->m_llRunMoneyEarned, kResetMoney);
    if (run != m_sResetItem.shownRunMoney) {
        m_sResetItem.shownRunMoney = run;
        // The 150B in the text is written out by hand and must change together with kResetMoney.
        SetText(m_sResetItem.needGold, GetMoneyString(run) + "/150B");
    }
    const sResetConfig* reset = Tables()->GetResetConfig(record->m_llRunMoneyEarned);
    if (!reset) return;
    // The cast drops the fraction, so 0.256 shows as 25. As with the other figures, the text is
    // rebuilt only when this number changes, not on every frame.
    int percent = static_cast<int>(reset->addMoneyPer * 100);
    if (percent != m_sResetItem.shownPercent) {
        m_sResetItem.shownPercent = percent;
        SetText(m_sResetItem.dspNum, LocalizedFormat("misc_DpsPerDesc", {LocalizedArg::Int(percent)}));
    }
    if (reset->prizePoint != m_sResetItem.shownPoints) {
        m_sResetItem.shownPoints = reset->prizePoint;
        SetText(m_sResetItem.pointNum,
                LocalizedFormat("misc_PointDesc", {LocalizedArg::Int(reset->prizePoint)}));
    }
}

void TechPart::OnItemUpgradeBtnClick(engine::Ref* sender) {
    auto found = std::find_if(m_vecItems.begin(), m_vecItems.end(),
                              [sender](const sTechItem& item) { return item.upgradeBtn == sender; });
    if (found == m_vecItems.end()) return;
    // The type is read now because OnUpdateContent below may add rows, which can move m_vecItems
    // and leave found invalid.
    int type = Tables()->GetAllTechInfo()[found->index].type;
    const sTechKind* kind = KindOf(type);
    sGlobalData* record = Saves()->GetGlobalData(false);
    if (!kind || !record) return;
    int level = record->*kind->level;
    sTechLevel next = kind->at(level + 1);
    // Both sides are stored levels, without shownOffset. The second test also stops a purchase
    // when the next level has no record, whose cost of 0 would otherwise pass the money check.
    if (level >= kind->maxLevel() || !next.found) return;
    if (record->m_llMoney < next.cost) {
        RestartNamedAction(found->upgradeBtn, "btnNoUse", kNoUseTag);
        return;
    }
    // Paid straight from the money: no run earnings change and no money event.
    record->m_llMoney -= next.cost;
    Saves()->SaveGlobalData(record, true);
    kind->buy();
    OnUpdateContent();
    // Other types change only this tab's content; a new scene level also has to refresh the
    // function and formation windows and move the game view.
    if (type != TECH_SCENE) return;
    UIManager::GetInstance()->OnMsgByType(WND_FUNC, "UpdateGridContent", 0, 0);
    GameScene::SetShowLeftRightSide(true);
    ClientManager::GetInstance()->GoToMyGame();
    UIManager::GetInstance()->OnMsgByType(WND_FORMATION, "OnUpdateContent", 0, 0);
}

void TechPart::OnResetBtnClick(engine::Ref*) {
    const sGlobalData* record = Saves()->GetGlobalData();
    // The button can be pressed before the goal is met, so the uncapped earnings are checked here;
    // exactly 150B is enough. Below that, the button only plays its refusal action.
    if (!record || record->m_llRunMoneyEarned < kResetMoney) {
        RunNamedAction(m_sResetItem.btnReset, "btnNoUse");
        return;
    }
    // Nothing is reset on the click itself: the reset runs from the tips window's callback, and
    // only on a yes.
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES_NO, "Tips_ResetTips", [](bool yes) {
        if (yes) ResetScene::Reset();
    });
}

void TechPart::OnScrollEvent() {
    ShowScrollShadows(m_pListView, m_pUpShadow, m_pDownShadow);
}

// The sub-type is a technology type, not a row index. A reminder for a line that has no row is
// dropped.
void TechPart::OnRemind(int type, int subType, bool on) {
    if (type != REMIND_TECH_PART) return;
    if (sTechItem* item = GetTechItemByType(subType)) SetRemindMark(item->remindMark, on);
}
