/*
 * Shows the towers that can be built on the selected base as a row of cards, one of them current.
 * OnUpdateContent clones a card per tower type into both the list view and m_vecItems, which must
 * stay in step, since m_nCurIndex is an index into m_vecItems. The arrows change that index and
 * set a target that update glides to. A build click checks the cost or the remaining count, writes
 * the tower to the save data and hands over to BuildPart, which then opens the panel that fits; it
 * may also unlock a further tower and announce it a moment later.
 */
#include "panels/build_tower_part.h"

#include <algorithm>
#include <string>

#include "app/game_scene.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "data/tower_config.h"
#include "engine/app/director.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/list_view.h"
#include "online/analytics_manager.h"
#include "panels/build_part.h"
#include "panels/panel_tools.h"
#include "panels/prize_tips_wnd.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"
#include "world/base.h"
#include "world/tower_base.h"

using namespace panel_tools;

namespace {

// Marks the pulse actions of the arrows and their tips, so they can be recognised as running and
// stopped without touching other actions.
const int kArrowTag = 1;
const float kPreviewScale = 1.4f;
const float kCardDelay = 0.4f;
// The destructor unschedules with this same key, so both places have to use it.
const char* const kCardKey = "BuildTowerPart.DelayShowUnlockWnd";

}  // namespace

// Unlocking does not bring back the "new" tag or the count; AddItem decides on those afterwards.
// The tower preview is left alone in both states.
void BuildTowerPart::sItemTemplate::SetLockingStateVisible(bool locked) {
    SetVisible(lockingDesc, locked);
    for (engine::Node* node : {descText, titleText, moneyIcon, moneyText, buildBtn})
        SetVisible(node, !locked);
    if (locked) {
        SetVisible(newTag, false);
        SetVisible(numText, false);
    }
}

BuildTowerPart* BuildTowerPart::create(engine::Node* root, BuildPart* owner) {
    return engine::create<BuildTowerPart>(root, owner);
}

BuildTowerPart::~BuildTowerPart() {
    // The scheduled callback holds this object's pointer and must not run after it is gone.
    engine::Director::getInstance()->getScheduler()->unschedule(kCardKey, this);
}

bool BuildTowerPart::init(engine::Node* root, BuildPart* owner) {
    if (!root) return false;
    m_pRoot = root;
    m_pBuildPart = owner;
    m_pLeftBtn = WndBase::FindWidget(root, "LeftBtn");
    m_pLeftRange = WndBase::FindWidget(root, "LeftBtnClickRange");
    m_pRightBtn = WndBase::FindWidget(root, "RightBtn");
    m_pRightRange = WndBase::FindWidget(root, "RightBtnClickRange");
    // The arrow and its click range share one handler, so a tap on either moves by one card.
    for (engine::Node* left : {m_pLeftBtn, m_pLeftRange})
        OnClick(left, [this](engine::Ref* sender) { OnLeftArrowBtnClick(sender); });
    for (engine::Node* right : {m_pRightBtn, m_pRightRange})
        OnClick(right, [this](engine::Ref* sender) { OnRightArrowBtnClick(sender); });
    m_pLeftNewTips = WndBase::FindWidget(root, "LeftNewTips");
    m_pRightNewTips = WndBase::FindWidget(root, "RightNewTips");
    SetVisible(m_pLeftNewTips, false);
    SetVisible(m_pRightNewTips, false);
    m_pListView = WndBase::FindWidget<engine::ui::ListView>(root, "ListView");
    m_pItemModel = WndBase::FindWidget(root, "ItemTemplate");
    SetVisible(m_pItemModel, false);
    if (m_pListView) {
        m_pListView->setItemModel(dynamic_cast<engine::ui::Widget*>(m_pItemModel));
        m_pListView->setScrollBarEnabled(false);
        // The list moves only through the arrows; a swipe would shift the cards without changing
        // m_nCurIndex.
        m_pListView->setTouchEnabled(false);
    }
    // The pulse may leave an arrow off its place, so SetArrowPulse puts it back here when it
    // stops.
    if (m_pLeftBtn) m_leftHome = m_pLeftBtn->getPosition();
    if (m_pRightBtn) m_rightHome = m_pRightBtn->getPosition();
    root->setVisible(false);
    return true;
}

int BuildTowerPart::GetItemByTowerID(int id) const {
    for (size_t i = 0; i < m_vecItems.size(); ++i) {
        if (m_vecItems[i].towerID == id) return static_cast<int>(i);
    }
    return -1;
}

// Falls back to 0 when that tower has no card, even in an empty list, so the caller has to check
// for emptiness first.
int BuildTowerPart::GetLuoBoIndex() const {
    return std::max(GetItemByTowerID(kLuoBoTowerID), 0);
}

engine::Vec2 BuildTowerPart::InnerPosition() const {
    return m_pListView ? m_pListView->getInnerContainerPosition() : engine::Vec2::ZERO;
}

void BuildTowerPart::OnUpdateContent() {
    if (!m_pListView) return;
    // The entries in m_vecItems point into the list's cards, so both are emptied together. A glide
    // still running is cancelled below, as its target belonged to the old cards.
    m_pListView->removeAllItems();
    m_vecItems.clear();
    m_pListView->setInnerContainerPosition(engine::Vec2::ZERO);
    m_bCentering = false;
    DataCenter* tables = DataCenter::GetInstance();
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    // Each type is represented by its first-level tower. Locked towers from the shop are skipped,
    // and the first other locked one is added as a locked card and ends the list. With A unlocked,
    // B locked in the shop, C and D locked, the cards are A and C.
    for (int type : tables->GetAllTowerType()) {
        const sTowerInfo* first = tables->GetTowerTypeFirstLevelTowerInfo(type);
        if (!first) continue;
        bool unlocked = saves->IsTowerUnlocked(first->id);
        if (!unlocked && first->unlockByShop) continue;
        if (!AddItem(first->id, !unlocked) || !unlocked) break;
    }
    m_bListBuilt = true;
}

// Returns false, with no card added, when base 1 or the template is missing or cloning fails;
// OnUpdateContent then stops building. towerID must be in the tower table, as its entry is used
// without a check.
bool BuildTowerPart::AddItem(int towerID, bool locked) {
    DataCenter* tables = DataCenter::GetInstance();
    // The preview stands on the look of base 1, whichever base is selected.
    const sBaseInfo* base = tables->GetBaseInfo(1);
    auto* model = dynamic_cast<engine::ui::Widget*>(m_pItemModel);
    if (!base || !model) return false;
    engine::ui::Widget* clone = model->clone();
    if (!clone) return false;
    // The template itself is hidden, and the clone is made from it.
    clone->setVisible(true);
    m_pListView->pushBackCustomItem(clone);
    sItemTemplate item;
    item.item = clone;
    item.towerNode = WndBase::FindWidget(clone, "TowerNode");
    item.titleText = WndBase::FindWidget(clone, "TowerTitleText");
    item.moneyText = WndBase::FindWidget(clone, "MoneyText");
    item.numText = WndBase::FindWidget(clone, "numText");
    item.moneyIcon = WndBase::FindWidget(clone, "MoneyIcon");
    item.descText = WndBase::FindWidget(clone, "TowerDescText");
    item.lockingDesc = WndBase::FindWidget(clone, "LockingDesc");
    item.buildBtn = WndBase::FindWidget(clone, "BuildTowerBtn");
    item.newTag = WndBase::FindWidget(clone, "NewTag");
    item.remindMark = WndBase::FindWidget(item.buildBtn, "remindMark");
    item.towerID = towerID;
    OnClick(item.buildBtn, [this](engine::Ref* sender) { OnBuildTowerBtnClick(sender); });
    SetVisible(item.remindMark, false);
    if (engine::Node* talk = clone->getChildByName("TalkBg2")) {
        // Each card writes the same field; as clones of one template their bubbles share one
        // position.
        m_bubbleHome = talk->getPosition();
        talk->setVisible(false);
    }
    const sTowerInfo* tower = tables->GetTowerInfo(towerID);
    AddTowerPreview(item.towerNode, tables->GetTowerViewInfo(tower->towerViewID), base->res);
    if (item.towerNode) item.towerNode->setScale(kPreviewScale);
    // Has to come before the lines below: it switches the price on for an unlocked tower, and they
    // hide it again for one limited by number.
    item.SetLockingStateVisible(locked);
    if (!locked) {
        SetLocalizedText(item.titleText, tower->name);
        SetLocalizedText(item.descText, tower->desc);
        SetText(item.moneyText, GetMoneyString(tower->cost));
        SetVisible(item.newTag, SaveDataCenter::GetInstance()->IsTowerNew(towerID));
        // A tower with numType is limited by number and shows how many are left instead of a
        // price.
        SetVisible(item.moneyText, !tower->numType);
        SetVisible(item.moneyIcon, !tower->numType);
        SetVisible(item.numText, tower->numType);
        if (tower->numType) FillCount(item, tower->type);
    }
    LocalizeManager::GetInstance()->UpdateAllFont(clone);
    m_vecItems.push_back(item);
    return true;
}

// Writes the number still available, or the "max" text once the limit is reached: with a limit of
// 5 and 3 in use it shows 2. The text goes through the node pointer, so it also works on an item
// not yet in m_vecItems.
void BuildTowerPart::FillCount(sItemTemplate& item, int type) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    if (saves->IsNumTowerIsMaxByType(type)) {
        SetText(item.numText, Localized("misc_buildNumMax"));
        return;
    }
    int left = saves->GetNumTowerMaxNumByType(type) - saves->GetNumTowerCurNumByType(type);
    SetText(item.numText, LocalizedFormat("misc_buildNum", {LocalizedArg::Int(left)}));
}

void BuildTowerPart::OnUpdateNumContent() {
    DataCenter* tables = DataCenter::GetInstance();
    for (sItemTemplate& item : m_vecItems) {
        const sTowerInfo* tower = tables->GetTowerInfo(item.towerID);
        // A visible count marks the cards of unlocked towers limited by number; the others have
        // nothing to refresh.
        if (tower && item.numText && item.numText->isVisible()) FillCount(item, tower->type);
    }
}

void BuildTowerPart::UpdateLocalizeWidget() {
    if (!m_bListBuilt) return;
    DataCenter* tables = DataCenter::GetInstance();
    for (sItemTemplate& item : m_vecItems) {
        const sTowerInfo* tower = tables->GetTowerInfo(item.towerID);
        // Locked cards show neither price nor count, so they are passed over.
        if (!tower || !SaveDataCenter::GetInstance()->IsTowerUnlocked(item.towerID)) continue;
        SetText(item.moneyText, GetMoneyString(tower->cost));
        if (tower->numType && !SaveDataCenter::GetInstance()->IsNumTowerIsMaxByType(tower->type))
            FillCount(item, tower->type);
        LocalizeManager::GetInstance()->UpdateAllFont(item.item);
    }
}

// Opens on a card without gliding. The first time it takes the tower of kLuoBoTowerID, or the
// first card if that has none; later it looks up the last selected tower by id, since a rebuild
// may have changed its index.
void BuildTowerPart::OnShow() {
    BasePart::OnShow();
    if (!m_bListBuilt) OnUpdateContent();
    if (!m_pListView) return;
    int index = -1;
    if (m_nCurIndex == -1) {
        index = m_vecItems.empty() ? -1 : GetLuoBoIndex();
    } else if (m_nSelectedTowerID > 0) {
        index = GetItemByTowerID(m_nSelectedTowerID);
    }
    // With no item nothing is centred and the index stays -1.
    if (index >= 0 && index < static_cast<int>(m_vecItems.size())) {
        // The card positions read below are valid only after the layout has run.
        m_pListView->doLayout();
        m_nCurIndex = index;
        m_nSelectedTowerID = m_vecItems[index].towerID;
        // Shifting the container by minus the card's x brings that card to the list's origin: a
        // card at 300 needs -300.
        m_pListView->setInnerContainerPosition(
            engine::Vec2(-m_vecItems[index].item->getPositionX(), InnerPosition().y));
    }
    // Compares new towers with m_nCurIndex, so it has to follow the choice above.
    UpdateLeftRightArrow();
    UpdateTowerVisible();
}

void BuildTowerPart::UpdateTowerVisible() {
    // Only the current card and its direct neighbours stay visible: 2, 3 and 4 when the index is
    // 3.
    for (size_t i = 0; i < m_vecItems.size(); ++i)
        m_vecItems[i].item->setVisible(std::abs(static_cast<int>(i) - m_nCurIndex) < 2);
}

void BuildTowerPart::OnMsg(std::string name, int, int) {
    if ((name == "ShowBuildTowerTalkBubble" || name == "HideBuildTowerTalkBubble") && !m_vecItems.empty()) {
        // The talk bubble always sits on the first card, whichever card is current.
        engine::Node* talk = m_vecItems.front().item->getChildByName("TalkBg2");
        if (!talk) return;
        bool show = name == "ShowBuildTowerTalkBubble";
        talk->setVisible(show);
        // Ends the repeating animation of an earlier show; the position and the small scale are
        // then set anew, so each show starts from the same pose.
        talk->stopAllActions();
        if (!show) return;
        SetText(WndBase::FindWidget(talk, "Text"), Localized("TryBuildThisTower"));
        talk->setPosition(m_bubbleHome);
        talk->setScale(0.1f);
        RunNamedAction(talk, "TowerBubbleActionRepeat");
    } else if (name == "AddTowerNum") {
        OnUpdateNumContent();
    } else if (name == "NewTower" || name == "reset") {
        OnUpdateContent();
    } else if (name == "UpdateLocalizeWidget") {
        UpdateLocalizeWidget();
    } else if (name == "StartCanOnlyBuildLanHua") {
        // While set, OnBuildTowerBtnClick refuses every tower whose type is not 2.
        m_bOnlyType2 = true;
    } else if (name == "EndCanOnlyBuildLanHua") {
        m_bOnlyType2 = false;
    }
}

void BuildTowerPart::OnLeftArrowBtnClick(engine::Ref*) {
    MoveBy(-1);
}

void BuildTowerPart::OnRightArrowBtnClick(engine::Ref*) {
    MoveBy(1);
}

// Steps past either end leave the view where it is and only keep the index in range: with 4 cards,
// +1 from index 3 stays at 3. An empty list gives -1.
void BuildTowerPart::MoveBy(int step) {
    int count = static_cast<int>(m_vecItems.size());
    int index = m_nCurIndex + step;
    if (index < 0) {
        m_nCurIndex = count > 0 ? 0 : -1;
        return;
    }
    if (index >= count) {
        m_nCurIndex = count - 1;
        return;
    }
    int previous = m_nCurIndex;
    m_nCurIndex = index;
    m_nSelectedTowerID = m_vecItems[index].towerID;
    m_centreTarget = engine::Vec2(-m_vecItems[index].item->getPositionX(), InnerPosition().y);
    m_bCentering = true;
    // The card being left counts as seen, so its "new" tag goes; the tag stays visible as long as
    // the card is current.
    if (previous >= 0 && previous < count) SetVisible(m_vecItems[previous].newTag, false);
    UpdateLeftRightArrow();
}

void BuildTowerPart::update(float dt) {
    if (!m_bCentering || !m_pListView) return;
    engine::Vec2 inner = InnerPosition();
    float x = GlideToward(inner.x, m_centreTarget.x, dt);
    // The exact comparison depends on GlideToward returning the target itself on arrival.
    if (x == m_centreTarget.x) m_bCentering = false;
    m_pListView->setInnerContainerPosition(engine::Vec2(x, inner.y));
    if (m_vecItems.empty()) return;
    float w = m_vecItems.front().item->getContentSize().width;
    float W = m_pListView->getContentSize().width;
    for (sItemTemplate& item : m_vecItems) {
        // Shows the cards in view plus a margin to the left, so they do not pop out while gliding.
        // With cards 200 wide, the card at 0 gives p = -200 and is still shown when x is -400; at
        // x = -500 p is -300 and it is hidden.
        float p = x + item.item->getPositionX() + w;
        item.item->setVisible(p >= -w && p <= W + w);
    }
}

// Points the arrows at new towers on either side of the current card. A new tower that is current
// loses its flag in the save data, so it no longer lights an arrow after the player moves on.
void BuildTowerPart::UpdateLeftRightArrow() {
    bool left = false;
    bool right = false;
    for (int id : SaveDataCenter::GetInstance()->GetAllNewTowerID()) {
        int index = GetItemByTowerID(id);
        if (index < m_nCurIndex) {
            left = true;  // also a new tower that is not in the list
        } else if (index > m_nCurIndex) {
            right = true;
        } else {
            SaveDataCenter::GetInstance()->SetTowerNew(id, false);
        }
    }
    SetArrowPulse(m_pLeftBtn, m_pLeftNewTips, m_leftHome, "BuildTowerLeftAction", left);
    SetArrowPulse(m_pRightBtn, m_pRightNewTips, m_rightHome, "BuildTowerRightAction", right);
}

void BuildTowerPart::SetArrowPulse(engine::Node* arrow, engine::Node* tips, engine::Vec2 home,
                                   const char* action, bool on) {
    if (on) {
        // This runs on each move, so a pulse already playing is left to go on instead of starting
        // over.
        if (arrow && !arrow->getActionByTag(kArrowTag)) RunNamedAction(arrow, action, kArrowTag);
        SetVisible(tips, true);
        if (tips && !tips->getActionByTag(kArrowTag))
            RunNamedAction(tips, "BuildTowerNewTipsAction", kArrowTag);
        return;
    }
    if (arrow) {
        arrow->stopAllActionsByTag(kArrowTag);
        arrow->setPosition(home);
    }
    if (tips) {
        tips->setVisible(false);
        tips->stopAllActionsByTag(kArrowTag);
    }
}

void BuildTowerPart::OnBuildTowerBtnClick(engine::Ref* sender) {
    // All the cards share this handler; the button that sent the click tells which tower is meant.
    auto found = std::find_if(m_vecItems.begin(), m_vecItems.end(),
                              [sender](const sItemTemplate& item) { return item.buildBtn == sender; });
    if (found == m_vecItems.end()) return;
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    DataCenter* tables = DataCenter::GetInstance();
    const sTowerInfo* tower = tables->GetTowerInfo(found->towerID);
    if (!tower || !saves->IsTowerUnlocked(tower->id)) return;
    const sGlobalData* record = saves->GetGlobalData();
    int left = saves->GetNumTowerMaxNumByType(tower->type) - saves->GetNumTowerCurNumByType(tower->type);
    // Refused without a record, when the price is above the money (an equal amount is enough),
    // when a tower limited by number has none left, or when only type 2 may be built.
    bool refused = !record || (!tower->numType && tower->cost > record->m_llMoney) ||
                   (tower->numType && left < 1) || (m_bOnlyType2 && tower->type != 2);
    if (refused) {
        RunNamedAction(found->buildBtn, "btnNoUse");
        return;
    }
    // Towers limited by number cost no money; their count is the price.
    if (!tower->numType) saves->AddMoney(-tower->cost, false);
    // Must come before the calls to m_pBuildPart: ShowCellDetailPart looks for a tower on the base
    // in the save data and, finding this one, opens the upgrade panel.
    saves->SetTowerInfo(m_nBaseID, tower->id, engine::Vec2::ZERO, 0, 0, nullptr);
    AnalyticsManager::GetInstance()->putEvent("buildTower", "towerID", std::to_string(tower->id));
    GameScene* scene = GameScene::GetInstance();
    Base* base = scene ? scene->GetBaseByCfgID(m_nBaseID) : nullptr;
    // The field keeps its towers hidden and still while the window is open; a missing one is skipped.
    if (TowerBase* built = base ? base->GetTower() : nullptr) {
        built->Pause();
        built->setVisible(false);
    }
    int baseID = m_nBaseID;
    if (m_pBuildPart) {
        m_pBuildPart->UpdateSingleCell(baseID);
        m_pBuildPart->ShowCellDetailPart(baseID);
    }
    if (tower->unlockTowerID > 0 && !saves->IsTowerUnlocked(tower->unlockTowerID)) {
        m_nUnlockTowerID = tower->unlockTowerID;
        saves->UnlockTower(m_nUnlockTowerID);
        saves->SetTowerNew(m_nUnlockTowerID, true);
        // Clears m_vecItems, so found is no longer valid from here on. tower comes from the data
        // tables and is still used below.
        OnUpdateContent();
        // Zero interval and zero repeats make this run once, after kCardDelay. m_nUnlockTowerID
        // carries the tower's id until then.
        engine::Director::getInstance()->getScheduler()->schedule(
            [this](float dt) { DelayShowUnlockWnd(dt); }, this, 0, 0, kCardDelay, false, kCardKey);
    }
    // The new tower used up one of its number, so the counts on the cards are written again.
    if (tower->numType) OnUpdateNumContent();
}

void BuildTowerPart::DelayShowUnlockWnd(float) {
    UIManager* windows = UIManager::GetInstance();
    // The window is shown before it receives the card by message. The card lives on this stack
    // frame, so its pointer is good only during the call.
    windows->ShowWndByType(WND_PRIZE_TIPS);
    sPrizeTipsInfo card;
    card.m_nPrizeType = PRIZE_TOWER_NEW;
    card.m_nTowerID = m_nUnlockTowerID;
    windows->OnMsgByType(WND_PRIZE_TIPS, "", &card);
    m_nUnlockTowerID = 0;
}
