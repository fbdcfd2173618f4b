/*
 * Drives the screen laid over another player's world during a visit. init looks up the widgets and
 * builds the steal game once; OnShow and OnHide both close that game, and they start and stop the
 * per-frame update. Clicks on the friend, like and steal buttons raise the wait window, send a
 * request and finish in a callback that lowers it again, whereas likes and steals on built-in
 * friends are answered from local data. A visit can end while an answer is on its way, so the
 * friend check and the steal request compare the visited id before they show buttons or open the
 * game.
 */
#include "online/friend_battle_wnd.h"

#include <memory>

#include "app/game_scene.h"
#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/account_info.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/base/string_utils.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "online/fb_head_node.h"
#include "online/name_node.h"
#include "online/net_manager.h"
#include "online/steal_part.h"
#include "online/visit_prize.h"
#include "panels/panel_tools.h"
#include "panels/prize_tips_info.h"
#include "ui/confirm_wnd.h"
#include "ui/ui_manager.h"

using namespace engine;

namespace {

constexpr int64_t kBuiltInLikePrize = 685;
// Paid when the scaled money prize comes to 0, so a money like is not answered with nothing.
constexpr int64_t kLeastLikePrize = 100;
constexpr int kBuiltInLikeCoolDownHours = 24;
// What a built-in friend has in store for the steal game: 61 at first, 20 once it has been stolen
// from.
constexpr int kStolenBuiltInStorage = 20;
constexpr int kBuiltInStorage = 61;
constexpr int kWideBadgeFrom = 1001;
constexpr float kBadgeWidth = 33;
constexpr float kWideBadgeWidth = 48;
constexpr float kBadgeHeight = 25;
// Prize types in a like reply; PayLikePrize pays nothing for other values.
constexpr int kLikePrizeMoney = 0;
constexpr int kLikePrizePoints = 1;
constexpr float kHeadSize = 100;
constexpr float kNameWidth = 110;
constexpr float kNameHeight = 62;

UIManager* Windows() {
    return UIManager::GetInstance();
}

ClientManager* Client() {
    return ClientManager::GetInstance();
}

void Tip(const std::string& key) {
    Windows()->PopTipsWnd(TIPS_EMPTY, key, nullptr);
}

void Social(const std::string& key, const std::string& value) {
    AnalyticsManager::GetInstance()->putEvent("social", key, value);
}

// The wait window over a request; hidden in its callback, on success and failure alike.
void Wait(bool on) {
    if (on) {
        Windows()->ShowWndByType(WND_WAIT);
    } else {
        Windows()->HideWndByType(WND_WAIT);
    }
}

int VisitedID() {
    return Client()->GetCurGameUserID();
}

std::string CoolDownText(int hours, int minutes) {
    return panel_tools::LocalizedFormat("Tips_LikeCoolDown",
                                        {LocalizedArg::Int(hours), LocalizedArg::Int(minutes)});
}

}  // namespace

// Gives back the reference taken in init; the pointer is still null when init stopped before the
// steal part was made.
FriendBattleWnd::~FriendBattleWnd() {
    if (m_pStealPart) m_pStealPart->release();
}

bool FriendBattleWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    setVisible(false);
    m_pGreyBg = FindWidget("GreyBg");
    panel_tools::SetVisible(m_pGreyBg, false);
    m_pReturnBtn = FindWidget("ReturnBtn");
    m_pTopLeftPart = FindWidget("TopLeftPart");
    Node* card = FindWidget(m_pTopLeftPart, "Bg");
    m_pHeadNode = FindWidget(card, "HeadNode");
    m_pPlayerName = FindWidget(card, "PlayerName");
    m_pDPSNum = FindWidget(card, "DPSNum");
    m_pAddFriendBtn = FindWidget("AddFriendBtn");
    m_pDeleteFriendBtn = FindWidget("DeleteFriendBtn");
    m_pBottomPart = FindWidget("BottomPart");
    m_pLikeBtn = FindWidget(m_pBottomPart, "LikeBtn");
    m_pRedBg = FindWidget(m_pLikeBtn, "RedBg");
    m_pLikeNum = FindWidget(m_pRedBg, "LikeNum");
    m_pStealBtn = FindWidget(m_pBottomPart, "StealBtn");
    m_pLikeTips = FindWidget("likeTips");
    // The like animation may leave the node elsewhere, so each flight is started again from this
    // position.
    if (m_pLikeTips) m_vLikeTipsHome = m_pLikeTips->getPosition();
    m_pNameNode = NameNode::create(dynamic_cast<ui::Text*>(m_pPlayerName), Size(kNameWidth, kNameHeight));
    if (m_pNameNode && card) card->addChild(m_pNameNode);
    panel_tools::OnTouchEnded(m_pReturnBtn, [this](Ref*) { OnReturnBtnClick(); });
    panel_tools::OnTouchEnded(m_pAddFriendBtn, [this](Ref*) { OnAddFriendBtnClick(); });
    panel_tools::OnTouchEnded(m_pDeleteFriendBtn, [this](Ref*) { OnDeleteFriendBtnClick(); });
    panel_tools::OnTouchEnded(m_pLikeBtn, [this](Ref*) { OnLikeBtnClick(); });
    panel_tools::OnTouchEnded(m_pStealBtn, [this](Ref*) { OnStealBtnClick(); });
    m_pStealPart = StealPart::create(FindWidget("StealPart"));
    // Without a steal part the window fails to initialise, which is why the other methods use
    // m_pStealPart with no null check.
    if (!m_pStealPart) return false;
    m_pStealPart->retain();
    m_pStealPart->OnHide();
    return true;
}

void FriendBattleWnd::OnShow() {
    WndBase::OnShow();
    scheduleUpdate();
    m_pStealPart->OnHide();
    panel_tools::SetVisible(m_pLikeTips, false);
    panel_tools::SetVisible(m_pGreyBg, false);
    SetGreyLayerVisible(false);
    OnUpdateContent();
}

// The steal game is closed before updates stop, so it is not left open without the frames that
// update passes to it.
void FriendBattleWnd::OnHide() {
    m_pStealPart->OnHide();
    SetGreyLayerVisible(false);
    unscheduleUpdate();
    WndBase::OnHide();
}

// Compares the income with the last one shown and formats text only on a change. The remembered
// value starts at -1, so even an income of 0 is written on the first frame.
void FriendBattleWnd::update(float dt) {
    GameScene* scene = GameScene::GetInstance();
    const int64_t dps = scene ? scene->GetCurDPS() : 0;
    if (dps != m_llShownDps) {
        m_llShownDps = dps;
        panel_tools::SetText(m_pDPSNum, GetMoneyString(dps));
    }
    m_pStealPart->update(dt);
}

void FriendBattleWnd::OnUpdateContent() {
    sAccountInfo* account = Client()->GetCurSceneUserAccountData();
    if (!account) return;
    if (m_pNameNode) m_pNameNode->SetPlayerName(account->m_strName);
    if (m_pHeadNode) {
        m_pHeadNode->removeAllChildren();
        m_pHeadNode->addChild(
            FBHeadNode::createHead(false, account->m_nUserID, account->m_strFbid, kHeadSize, kHeadSize));
    }
    // Both friend buttons wait for the answer, so a visit never shows the button of the previous one.
    panel_tools::SetVisible(m_pAddFriendBtn, false);
    panel_tools::SetVisible(m_pDeleteFriendBtn, false);
    const int id = account->m_nUserID;
    if (!ClientManager::IsBuiltInFriend(id)) {
        Client()->IsSelfFriend(id, [this, id](bool isFriend) {
            // The answer counts only for the visit that asked: if it was asked for player 7 and
            // the current one is now 9, or the window is hidden, it is dropped.
            if (VisitedID() == id && isVisible()) ShowFriendButtons(isFriend);
        });
    }
    OnUpdateLikeNum(account->m_nLikeNum);
}

void FriendBattleWnd::ShowFriendButtons(bool isFriend) {
    panel_tools::SetVisible(m_pAddFriendBtn, !isFriend);
    panel_tools::SetVisible(m_pDeleteFriendBtn, isFriend);
}

void FriendBattleWnd::OnUpdateLikeNum(int num) {
    if (!m_pRedBg) return;
    if (num < 1) {
        m_pRedBg->setVisible(false);
        return;
    }
    m_pRedBg->setVisible(true);
    m_pRedBg->setContentSize(Size(num < kWideBadgeFrom ? kBadgeWidth : kWideBadgeWidth, kBadgeHeight));
    // Centred again after the resize, because the middle moves with the width: x is 16.5 on the 33
    // badge and 24 on the 48 one.
    if (m_pLikeNum) m_pLikeNum->setPosition(m_pRedBg->getContentSize().width / 2, kBadgeHeight / 2);
    panel_tools::SetText(m_pLikeNum, StringUtils::format("%d", num));
}

Node* FriendBattleWnd::GetGuidNode(int index) {
    return index == 1 ? m_pStealBtn : this;
}

bool FriendBattleWnd::IsStealing() const {
    return m_pStealPart->IsStealing();
}

bool FriendBattleWnd::CloseStealPart() {
    if (!m_pStealPart->IsVisible()) return false;
    m_pStealPart->OnHide();
    SetGreyLayerVisible(false);
    return true;
}

void FriendBattleWnd::OpenStealPart(int storage) {
    m_pStealPart->SetStorageNum(storage);
    SetGreyLayerVisible(true);
    m_pStealPart->OnShow();
}

void FriendBattleWnd::OnReturnBtnClick() {
    SoundManager::GetInstance()->PlayEffect("click");
    if (IsStealing()) return;
    if (CloseStealPart()) return;
    Client()->GoToMyGame();
}

bool FriendBattleWnd::OnReturnKey() {
    if (!IsStealing() && CloseStealPart()) SoundManager::GetInstance()->PlayEffect("click");
    return true;
}

void FriendBattleWnd::OnAddFriendBtnClick() {
    SoundManager::GetInstance()->PlayEffect("click");
    Wait(true);
    Client()->AddFriend(VisitedID(), [this](bool ok) {
        Wait(false);
        Social("addFriend", ok ? "suc" : "false");
        if (!ok) return Tip("Tips_AddFriendFail");
        ShowFriendButtons(true);
        Tip("Tips_AddFriendSuc");
    });
}

void FriendBattleWnd::OnDeleteFriendBtnClick() {
    SoundManager::GetInstance()->PlayEffect("click");
    // Taken before the question, so a yes deletes the player the question was about.
    const int id = VisitedID();
    Windows()->PopTipsWnd(TIPS_YES_NO, "Tips_DeleteFriendTips", [this, id](bool yes) {
        if (!yes) return;
        Wait(true);
        Client()->DeleteFriend(id, [this](bool ok) {
            Wait(false);
            Social("deleteFriend", ok ? "suc" : "false");
            if (!ok) return Tip("Tips_DeleteFriendFail");
            ShowFriendButtons(false);
            Tip("Tips_DeleteFriendSuc");
        });
    });
}

// Closes an open steal game, then splits: a built-in friend is settled locally, a real player
// through a request answered in OnLikeReply.
void FriendBattleWnd::OnLikeBtnClick() {
    SoundManager::GetInstance()->PlayEffect("click");
    if (IsStealing()) return;
    CloseStealPart();
    const int id = VisitedID();
    if (ClientManager::IsBuiltInFriend(id)) return LikeBuiltInFriend(id);
    Wait(true);
    // The callback runs at once, before Like returns, when nothing could be sent.
    auto inFlight = std::make_shared<bool>(false);
    *inFlight = Client()->Like(id, [this, inFlight](bool ok, int typeOrCooldown, int prizeNum) {
        // The flag is shared because the callback can outlive this method. It still reads false
        // when the callback runs inside Like, which tells OnLikeReply that no reply arrived and
        // that the return code says nothing about this like.
        OnLikeReply(ok, typeOrCooldown, prizeNum, *inFlight);
    });
}

// Pays the fixed prize once and marks the friend as liked; while the mark stands, further likes
// get only the cool-down text. Without data for the friend nothing is paid.
void FriendBattleWnd::LikeBuiltInFriend(int id) {
    sOthersData* data = Client()->GetOthersData(id);
    if (!data) return;
    if (data->m_bLiked) return Tip(CoolDownText(kBuiltInLikeCoolDownHours, 0));
    VisitPrize::PayMoney(kBuiltInLikePrize, "CoinPrize2");
    data->m_bLiked = true;
}

// typeOrCooldown has two meanings: the prize type on success, the seconds left when the server
// refuses because of the cool-down. The seconds are split up and the text shows hours and minutes
// only.
void FriendBattleWnd::OnLikeReply(bool ok, int typeOrCooldown, int prizeNum, bool received) {
    Wait(false);
    if (!ok) {
        // Only a reply the server sent with code 2 is a cool-down; no answer at all is a failure.
        if (!received || NetManager::GetInstance()->GetRetCode() != NET_RET_LIKE_COOLDOWN)
            return Tip("Tips_LikeFail");
        int hours = 0, minutes = 0, seconds = 0;
        ConvertSec(typeOrCooldown, hours, minutes, seconds);
        return Tip(CoolDownText(hours, minutes));
    }
    if (sAccountInfo* account = Client()->GetCurSceneUserAccountData()) OnUpdateLikeNum(account->m_nLikeNum);
    if (!m_pLikeTips) return PayLikePrize(typeOrCooldown, prizeNum);
    // Stops a flight still under way and undoes its changes, so the new one starts at the home
    // position and full size.
    m_pLikeTips->stopAllActions();
    m_pLikeTips->setPosition(m_vLikeTipsHome);
    m_pLikeTips->setScale(1.0f);
    m_pLikeTips->setVisible(true);
    // Sequence needs an action with an end. When the named one is absent or of another kind, the
    // cast gives null and the prize callback runs alone, so the prize is still paid.
    auto* flight = dynamic_cast<FiniteTimeAction*>(
        ParticleManager::GetInstance()->GeneralAction("ui_FriendBattle_LikeTips", nullptr));
    auto* prize = CallFunc::create([this, typeOrCooldown, prizeNum] {
        m_pLikeTips->setVisible(false);
        PayLikePrize(typeOrCooldown, prizeNum);
    });
    m_pLikeTips->runAction(flight ? static_cast<Action*>(Sequence::create(flight, prize, nullptr)) : prize);
}

void FriendBattleWnd::PayLikePrize(int prizeType, int prizeNum) {
    const sMiscConfig* misc = DataCenter::GetInstance()->GetMiscConfig();
    if (prizeType == kLikePrizeMoney) {
        Social("like", "money");
        const int64_t money = VisitPrize::ScaledMoney(prizeNum, misc->likecoin);
        VisitPrize::PayMoney(money == 0 ? kLeastLikePrize : money, "CoinPrize2");
    } else if (prizeType == kLikePrizePoints) {
        Social("like", "point");
        sAdPrizeInfo prize;
        prize.m_nPrizeType = PRIZE_POINT;
        prize.m_strLabel = "like";
        prize.m_strAdBtnText = "likeDouble";
        prize.m_strTitle = "Tips_LikeAd";
        prize.m_strIcon = "PointPrize1";
        prize.m_strDoubleIcon = "PointPrize2";
        prize.m_llNum = prizeNum;
        // The product is cut to a whole number: 5 points with a factor of 1.5 would offer 7.
        prize.m_llDoubleNum = static_cast<int64_t>(prizeNum * misc->likedouble);
        VisitPrize::OfferDoubled(prize);
    }
}

void FriendBattleWnd::OnStealBtnClick() {
    SoundManager::GetInstance()->PlayEffect("click");
    if (IsStealing()) return;
    CloseStealPart();
    const int id = VisitedID();
    if (ClientManager::IsBuiltInFriend(id)) {
        sOthersData* data = Client()->GetOthersData(id);
        return OpenStealPart(data && data->m_bStolen ? kStolenBuiltInStorage : kBuiltInStorage);
    }
    Wait(true);
    const bool sent = NetManager::GetInstance()->GetOtherOfflinePrize(id, [this, id](bool ok, int storage) {
        Wait(false);
        if (!ok) return Tip("Tips_NoSteal");
        if (VisitedID() == id && isVisible()) OpenStealPart(storage);
    });
    if (sent) return;
    // An unsent request is settled here: the wait window would otherwise stay up with no answer to
    // lower it.
    Wait(false);
    Tip("Tips_NoSteal");
}
