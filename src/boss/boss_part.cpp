/*
 * Draws the boss tab from the saved record and turns its clicks into stage starts. OnUpdateContent
 * fills the item slots, the stage rows and the prize preview; row r stands for stage r + 1, and
 * the number of cleared stages decides which of three looks it gets. Between redraws, update swaps
 * the challenge and video buttons as the cool-down runs. A won prize arrives as a message, and its
 * index waits in m_nPrizeIndex until the tab is visible and can show the prize card.
 */
#include "boss/boss_part.h"

#include "boss/boss_manager.h"
#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/boss_config.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "data/shop_config.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/ui/list_view.h"
#include "online/ad_manager.h"
#include "online/analytics_manager.h"
#include "panels/panel_tools.h"
#include "panels/prize_tips_info.h"
#include "panels/ui_remind_manager.h"
#include "ui/confirm_wnd.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"
#include "world/item_manager.h"
#include "world/tower_base.h"

using namespace panel_tools;

namespace {

// The list fills the visible height less the top bar, the item slots and the tab bar.
const float kListTopSpace = 305;

engine::Node* Find(engine::Node* parent, const char* name) {
    return WndBase::FindWidget(parent, name);
}

// Empties the holder and gives it the effect of that id (nothing for an empty or unknown id).
engine::Node* SetIcon(engine::Node* holder, const std::string& id) {
    if (!holder) return nullptr;
    holder->removeAllChildren();
    engine::Node* icon = id.empty() ? nullptr : ParticleManager::GetInstance()->CreateParticle(id);
    if (icon) holder->addChild(icon);
    return icon;
}

// The icon effect of a battle item; empty when there is no such item.
std::string ItemIcon(int itemID) {
    const sItemInfo* item = itemID >= 1 ? ItemManager::GetInstance()->GetItemInfo(itemID) : nullptr;
    return item ? item->m_strIcon : std::string();
}

// May be null. OnUpdateContent tests it once, and the draw methods it calls rely on that test, so
// they must not be called without it.
const sGlobalData* Record() {
    return SaveDataCenter::GetInstance()->GetGlobalData();
}

}  // namespace

BossPart* BossPart::create(engine::Node* root) {
    return engine::create<BossPart>(root);
}

bool BossPart::init(engine::Node* root) {
    if (!root) return false;
    m_pRoot = root;
    // The root and the list's box share the name "BossPart": the box is looked up among the root's children.
    engine::Node* items = root->getChildByName("ItemPart");
    // Slot names count from 1, so i = 0 looks for "Item1"; the masks below count from 0 and start
    // at "mask0".
    for (int i = 0; i < kItemSlots; ++i) {
        sItemPartItem& slot = m_arrItemPart[i];
        slot.pItem = Find(items, ("Item" + std::to_string(i + 1)).c_str());
        slot.pHidePart = Find(slot.pItem, "HidePart");
        slot.pShowPart = Find(slot.pItem, "ShowPart");
        slot.pUnlockPart = Find(slot.pItem, "UnlockPart");
        slot.pItemNode = Find(slot.pUnlockPart, "ItemNode");
    }
    m_pPrizeItem = root->getChildByName("prizeItem");
    m_pTowerNode = Find(m_pPrizeItem, "towerNode");
    m_pTowerNum = Find(m_pPrizeItem, "towerNum");
    m_pDpsNode = Find(m_pPrizeItem, "dpsNode");
    m_pDpsNum = Find(m_pPrizeItem, "dpsNum");
    for (int j = 0; j < kStageRows; ++j)
        m_arrMask[j] = Find(m_pPrizeItem, ("mask" + std::to_string(j)).c_str());
    engine::Node* box = root->getChildByName("BossPart");
    m_pListView = WndBase::FindWidget<engine::ui::ListView>(box, "ListView");
    SetUpRowList(m_pListView, Find(box, "BossTemplate"), kListTopSpace);
    m_pUpShadow = Find(box, "upShadow");
    m_pDownShadow = Find(box, "downShadow");
    m_pTouchMask = root->getChildByName("TouchMask");
    for (engine::Node* hidden : {m_pUpShadow, m_pDownShadow, m_pTouchMask, root}) SetVisible(hidden, false);
    return true;
}

void BossPart::OnShow() {
    BasePart::OnShow();
    OnUpdateContent();
    PopPrizeWnd();
    // The callback holds this object and is registered under it; OnHide removes it by the same
    // key, so no reminder reaches a hidden tab.
    UIRemindManager::GetInstance()->AddCallBack(
        this, [this](int type, int subType, bool on) { OnRemind(type, subType, on); });
}

void BossPart::OnHide() {
    BasePart::OnHide();
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

void BossPart::OnMsg(std::string name, int a, int) {
    if (name == "reset") {
        // The nodes and m_vecListItem go together, because the entries hold plain pointers into
        // the removed rows. The next OnUpdateContent builds the rows again.
        if (m_pListView) m_pListView->removeAllItems();
        m_vecListItem.clear();
    } else if (name == "bossPrize") {
        m_nPrizeIndex = a;
        // A hidden tab only keeps the index; OnShow opens the card later.
        if (IsVisible()) PopPrizeWnd();
    }
}

// Builds rows on demand. A new row is appended, so callers must ask for rows in order from 0, or
// the index would not match the place in the list. The pointer leads into a vector and may dangle
// after the next new row, so use it before asking for another. Null means that the list has no
// model to clone.
BossPart::sBossListItem* BossPart::GetListItem(int row) {
    if (row < static_cast<int>(m_vecListItem.size())) return &m_vecListItem[row];
    engine::ui::Widget* model = m_pListView ? m_pListView->getItemModel() : nullptr;
    engine::ui::Widget* clone = model ? model->clone() : nullptr;
    if (!clone) return nullptr;
    clone->setVisible(false);
    m_pListView->pushBackCustomItem(clone);
    sBossListItem item;
    item.pItem = clone;
    item.pShowPartSize = Find(clone, "ShowPartSize");
    item.pHideKilledPartSize = Find(clone, "HideKilledPartSize");
    item.pShowPart = Find(clone, "ShowPart");
    item.pShowDesc = Find(item.pShowPart, "Desc");
    item.pShowBossIcon = Find(item.pShowPart, "BossIcon");
    engine::Node* coin = Find(item.pShowPart, "CoinPart");
    item.pCoinIcon = Find(coin, "Icon");
    item.pCoinText = Find(coin, "Text");
    engine::Node* ticket = Find(item.pShowPart, "TicketPart");
    item.pTicketIcon = Find(ticket, "Icon");
    item.pTicketText = Find(ticket, "Text");
    engine::Node* reward = Find(item.pShowPart, "ItemPart");
    item.pItemIcon = Find(reward, "Icon");
    item.pItemText = Find(reward, "Text");
    item.pChallengeBtn = Find(item.pShowPart, "ChallengeBtn");
    item.pChallengeText = Find(item.pChallengeBtn, "Text");
    item.pRemindMark = Find(item.pChallengeBtn, "remindMark");
    item.pWatchAdsBtn = Find(item.pShowPart, "WatchAdsBtn");
    item.pCDText = Find(item.pWatchAdsBtn, "CDText");
    item.pJumpText = Find(item.pWatchAdsBtn, "JumpText");
    item.pKilledAllPart = Find(clone, "KilledAllPart");
    item.pKilledBossIcon = Find(item.pKilledAllPart, "BossIcon");
    item.pKilledDesc = Find(item.pKilledAllPart, "Desc");
    item.pHidePart = Find(clone, "HidePart");
    item.pHideDesc = Find(item.pHidePart, "Desc");
    item.pHideBossIcon = Find(item.pHidePart, "BossIcon");
    // The two size nodes only lend their content size to ShowOnly and are never seen themselves.
    for (engine::Node* hidden : {item.pShowPartSize, item.pHideKilledPartSize, item.pRemindMark})
        SetVisible(hidden, false);
    // The handlers capture the row number, not the address of the entry, which moves when the
    // vector grows.
    OnClick(item.pChallengeBtn, [this, row](engine::Ref*) { OnChallengeBossBtnClick(row); });
    engine::Node* video = item.pWatchAdsBtn;
    OnClick(video, [this, video, row](engine::Ref*) { OnWatchAdsSkipCDBtnClick(video, row); });
    m_vecListItem.push_back(item);
    return &m_vecListItem.back();
}

void BossPart::OnUpdateContent() {
    const sGlobalData* record = Record();
    if (!record) return;
    DrawItemSlots();
    // With 3, rows 0 to 2 are cleared, row 3 is the challenge and row 4 is locked. With 0, row 0
    // is the challenge. With -1, the challenge as a whole is still locked, and row 0 is drawn as
    // the locked row; this is the one case where its icon is not tinted.
    const int cleared = record->m_nBossStage;
    // Cleared rows, the row to challenge, then one locked row; later rows keep what they showed.
    for (int r = 0; r < kStageRows; ++r) {
        sBossListItem* row = GetListItem(r);
        if (!row) break;
        const int stageID = r + 1;
        if (r < cleared) {
            DrawCleared(*row, stageID);
        } else if (r == cleared) {
            DrawChallenge(*row, stageID);
        } else {
            DrawLocked(*row, stageID, r != 0);
            break;
        }
    }
    if (m_pListView) {
        // ShowOnly may have resized the rows, so the list is refreshed before the jump to the
        // bottom at the end.
        m_pListView->refreshView();
        LocalizeManager::GetInstance()->UpdateAllFont(m_pListView);
    }
    DrawPrizePreview(cleared);
    if (m_pListView) m_pListView->jumpToBottom();
}

void BossPart::DrawItemSlots() {
    const sGlobalData* record = Record();
    for (int i = 0; i < kItemSlots; ++i) {
        sItemPartItem& slot = m_arrItemPart[i];
        const bool owned = record->m_arrItemID[i] >= 1;
        SetVisible(slot.pHidePart, !owned);
        SetVisible(slot.pShowPart, false);
        SetVisible(slot.pUnlockPart, owned);
        if (owned) SetIcon(slot.pItemNode, ItemIcon(record->m_arrItemID[i]));
    }
}

// Gives the row one of its three looks and the height that belongs to it. A null part hides the
// whole row, which is how the draw methods treat a stage id that is not in the table.
void BossPart::ShowOnly(sBossListItem& row, engine::Node* part, engine::Node* sizeTemplate) {
    for (engine::Node* each : {row.pShowPart, row.pKilledAllPart, row.pHidePart})
        SetVisible(each, each == part);
    row.pItem->setVisible(part != nullptr);
    if (part && sizeTemplate) row.pItem->setContentSize(sizeTemplate->getContentSize());
}

void BossPart::DrawCleared(sBossListItem& row, int stageID) {
    BossManager* bosses = BossManager::GetInstance();
    const sBossStageInfo* stage = bosses->GetBossStageInfo(stageID);
    ShowOnly(row, stage ? row.pKilledAllPart : nullptr, row.pHideKilledPartSize);
    if (!stage) return;
    const sBossInfo* boss = bosses->GetBossInfo(stage->m_nBossID);
    // An unknown boss gives an empty id, which clears the icon left from an earlier drawing.
    SetIcon(row.pKilledBossIcon, boss ? boss->m_strIcon2 : std::string());
    SetLocalizedText(row.pKilledDesc, stage->m_strDesc);
}

void BossPart::DrawChallenge(sBossListItem& row, int stageID) {
    BossManager* bosses = BossManager::GetInstance();
    const sBossStageInfo* stage = bosses->GetBossStageInfo(stageID);
    ShowOnly(row, stage ? row.pShowPart : nullptr, row.pShowPartSize);
    if (!stage) return;
    SetLocalizedText(row.pShowDesc, stage->m_strDesc);
    SetLocalizedText(row.pChallengeText, "BossChanllenge");
    SetLocalizedText(row.pJumpText, "BossSkipCD");
    SetText(row.pItemText, "x1");
    const sBossInfo* boss = bosses->GetBossInfo(stage->m_nBossID);
    const sGlobalData* record = Record();
    // The lower rewards once this stage was cleared before the last run reset.
    const bool killed = boss && record->m_nResetCount >= 1 && record->m_nBestBossStage >= stageID;
    SetIcon(row.pShowBossIcon, boss ? boss->m_strIcon : std::string());
    SetIcon(row.pItemIcon, boss ? ItemIcon(boss->m_nRewardItem) : std::string());
    if (!boss) return;
    // After one reset and with a best stage of 5, stage 3 takes the killed values and stage 6 the
    // normal ones. The icon ids in the config lack the "Boss" ending that is added here.
    SetIcon(row.pCoinIcon, (killed ? boss->m_strRewardMoneyKilledIcon : boss->m_strRewardMoneyIcon) + "Boss");
    SetText(row.pCoinText, GetMoneyString(killed ? boss->m_llRewardMoneyKilled : boss->m_llRewardMoney));
    SetIcon(row.pTicketIcon,
            (killed ? boss->m_strRewardTicketKilledIcon : boss->m_strRewardTicketIcon) + "Boss");
    SetText(row.pTicketText, std::to_string(killed ? boss->m_nRewardTicketKilled : boss->m_nRewardTicket));
}

void BossPart::DrawLocked(sBossListItem& row, int stageID, bool tinted) {
    BossManager* bosses = BossManager::GetInstance();
    const sBossStageInfo* stage = bosses->GetBossStageInfo(stageID);
    ShowOnly(row, stage ? row.pHidePart : nullptr, row.pHideKilledPartSize);
    if (!stage) return;
    SetLocalizedText(row.pHideDesc, stage->m_strLockDesc);
    const sBossInfo* boss = bosses->GetBossInfo(stage->m_nBossID);
    engine::Node* icon = SetIcon(row.pHideBossIcon, boss ? boss->m_strIcon2 : std::string());
    // Black turns the icon into a silhouette, while white leaves its own colours. The colour is
    // set on the new icon, as SetIcon has just replaced the old one.
    if (icon) icon->setColor(tinted ? engine::Color3B::BLACK : engine::Color3B::WHITE);
}

void BossPart::DrawPrizePreview(int cleared) {
    // A mask covers each stage not yet cleared: 3 cleared stages uncover masks 0 to 2.
    for (int j = 0; j < kStageRows; ++j) SetVisible(m_arrMask[j], j >= cleared);
    const sGlobalData* record = Record();
    // With every mark gone the preview shows the prize just received.
    const int back = cleared >= kStageRows ? 1 : 0;
    // The count is normally the index of the next prize. After the last stage it has already gone
    // up, so a count of 1 must look back at prize 0. A missing prize row hides both kinds of
    // preview.
    const sBossPrizeConfig* prize =
        DataCenter::GetInstance()->GetBossPrizeConfig(record->m_nBossPrizeCount - back);
    const int type = prize ? prize->prizeType : BOSS_PRIZE_NONE;
    for (engine::Node* tower : {m_pTowerNode, m_pTowerNum}) SetVisible(tower, type == BOSS_PRIZE_TOWER);
    for (engine::Node* dps : {m_pDpsNode, m_pDpsNum}) SetVisible(dps, type == BOSS_PRIZE_BONUS);
    if (type == BOSS_PRIZE_TOWER) {
        if (m_pTowerNode) {
            m_pTowerNode->removeAllChildren();
            if (engine::Node* preview = TowerBase::CreatePreview(prize->prizeViewID))
                m_pTowerNode->addChild(preview);
        }
        // Overrides the loop above, which has just shown the number: a single tower goes without
        // its "x1".
        SetVisible(m_pTowerNum, prize->prizeNum != 1);
        SetText(m_pTowerNum, LocalizedFormat("misc_xNum", {LocalizedArg::Int(prize->prizeNum)}));
    } else if (type == BOSS_PRIZE_BONUS) {
        SetText(m_pDpsNum, prize->prizeText);
    }
    if (m_pPrizeItem) LocalizeManager::GetInstance()->UpdateAllFont(m_pPrizeItem);
}

// Polls the cool-down, so the buttons swap without any event. At 1 second left the video button
// and the countdown show; at 0 the challenge button takes their place. Rows whose ShowPart is
// hidden are skipped.
void BossPart::update(float) {
    const int64_t left = BossManager::GetInstance()->GetCDLeftTime();
    for (sBossListItem& row : m_vecListItem) {
        if (!row.pShowPart || !row.pShowPart->isVisible()) continue;
        SetVisible(row.pWatchAdsBtn, left > 0);
        SetVisible(row.pChallengeBtn, left <= 0);
        if (left > 0) SetText(row.pCDText, ConvertSecToString(left));
    }
}

void BossPart::OnChallengeBossBtnClick(int row) {
    // Tested again, because StartBossStage does not check the cool-down itself.
    if (BossManager::GetInstance()->GetCDLeftTime() > 0) return;
    UIManager::GetInstance()->HideWndByType(WND_FUNC);
    BossManager::GetInstance()->StartBossStage(row + 1);
    OnUpdateContent();
}

void BossPart::OnWatchAdsSkipCDBtnClick(engine::Node* button, int row) {
    ADManager* ads = ADManager::GetInstance();
    if (!ads->GetCanPlayVideoAd()) {
        RestartNamedAction(button, "btnNoUse");
        UIManager::GetInstance()->PopTipsWnd(TIPS_EMPTY, "Tips_NoAd", nullptr);
        return;
    }
    // Raised before the video is requested, so that an answer given from inside the call can still
    // lower it; raised afterwards, it would stay up and block the tab.
    SetVisible(m_pTouchMask, true);
    // A video that does not start never answers: the tab is given back at once.
    if (!ads->PlayVideoAd([this, button, row](bool watched) { OnVideoResult(button, row, watched); }))
        SetVisible(m_pTouchMask, false);
}

void BossPart::OnVideoResult(engine::Node* button, int row, bool watched) {
    // Lowered first, for both outcomes, so a video that was broken off does not leave the tab
    // blocked.
    SetVisible(m_pTouchMask, false);
    AnalyticsManager::GetInstance()->putEvent("ad", "boss", watched ? "adyes" : "adno");
    if (!watched) {
        RestartNamedAction(button, "btnNoUse");
        return;
    }
    // The video pays for the cool-down: the stage starts while it still runs.
    UIManager::GetInstance()->HideWndByType(WND_FUNC);
    // This start writes a new end time, so the next challenge waits for the full cool-down again.
    BossManager::GetInstance()->StartBossStage(row + 1);
}

void BossPart::PopPrizeWnd() {
    if (m_nPrizeIndex == -1) return;
    const sBossPrizeConfig* prize = DataCenter::GetInstance()->GetBossPrizeConfig(m_nPrizeIndex);
    // Reset before the prize is checked, so a card is shown once at most and an index without a
    // usable prize is dropped rather than tried again on each show.
    m_nPrizeIndex = -1;
    if (!prize || (prize->prizeType != BOSS_PRIZE_TOWER && prize->prizeType != BOSS_PRIZE_BONUS)) return;
    sPrizeTipsInfo card;
    if (prize->prizeType == BOSS_PRIZE_BONUS) {
        card.m_nPrizeType = PRIZE_DPS;
        card.m_strText = prize->prizeText;
    } else if (SaveDataCenter::GetInstance()->GetNumTowerMaxNum(prize->prizeTowerID) > 1) {
        // GrantLinePrize adds the towers before it sends its message, so the number tested here is
        // read after the payout. A result of 2 gives the card with a number, and 1 the new-tower
        // card.
        card.m_nPrizeType = PRIZE_TOWER_NUM;
        card.m_llNum = prize->prizeNum;
        card.m_nTowerID = prize->prizeTowerID;
    } else {
        card.m_nPrizeType = PRIZE_TOWER_NEW;
        card.m_nTowerID = prize->prizeTowerID;
    }
    UIManager* windows = UIManager::GetInstance();
    windows->ShowWndByType(WND_PRIZE_TIPS);
    // The card lives on this stack frame, so its address is good only until this method returns.
    windows->OnMsgByType(WND_PRIZE_TIPS, "", &card);
}

void BossPart::OnRemind(int type, int subType, bool on) {
    // subType counts stages from 1, so 3 marks the row at index 2. Rows not built yet, or removed
    // by "reset", fall outside the size test and are ignored.
    if (type != REMIND_BOSS_PART || subType < 1 || subType > static_cast<int>(m_vecListItem.size())) return;
    SetRemindMark(m_vecListItem[subType - 1].pRemindMark, on);
}

void BossPart::OnScrollEvent() {
    ShowScrollShadows(m_pListView, m_pUpShadow, m_pDownShadow);
}

void BossPart::OnCDBtnClick(engine::Ref*) {
    // Leaves the cool-down alone; the way past it is the video button.
    SoundManager::GetInstance()->PlayEffect("click");
}
