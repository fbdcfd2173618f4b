/*
 * Shows the like count as a snail moving along a bar towards the next prize tier, pays that tier
 * on a click, and lists the likers with a button to visit each one's world. The list is filled in
 * two stages: a server reply puts ids into m_listLikerIDs, and update turns them into rows one at
 * a time. A change in the like count refreshes the bar and requests the list again. Prize progress
 * is m_nLikePrizeNum in the global save record, the like number of the last tier paid, from which
 * the current tier is looked up.
 */
#include "online/like_part.h"

#include <algorithm>

#include "common/custom_events.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "online/fb_head_node.h"
#include "online/name_node.h"
#include "online/net_manager.h"
#include "online/row_slots.h"
#include "panels/panel_tools.h"
#include "panels/prize_tips_info.h"
#include "panels/ui_remind_manager.h"
#include "ui/confirm_wnd.h"
#include "ui/ui_manager.h"

using namespace panel_tools;

namespace {

constexpr char kSnailFile[] = "Image/Collect/woniu/woniu.ExportJson";
constexpr char kSnail[] = "woniu";
constexpr float kSnailScale = 0.4f;
constexpr float kRewardScale = 0.45f;
constexpr float kHeadSide = 74;
const engine::Size kNameBox(75, 16);
constexpr float kListSpace = 439;

}  // namespace

LikePart* LikePart::create(engine::Node* root) {
    if (!root) return nullptr;
    return engine::create<LikePart>(root);
}

bool LikePart::init(engine::Node* root) {
    m_pRoot = root;
    m_pLikeBg = WndBase::GetWidgetByName(root, "likeBg");
    m_pBtnPrize = WndBase::GetWidgetByName(m_pLikeBg, "btnPrize");
    OnClick(m_pBtnPrize, [this](engine::Ref* sender) { OnPrizeClick(sender); });
    m_pPrizeMark = WndBase::GetWidgetByName(m_pBtnPrize, "remindMark");
    SetVisible(m_pPrizeMark, false);
    m_pTargetLikeNum = WndBase::GetWidgetByName(m_pLikeBg, "targetLikeNum");
    m_pCollectorPart = WndBase::GetWidgetByName(m_pLikeBg, "collectorPart");
    m_pCollectorNode = WndBase::GetWidgetByName(m_pCollectorPart, "collectorNode");
    m_pCurLikeNum = WndBase::GetWidgetByName(m_pCollectorPart, "curLikeNum");
    m_pPosStart = WndBase::GetWidgetByName(m_pLikeBg, "posStart");
    m_pPosEnd = WndBase::GetWidgetByName(m_pLikeBg, "posEnd");
    m_pRewardNode = WndBase::GetWidgetByName(m_pLikeBg, "rewardNode");
    m_pTipsBg = WndBase::GetWidgetByName(root, "tipsBg");
    m_pNoneLikeDesc = WndBase::GetWidgetByName(root, "noneLikeDesc");
    // The two markers give the collector's range of travel. With x at 100 and 400 the length is
    // 300, and a fraction of 0.5 puts the collector at 250. A missing marker counts as 0.
    m_fBarStartX = m_pPosStart ? m_pPosStart->getPositionX() : 0;
    m_fBarEndX = m_pPosEnd ? m_pPosEnd->getPositionX() : 0;
    m_fBarLength = m_fBarEndX - m_fBarStartX;

    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kSnailFile);
    if (engine::Armature* snail = engine::Armature::create(kSnail)) {
        snail->getAnimation()->play("likemove");
        // The negative x scale mirrors the snail so that it faces the other way.
        snail->setScale(-kSnailScale, kSnailScale);
        if (m_pCollectorNode) m_pCollectorNode->addChild(snail);
    }

    m_pList = WndBase::FindWidget<engine::ui::ListView>(root, "list");
    m_pUpShadow = WndBase::GetWidgetByName(root, "upShadow");
    m_pDownShadow = WndBase::GetWidgetByName(root, "downShadow");
    SetVisible(m_pUpShadow, false);
    SetVisible(m_pDownShadow, false);
    m_pLikeTemple = WndBase::GetWidgetByName(root, "likeTemple");
    // The template serves only as the pattern for AddView's rows, so it is never shown itself.
    if (m_pLikeTemple) {
        m_pLikeTemple->setVisible(false);
        m_pLikeTemple->setPosition(engine::Vec2::ZERO);
    }
    m_pLine = WndBase::GetWidgetByName(root, "line");
    SetUpRowList(m_pList, m_pLine, kListSpace);
    if (m_pList) {
        m_pList->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType type) {
            if (type == engine::ui::ScrollView::EventType::SCROLLING) OnScrollEvent();
        });
    }
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Both listeners capture this, so they must not outlive the part; the handles needed to remove
    // them are kept in m_vecEventListeners.
    m_vecEventListeners.push_back(dispatcher->addCustomEventListener(
        EVENT_CLIENT_LIKE_CHANGE, [this](engine::EventCustom*) { OnLikeNumChange(); }));
    m_vecEventListeners.push_back(dispatcher->addCustomEventListener(
        EVENT_USE_BIND_DATA_SUCCESS, [this](engine::EventCustom*) { OnUserBindDataEvent(); }));
    return true;
}

void LikePart::OnShow() {
    BasePart::OnShow();
    // Before the first show OnLikeNumChange does nothing, so the starting state, an empty list
    // with its hint, is set here.
    if (!m_bShown) {
        SetVisible(m_pList, false);
        SetVisible(m_pTipsBg, false);
        SetVisible(m_pNoneLikeDesc, true);
        m_bShown = true;
    }
    // A failed request leaves m_bDataReceived unset, so the next show tries again.
    if (!m_bDataReceived) RequestInfo();
    OnContentUpdate();
    // Registered under this as the key, which OnHide uses to remove it.
    UIRemindManager::GetInstance()->AddCallBack(this, [this](int type, int, bool on) {
        if (type == REMIND_LIKE_PRIZE) SetRemindMark(m_pPrizeMark, on);
    });
}

void LikePart::OnHide() {
    BasePart::OnHide();
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

void LikePart::ShowList(bool show) {
    SetVisible(m_pList, show);
    SetVisible(m_pTipsBg, show);
    SetVisible(m_pNoneLikeDesc, !show);
}

void LikePart::RequestInfo() {
    NetManager::GetInstance()->GetLike(1, kLikersShown, [this](bool ok, int, std::vector<int>* ids) {
        if (!ok) return;
        // Old rows and ids still queued go first; otherwise a second reply would mix with the
        // first. A failed reply returns before this and keeps the current list.
        DeleteAllView();
        if (ids) m_listLikerIDs.assign(ids->begin(), ids->end());
        // The rows were just deleted and are built later by update, so the queue decides whether
        // there is anything to show.
        ShowList(!m_listLikerIDs.empty());
        m_bDataReceived = true;
    });
}

// Builds one row per call to spread the cost of cloning: ten likers take ten updates. The id is
// dropped even when AddView could not make a row.
void LikePart::update(float) {
    if (m_listLikerIDs.empty()) return;
    AddView(m_listLikerIDs.front());
    m_listLikerIDs.pop_front();
}

void LikePart::AddView(int id) {
    engine::Node* clone = AddToRowSlot(m_pList, m_pLikeTemple);
    if (!clone) return;

    sLikeInfo row;
    row.m_pRoot = clone;
    row.m_pBtnVisit = WndBase::GetWidgetByName(clone, "btnVisit");
    row.m_pHeadPos = WndBase::GetWidgetByName(clone, "headPos");
    row.m_pName = WndBase::GetWidgetByName(clone, "name");
    row.m_pNameNode = NameNode::create(dynamic_cast<engine::ui::Text*>(row.m_pName), kNameBox);
    if (row.m_pNameNode) clone->addChild(row.m_pNameNode);
    row.m_nUserID = id;
    // Without a cached record for the user the row still appears and can be visited, only without
    // head and name.
    if (const NetManager::sOtherUserInfo* info = NetManager::GetInstance()->GetOtherData(id)) {
        if (row.m_pHeadPos)
            row.m_pHeadPos->addChild(
                FBHeadNode::createHead(false, id, info->m_strFbid, kHeadSide, kHeadSide));
        if (row.m_pNameNode) row.m_pNameNode->SetPlayerName(info->m_strName);
    }
    // The handler looks its row up by the clicked button, because a pointer to an entry of
    // m_vecRows would not survive the vector's growth.
    OnClick(row.m_pBtnVisit, [this](engine::Ref* sender) { OnVisitClick(sender); });
    SetLocalizedText(WndBase::GetWidgetByName(row.m_pBtnVisit, "text"), "GotoLikeFriendText");
    m_vecRows.push_back(row);
}

void LikePart::DeleteAllView() {
    m_listLikerIDs.clear();
    if (m_pList) m_pList->removeAllItems();
    // The entries point to widgets inside the list items, so they must be dropped together with
    // those items.
    m_vecRows.clear();
}

// Matches by address, so tier must point into DataCenter's own list; a copy would give 0. The
// first tier also gives 0, as nothing comes before it.
int LikePart::PreviousTierNum(const sLikePrizeInfo* tier) {
    const std::vector<sLikePrizeInfo>& tiers = DataCenter::GetInstance()->GetAllLikePrizeInfo();
    for (size_t i = 1; i < tiers.size(); ++i)
        if (&tiers[i] == tier) return tiers[i - 1].num;
    return 0;
}

void LikePart::OnContentUpdate() {
    const int likes = SaveDataCenter::GetInstance()->GetAccountInfo()->m_nLikeNum;
    SetText(m_pCurLikeNum, GetMoneyString(likes));
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true);
    const sLikePrizeInfo* tier = DataCenter::GetInstance()->GetLikePrizeInfo(record->m_nLikePrizeNum);
    if (!tier) return;
    const int prev = PreviousTierNum(tier);
    SetText(m_pTargetLikeNum, GetMoneyString(tier->num));
    if (m_pRewardNode) {
        // The old icon is removed first, or each refresh would stack another on top.
        m_pRewardNode->removeAllChildren();
        if (ParticleBase* icon = ParticleManager::GetInstance()->CreateParticle(tier->res)) {
            icon->setScale(kRewardScale);
            m_pRewardNode->addChild(icon);
        }
    }
    // A tier that asks no more likes than the one before it stands full.
    float f =
        tier->num > prev ? static_cast<float>(likes - prev) / static_cast<float>(tier->num - prev) : 1.0f;
    // With tiers at 10 and 30, 15 likes give 5 / 20 = 0.25. 50 likes would give 2 and are held at
    // 1, and fewer than 10 would go negative and are held at 0.
    f = std::clamp(f, 0.0f, 1.0f);
    if (m_pCollectorPart && m_pPosStart)
        m_pCollectorPart->setPosition(m_fBarStartX + f * m_fBarLength, m_pPosStart->getPositionY());
    ShowList(!m_vecRows.empty());
    for (const sLikeInfo& row : m_vecRows)
        SetLocalizedText(WndBase::GetWidgetByName(row.m_pBtnVisit, "text"), "GotoLikeFriendText");
}

// Pays the current tier once. With 35 likes and m_nLikePrizeNum at 10, a tier of 30 pays and moves
// the number to 30; a second click then meets the next tier or the refusal below.
void LikePart::OnPrizeClick(engine::Ref*) {
    sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(false);
    const sLikePrizeInfo* tier = DataCenter::GetInstance()->GetLikePrizeInfo(record->m_nLikePrizeNum);
    if (!tier) return;
    const int likes = SaveDataCenter::GetInstance()->GetAccountInfo()->m_nLikeNum;
    // The last tier, once taken, pays no more.
    if (likes < tier->num || record->m_nLikePrizeNum >= tier->num) {
        UIManager::GetInstance()->PopTipsWnd(TIPS_EMPTY, "Tips_LikeNoPrize", nullptr);
        RestartNamedAction(m_pBtnPrize, "btnNoUse");
        return;
    }
    AnalyticsManager::GetInstance()->putEvent("social", "likePrize", std::to_string(tier->num));
    sPrizeTipsInfo card;
    card.m_strIcon = tier->res;
    // Money comes before tickets: a tier that has both pays only the money.
    if (tier->gold >= 1) {
        // The gold value is a multiplier, not a sum: 60 with an m_llMaxDps of 1000 pays 60000.
        const int64_t money = static_cast<int64_t>(tier->gold) * record->m_llMaxDps;
        record->m_llMoney += money;
        record->m_llRunMoneyEarned += money;
        card.m_nPrizeType = PRIZE_MONEY;
        card.m_llNum = money;
    } else if (tier->point > 0) {
        record->m_nTicket += tier->point;
        card.m_nPrizeType = PRIZE_POINT;
        card.m_llNum = tier->point;
    }
    // Advanced before saving, so the reward and the progress are stored in the same save, and the
    // refresh at the end already shows the next tier.
    record->m_nLikePrizeNum = tier->num;
    SaveDataCenter::GetInstance()->SaveGlobalData(record, true);
    // A tier with neither reward still counts as taken but opens no card.
    if (card.m_nPrizeType != PRIZE_NONE) {
        UIManager::GetInstance()->ShowWndByType(WND_PRIZE_TIPS);
        // The card is a local variable, so the pointer is good only during this call.
        UIManager::GetInstance()->OnMsgByType(WND_PRIZE_TIPS, "", &card);
    }
    OnContentUpdate();
}

void LikePart::OnVisitClick(engine::Ref* sender) {
    auto row = std::find_if(m_vecRows.begin(), m_vecRows.end(),
                            [sender](const sLikeInfo& r) { return r.m_pBtnVisit == sender; });
    if (row == m_vecRows.end() || row->m_nUserID == 0) return;
    UIManager::GetInstance()->ShowWndByType(WND_WAIT);
    // The callback doesn't capture this, so it can run after the tab is gone. It hides the wait
    // window on success and on failure alike.
    ClientManager::GetInstance()->GotoOthersGame(row->m_nUserID, OPEN_UI_LIKE, [](bool ok) {
        AnalyticsManager::GetInstance()->putEvent("social", "visitLike", ok ? "true" : "false");
        if (!ok) UIManager::GetInstance()->PopTipsWnd(TIPS_EMPTY, "Tips_LikeVisitFail", nullptr);
        UIManager::GetInstance()->HideWndByType(WND_WAIT);
    });
}

void LikePart::OnLikeNumChange() {
    if (!m_bShown) return;
    OnContentUpdate();
    // Requested even if a list was already received, since the likers may have changed along with
    // the number.
    RequestInfo();
}

void LikePart::OnScrollEvent() {
    ShowScrollShadows(m_pList, m_pUpShadow, m_pDownShadow);
}
