/*
 * Fills and animates the window for money earned offline and has OfflinePrizeManager pay it.
 * OnShow loads the content through OnContentUpdate, then plays the entry while the window is busy;
 * the stealer IDs wait in a queue that update turns into list rows, one a frame. A claim, plain
 * from OnGetClick or doubled from OnVideoWatched, brings up the button that closes the window. The
 * content has to be loaded before the entry starts, because the entry animates just the buttons
 * and list that the loading left visible.
 */
#include "panels/offline_prize_wnd.h"

#include "common/tools.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "online/fb_head_node.h"
#include "online/name_node.h"
#include "online/net_manager.h"
#include "online/offline_prize_manager.h"
#include "panels/panel_tools.h"
#include "ui/confirm_wnd.h"
#include "ui/ui_manager.h"

using namespace engine;
using namespace panel_tools;

namespace {

const char kPopAction[] = "ui_OfflinePrizeWnd_PopShow";
const float kStealSlideTime = 0.2f;
const float kStealSettleTime = 0.05f;
const float kHeadSize = 100;

// The coin picture by the offline count: the first row whose count the prize is above.
struct sIconRow {
    int above;
    const char* icon;
};
// Kept from the highest threshold down, because IconOfCount takes the first match: with the 30 row
// in front, a count of 71 would stop there.
const sIconRow kIcons[] = {{70, "CoinPrize6"}, {30, "CoinPrize5"}};
const char kSmallIcon[] = "CoinPrize2";

const engine::Size kNameBox(60, 20);

// A stealer's name in its label and, when the player is known, the head picture and the name.
void ShowStealer(OfflinePrizeWnd::sStealerInfo& row, const NetManager::sOtherUserInfo* player) {
    NameNode* label = NameNode::create(row.name, kNameBox);
    if (label) row.row->addChild(label);  // the label's state lives as long as the row
    row.nameLabel = label;
    // An unknown player leaves the row with its name label alone, and the visit button still works
    // from the ID.
    if (!player) return;
    if (row.headPos) {
        if (Node* head = FBHeadNode::createHead(false, row.userID, player->m_strFbid, kHeadSize, kHeadSize))
            row.headPos->addChild(head);
    }
    if (label) label->SetPlayerName(player->m_strName);
}

}  // namespace

const char* OfflinePrizeWnd::IconOfCount(int offlineNum) {
    // The comparison is strict: 71 gives CoinPrize6, 70 gives CoinPrize5, and 30 falls through to
    // CoinPrize2.
    for (const sIconRow& row : kIcons)
        if (offlineNum > row.above) return row.icon;
    return kSmallIcon;
}

bool OfflinePrizeWnd::init(const WndSpec& row) {
    if (!VideoPrizeWnd::init(row)) return false;
    m_pHaloPart = FindWidget("haloPart");
    m_pTitlePart = FindWidget("titlePart");
    m_card = FindCard(FindWidget("prizePart"));
    m_pStealTemp = FindWidget<ui::Widget>("stealTemp");
    SetVisible(m_pStealTemp, false);
    m_pStealPart = FindWidget("stealPart");
    // The layout position is saved here because each slide-in moves the part away from it and
    // needs it as the final target.
    if (m_pStealPart) m_vStealPartHome = m_pStealPart->getPosition();
    m_pListView = FindWidget<ui::ListView>(m_pStealPart, "listView");
    if (m_pListView) m_pListView->setScrollBarEnabled(false);
    BindButton("btnGet", [this] { OnGetClick(); });
    m_pBtnHome = BindButton("btnHome", [this] { OnHomeClick(); });
    return true;
}

void OfflinePrizeWnd::OnContentUpdate() {
    // Rows and queue are both emptied first, so a second showing doesn't list the same stealers
    // twice.
    DeleteAllView();
    m_queueStealerIDs.clear();
    OfflinePrizeManager* prize = OfflinePrizeManager::GetInstance();
    const std::vector<int>* stealers = prize->GetAllStealerInfo();
    m_queueStealerIDs.assign(stealers->begin(), stealers->end());
    const char* icon = IconOfCount(prize->GetOfflineNum());
    // The first face carries the plain sum and the second the doubled one, which the card turns to
    // after a video.
    FillFace(m_card.bg1, icon, GetMoneyString(prize->GetPrizeMoney(false)));
    FillFace(m_card.bg2, icon, GetMoneyString(prize->GetPrizeMoney(true)));
    SetVisible(m_pStealPart, !stealers->empty());
    // With no prize left to claim, the two claim buttons give way to the button home, so exactly
    // one way onward is offered.
    const bool pending = prize->IsHavePrize();
    SetVisible(m_pBtnGet, pending);
    SetVisible(m_pBtnAd, pending);
    SetVisible(m_pBtnHome, !pending);
}

void OfflinePrizeWnd::update(float) {
    if (m_queueStealerIDs.empty()) return;
    const int id = m_queueStealerIDs.front();
    m_queueStealerIDs.pop_front();
    AddView(id);
}

void OfflinePrizeWnd::AddView(int userID) {
    if (!m_pStealTemp || !m_pListView) return;
    sStealerInfo row;
    // The row is a copy of the hidden template, hence the setVisible(true) below. A missing
    // template or list drops the stealer, whose ID update has already taken off the queue.
    row.row = m_pStealTemp->clone();
    if (!row.row) return;
    row.row->setVisible(true);
    m_pListView->pushBackCustomItem(row.row);
    row.btnVisit = FindWidget(row.row, "btnVisit");
    row.headPos = FindWidget(row.row, "headPos");
    row.name = FindWidget<ui::Text>(row.row, "name");
    row.userID = userID;
    ShowStealer(row, NetManager::GetInstance()->GetOtherData(userID));
    if (auto* visit = dynamic_cast<ui::Button*>(row.btnVisit))
        visit->setTitleText(Localized("GotoStealerHome"));
    // The ID is captured by value because `row` is a local that is gone by the time of the tap.
    // During the entry animation a tap still clicks but visits nobody.
    OnClick(row.btnVisit, [this, userID](Ref*) {
        if (!IsBusy()) OnVisitClick(userID);
    });
    m_vecStealers.push_back(row);
}

void OfflinePrizeWnd::DeleteAllView() {
    if (m_pListView) m_pListView->removeAllItems();
    m_vecStealers.clear();
}

// The title pops, then the card with its halo, then each button shown and the stealer list 0.1 s apart;
// the buttons work once all have appeared.
void OfflinePrizeWnd::OnShow() {
    VideoPrizeWnd::OnShow();
    scheduleUpdate();
    RotateHalos(m_pHaloPart);
    OnContentUpdate();
    SetBusy(true);
    PopIn(m_pTitlePart, 0, kPopAction);
    ResetFaces(m_card);
    SetVisible(m_pHaloPart, false);
    float delay = kPopStep;
    PopIn(m_card.part, delay, kPopAction, [this] { SetVisible(m_pHaloPart, true); });
    // Counts the entry animations still to end. The title and the card are left out: they start
    // earlier and don't hold the buttons back.
    m_nPopsRunning = 0;
    for (Node* node : {m_pBtnGet, m_pBtnAd, m_pBtnHome, m_pStealPart}) {
        if (!node || !node->isVisible()) continue;
        ++m_nPopsRunning;
        // Hidden nodes take no time slot. With get, video and list visible, they start 2, 3 and 4
        // steps after the title (the card took step 1) and the count is 3.
        delay += kPopStep;
        if (node == m_pStealPart) {
            SlideInStealPart(delay);
        } else {
            PopIn(
                node, delay, kPopAction, [] {}, [this] { OnPopEnded(); });
        }
    }
    // Without any counted node OnPopEnded would never be called, and the window would stay busy.
    if (m_nPopsRunning == 0) SetBusy(false);
}

void OfflinePrizeWnd::SlideInStealPart(float delay) {
    // Stopping the old slide also drops its pending OnPopEnded, which would otherwise lower the
    // count of the new showing.
    m_pStealPart->stopAllActions();
    m_pStealPart->setVisible(false);
    m_pStealPart->setPosition(Vec2(kStealStartX, m_vStealPartHome.y));
    // After the delay the part runs 80 points past its place in 0.2 s, returns in 0.05 s and only
    // then reports its end.
    m_pStealPart->runAction(Sequence::create(
        DelayTime::create(delay), Show::create(),
        MoveTo::create(kStealSlideTime, m_vStealPartHome + Vec2(kStealOvershoot, 0)),
        MoveTo::create(kStealSettleTime, m_vStealPartHome), CallFunc::create([this] { OnPopEnded(); })));
}

void OfflinePrizeWnd::OnPopEnded() {
    if (--m_nPopsRunning <= 0) SetBusy(false);
}

void OfflinePrizeWnd::OnHide() {
    // IDs still queued get no rows while hidden; the next OnShow rebuilds the queue from the
    // manager.
    unscheduleUpdate();
    VideoPrizeWnd::OnHide();
}

void OfflinePrizeWnd::OnGetClick() {
    OfflinePrizeManager::GetInstance()->ClaimPrize(false);
    PutAdEvent("no");
    SwapToButton(m_pBtnHome, kPopAction);
}

// The doubled prize is paid at once; the card turns and the button home replaces the others.
void OfflinePrizeWnd::OnVideoWatched() {
    // Claiming before the flip keeps the payment independent of the animation reaching its end.
    OfflinePrizeManager::GetInstance()->ClaimPrize(true);
    FlipCard(m_card, 0, [this] { SwapToButton(m_pBtnHome, kPopAction); });
}

void OfflinePrizeWnd::OnHomeClick() {
    UIManager::GetInstance()->HideWndByID(GetWndID());
}

void OfflinePrizeWnd::OnVisitClick(int userID) {
    if (userID == 0) return;
    UIManager* windows = UIManager::GetInstance();
    windows->ShowWndByType(WND_WAIT);
    // The callback captures nothing of this window, so it may run after the window has closed.
    // Both outcomes take the wait window down again; a failure also shows a tip.
    ClientManager::GetInstance()->GotoOthersGame(userID, OPEN_UI_OFFLINE_PRIZE, [](bool ok) {
        AnalyticsManager::GetInstance()->putEvent("social", "visitSteal", ok ? "true" : "false");
        UIManager* ui = UIManager::GetInstance();
        if (!ok) ui->PopTipsWnd(TIPS_EMPTY, "Tips_StealVisitFail", nullptr);
        ui->HideWndByType(WND_WAIT);
    });
}
