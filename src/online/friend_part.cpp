/*
 * Fills the friend panel: a scrolling list of doors to other players' worlds, and the prizes for
 * inviting friends. The first door leads to a random player, the others to friends. Friend ids
 * arrive in one reply, wait in m_listFriendIDs and are turned into doors by update, one per frame,
 * after which the doors are sorted by income. A slower step in update closes doors and counts down
 * the random visit. Invite prizes compare the account's invite count with what the saved global
 * record marks as paid, and custom events trigger refreshes.
 */
#include "online/friend_part.h"

#include <algorithm>
#include <cstdio>

#include "common/custom_events.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/app/director.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "online/fb_head_node.h"
#include "online/name_node.h"
#include "online/net_manager.h"
#include "online/row_slots.h"
#include "online/social_manager.h"
#include "panels/panel_tools.h"
#include "panels/prize_tips_info.h"
#include "panels/ui_remind_manager.h"
#include "tutorial/guid_manager.h"
#include "ui/confirm_wnd.h"
#include "ui/ui_manager.h"

using namespace panel_tools;

namespace {

// Invites needed for each milestone prize.
constexpr int kMilestoneInvites[FriendPart::kMilestones] = {1, 3, 6};
const char* const kMilestoneNodes[FriendPart::kMilestones] = {"prize1", "prize2", "prize3"};
// The tower the third milestone gives.
constexpr int kMilestoneTower = 1001;
// The built-in friends the tutorial's two visiting steps open.
struct sTutorialVisit {
    int step;
    int friendID;
};
// At these steps a click on the random door leads to a fixed friend; it asks for no random player
// and starts no cool-down.
constexpr sTutorialVisit kTutorialVisits[] = {{1500, -1}, {1900, -2}};
constexpr float kDoorStep = 1.0f;
constexpr float kHeadSide = 48;
const engine::Size kNameBox(80, 22);
constexpr float kOpenSkewY = -5;
constexpr float kOpenScaleX = 0.95f;
constexpr float kMilestoneIconScale = 0.43f;
constexpr float kGotTagPulse = 0.3f;
constexpr float kGotTagScale = 1.2f;
constexpr char kBindCheckKey[] = "bindFBID";
// One check a second with 9999 repeats, so the wait for a user id after login ends by itself in
// under three hours.
constexpr float kBindCheckInterval = 1.0f;
constexpr unsigned kBindCheckRepeats = 9999;
// The picture the social network shows with an invitation.
constexpr char kInvitePicture[] = "https://idle-tapper.example/invite.png";

void Analytics(const std::string& key, const std::string& value) {
    AnalyticsManager::GetInstance()->putEvent("social", key, value);
}

// A player whose data is not cached counts as 0 and so sorts behind those with an income.
int64_t CachedDps(int id) {
    const NetManager::sOtherUserInfo* info = NetManager::GetInstance()->GetOtherData(id);
    return info ? info->m_llDps : 0;
}

sAccountInfo* Account() {
    return SaveDataCenter::GetInstance()->GetAccountInfo();
}

void ShowWait(bool show) {
    if (show) {
        UIManager::GetInstance()->ShowWndByType(WND_WAIT);
    } else {
        UIManager::GetInstance()->HideWndByType(WND_WAIT);
    }
}

void PopTips(int type, const std::string& key, std::function<void(bool)> answer = nullptr) {
    UIManager::GetInstance()->PopTipsWnd(type, key, std::move(answer));
}

}  // namespace

FriendPart* FriendPart::create(engine::Node* root) {
    if (!root) return nullptr;
    return engine::create<FriendPart>(root);
}

FriendPart::~FriendPart() {
    // The bind check scheduled in OnLoginForInvite captures this object, so it must not outlive
    // it.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool FriendPart::init(engine::Node* root) {
    m_pRoot = root;
    m_pBtnInvite = WndBase::GetWidgetByName(root, "btnInvite");
    OnClick(m_pBtnInvite, [this](engine::Ref* sender) { OnInviteClick(sender); });
    m_pBtnPrize = WndBase::GetWidgetByName(root, "btnPrize");
    OnClick(m_pBtnPrize, [this](engine::Ref* sender) { OnSinglePrizeClick(sender); });
    m_pPrizeNumBg = WndBase::GetWidgetByName(m_pBtnPrize, "prizeNumBg");
    m_pPrizeNum = WndBase::GetWidgetByName(m_pPrizeNumBg, "Num");
    SetVisible(m_pPrizeNumBg, false);
    m_pBar = WndBase::GetWidgetByName(root, "bar");
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(m_pBar)) bar->setPercent(0);

    const sMiscConfig* misc = DataCenter::GetInstance()->GetMiscConfig();
    const std::string icons[kMilestones] = {misc->multiInviteRes1, misc->multiInviteRes2, "CongIcon"};
    for (int i = 0; i < kMilestones; ++i) {
        engine::Node* prize = WndBase::GetWidgetByName(root, kMilestoneNodes[i]);
        sMilestone& milestone = m_arrMilestones[i];
        milestone.m_pGetBg = WndBase::GetWidgetByName(prize, "getBg");
        milestone.m_pPrizeNode = WndBase::GetWidgetByName(prize, "prizeNode");
        milestone.m_pGotTag = WndBase::GetWidgetByName(prize, "gotTag");
        SetVisible(milestone.m_pGetBg, false);
        OnClick(milestone.m_pGetBg, [this, i](engine::Ref*) { OnMultiPrizeClick(i); });
        if (milestone.m_pPrizeNode && !icons[i].empty()) {
            if (ParticleBase* icon = ParticleManager::GetInstance()->CreateParticle(icons[i])) {
                if (i < kMilestones - 1) icon->setScale(kMilestoneIconScale);
                milestone.m_pPrizeNode->addChild(icon);
            }
        }
        if (i == kMilestones - 1) m_pMilestoneNum = WndBase::GetWidgetByName(prize, "num");
    }
    // The third milestone shows how many it gives.
    char amount[32];
    std::snprintf(amount, sizeof(amount), "x%d", static_cast<int>(misc->multiInvite3));
    SetText(m_pMilestoneNum, amount);
    SetVisible(m_pMilestoneNum, true);

    m_pFriendList = WndBase::FindWidget<engine::ui::ListView>(root, "friendList");
    m_pUpShadow = WndBase::GetWidgetByName(root, "upShadow");
    m_pDownShadow = WndBase::GetWidgetByName(root, "downShadow");
    SetVisible(m_pUpShadow, false);
    SetVisible(m_pDownShadow, false);
    m_pDoorTemple = WndBase::GetWidgetByName(root, "doorTemple");
    if (m_pDoorTemple) {
        // Only a model that AddFriendView hands over for each new door, so it stays hidden itself;
        // at the origin it brings no offset of its own.
        m_pDoorTemple->setVisible(false);
        m_pDoorTemple->setPosition(engine::Vec2::ZERO);
    }
    SetUpRowList(m_pFriendList, WndBase::GetWidgetByName(root, "line"), 388);
    if (m_pFriendList) {
        m_pFriendList->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType type) {
            if (type == engine::ui::ScrollView::EventType::CONTAINER_MOVED) OnScrollEvent();
        });
    }

    AddListener(EVENT_CLIENT_INVITE_CHANGE, [this](void*) { OnInviteNumChange(); });
    // These two events carry a pointer to the friend's id. A missing one becomes 0, which both
    // handlers ignore.
    AddListener(EVENT_CLIENT_NEW_FRIEND,
                [this](void* id) { OnAddFriendEvent(id ? *static_cast<int*>(id) : 0); });
    AddListener(EVENT_CLIENT_DELETE_FRIEND,
                [this](void* id) { OnDeleteFriendEvent(id ? *static_cast<int*>(id) : 0); });
    AddListener(EVENT_USE_BIND_DATA_SUCCESS, [this](void*) { OnUserBindDataEvent(); });
    return true;
}

void FriendPart::AddListener(const char* event, std::function<void(void*)> call) {
    m_vecEventListeners.push_back(
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            event, [call](engine::EventCustom* e) { call(e->getUserData()); }));
}

engine::Node* FriendPart::GetGuidNode(int index) {
    if (index == 2 && !m_vecDoors.empty() && m_vecDoors.front().m_pBtnRandVisit)
        return m_vecDoors.front().m_pBtnRandVisit;
    return m_pRoot;
}

// The first show makes the random door, id 0, before anything refers to the front of m_vecDoors.
// DeleteAllView(true) clears the flag, so the next show makes it again.
void FriendPart::OnShow() {
    BasePart::OnShow();
    if (!m_bDoorsCreated) {
        AddFriendView(0);
        m_bDoorsCreated = true;
    }
    // Asked again at each show until a list with at least one friend has arrived.
    if (!m_bFriendListReceived) RequestFriendInfo();
    // At zero, the first update steps the doors at once instead of after a second.
    m_fDoorCountdown = 0;
    OnInviteContentUpdate();
    OnFriendContentUpdate();
    UIRemindManager::GetInstance()->AddCallBack(this, [this](int type, int, bool on) {
        if (type == REMIND_SINGLE_PRIZE) SetRemindMark(m_pPrizeNumBg, on);
    });
}

void FriendPart::OnHide() {
    BasePart::OnHide();
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

// Replaces the friend doors on a good reply. DeleteAllView also empties m_listFriendIDs, so the
// new ids may only be queued after it; update then builds the doors. A failed reply leaves the old
// doors, and an empty one removes them but does not count as received.
void FriendPart::RequestFriendInfo() {
    ClientManager::GetInstance()->GetFriendList([this](bool ok, int, std::vector<int>* ids) {
        if (!ok) return;
        if (ids && !ids->empty()) m_bFriendListReceived = true;
        DeleteAllView(false);
        if (ids) m_listFriendIDs.assign(ids->begin(), ids->end());
    });
}

// Adds a door at the end of the list; id 0 makes it the random one. Every copy has the widgets of
// both kinds, and FillDoor shows the set that fits, so a friend's door can later be filled with
// another friend.
void FriendPart::AddFriendView(int id) {
    engine::Node* clone = AddToRowSlot(m_pFriendList, m_pDoorTemple);
    if (!clone) return;

    sDoorInfo door;
    door.m_pRoot = clone;
    door.m_pDoor = WndBase::GetWidgetByName(clone, "door");
    door.m_pNormal = WndBase::GetWidgetByName(clone, "normal");
    door.m_pName = WndBase::GetWidgetByName(clone, "name");
    door.m_pDps = WndBase::GetWidgetByName(clone, "dps");
    door.m_pRemainTime = WndBase::GetWidgetByName(clone, "remainTime");
    door.m_pRandom = WndBase::GetWidgetByName(clone, "random");
    door.m_pHeadNode = WndBase::GetWidgetByName(clone, "headNode");
    door.m_pBtnVisit = WndBase::GetWidgetByName(clone, "btnVisit");
    door.m_pBtnRandVisit = WndBase::GetWidgetByName(clone, "btnRandVisit");
    door.m_pVisitText = WndBase::GetWidgetByName(door.m_pBtnVisit, "text");
    door.m_pRandVisitText = WndBase::GetWidgetByName(door.m_pBtnRandVisit, "text");
    door.m_pNameNode = NameNode::create(dynamic_cast<engine::ui::Text*>(door.m_pName), kNameBox);
    if (door.m_pNameNode) clone->addChild(door.m_pNameNode);
    OnClick(door.m_pBtnVisit, [this](engine::Ref* sender) { OnVisitClick(sender); });
    OnClick(door.m_pBtnRandVisit, [this](engine::Ref* sender) { OnRandClick(sender); });
    SetLocalizedText(door.m_pVisitText, "VisitFriendText");
    SetLocalizedText(door.m_pRandVisitText, "VisitRandText");
    SetVisible(door.m_pRemainTime, false);
    FillDoor(door, id);
    m_vecDoors.push_back(door);
}

void FriendPart::FillDoor(sDoorInfo& door, int id) {
    // A door that keeps its player keeps its head (and the picture on its way).
    const bool keepHead =
        door.m_pHeadNode && door.m_nUserID == id && door.m_pHeadNode->getChildrenCount() > 0;
    // Set only after keepHead is worked out, since that compares the new id with the old one.
    door.m_nUserID = id;
    const bool random = id == 0;
    SetVisible(door.m_pRandom, random);
    SetVisible(door.m_pBtnRandVisit, random);
    SetVisible(door.m_pNormal, !random);
    SetVisible(door.m_pBtnVisit, !random);
    if (door.m_pHeadNode && !keepHead) door.m_pHeadNode->removeAllChildren();
    if (random) {
        if (door.m_pHeadNode && !keepHead)
            door.m_pHeadNode->addChild(FBHeadNode::createRandHead(kHeadSide, kHeadSide));
        return;
    }
    const NetManager::sOtherUserInfo* info = NetManager::GetInstance()->GetOtherData(id);
    if (door.m_pNameNode) door.m_pNameNode->SetPlayerName(info ? info->m_strName : "");
    SetText(door.m_pDps, info ? GetMoneyString(info->m_llDps) : "");
    if (info && door.m_pHeadNode && !keepHead)
        door.m_pHeadNode->addChild(FBHeadNode::createHead(false, id, info->m_strFbid, kHeadSide, kHeadSide));
}

void FriendPart::SetDoorOpen(sDoorInfo& door, bool open) {
    if (!door.m_pDoor) return;
    door.m_pDoor->setSkewY(open ? kOpenSkewY : 0);
    door.m_pDoor->setScaleX(open ? kOpenScaleX : 1.0f);
}

// Drops the friends still queued and the doors. With all set the random door goes too and the next
// OnShow starts afresh; otherwise it stays as the first entry.
void FriendPart::DeleteAllView(bool all) {
    m_listFriendIDs.clear();
    if (!m_pFriendList) {
        m_vecDoors.clear();
        return;
    }
    // Counts rows, not doors: the first row stays because the random door is in it.
    const size_t keepRows = all || m_vecDoors.empty() ? 0 : 1;
    // Each door leaves its parent before the vector forgets it. Removing rows alone would not
    // reach a friend's door that shares the kept first row.
    for (size_t i = all ? 0 : 1; i < m_vecDoors.size(); ++i) m_vecDoors[i].m_pRoot->removeFromParent();
    m_vecDoors.resize(all ? 0 : std::min<size_t>(m_vecDoors.size(), 1));
    while (m_pFriendList->getItems().size() > keepRows) m_pFriendList->removeLastItem();
    if (all) m_bDoorsCreated = false;
}

// Builds at most one queued door per frame, which spreads the work of a long list. With three ids
// queued, three frames build them and the third also sorts.
void FriendPart::update(float dt) {
    if (!m_listFriendIDs.empty()) {
        AddFriendView(m_listFriendIDs.front());
        m_listFriendIDs.pop_front();
        if (m_listFriendIDs.empty()) OnFriendContentUpdate();
    }
    m_fDoorCountdown -= dt;
    if (m_fDoorCountdown > 0) return;
    m_fDoorCountdown = kDoorStep;
    StepDoors();
}

// Shows the seconds left on the random door, for example 3 when the cool-down ends at 100 and it
// is 97, and closes the door when they run out. Friends' doors close once their last visit is more
// than kDoorVisitOpen seconds ago.
void FriendPart::StepDoors() {
    if (m_vecDoors.empty()) return;
    const int64_t now = GetCurrentTimeS();
    sDoorInfo& random = m_vecDoors.front();
    if (now < m_llRandCooldownEnd) {
        SetVisible(random.m_pRemainTime, true);
        SetText(
            random.m_pRemainTime,
            LocalizedFormat("misc_TimeS", {LocalizedArg::Int(static_cast<int>(m_llRandCooldownEnd - now))}));
    } else {
        SetVisible(random.m_pRemainTime, false);
        SetDoorOpen(random, false);
    }
    for (size_t i = 1; i < m_vecDoors.size(); ++i)
        if (now - m_vecDoors[i].m_llLastVisitTime > kDoorVisitOpen) SetDoorOpen(m_vecDoors[i], false);
}

// d is the number of invites paid at once: 1 gives the first icon, 2 or 3 the second, 4 and more
// the third.
const char* FriendPart::SinglePrizeIcon(int d) {
    return d <= 1 ? "PointPrize1" : d <= 3 ? "PointPrize2" : "PointPrize3";
}

bool FriendPart::firendSortFunc(int a, int b) {
    return CachedDps(a) > CachedDps(b);
}

// Sorts the players, not the doors: ids and visit times are copied out, ordered and written back
// into the doors in place. If the doors hold player 5 with income 10 and player 8 with income 30,
// the first friend door becomes 8's. The random door at index 0 takes no part.
void FriendPart::OnFriendContentUpdate() {
    if (m_vecDoors.empty()) return;
    std::vector<std::pair<int, int64_t>> friends;  // id and last visit, which go with the friend
    for (size_t i = 1; i < m_vecDoors.size(); ++i)
        friends.emplace_back(m_vecDoors[i].m_nUserID, m_vecDoors[i].m_llLastVisitTime);
    // Stable, so friends with equal income, or without cached data, keep their places between
    // refreshes.
    std::stable_sort(friends.begin(), friends.end(),
                     [](const auto& a, const auto& b) { return firendSortFunc(a.first, b.first); });
    for (size_t i = 1; i < m_vecDoors.size(); ++i) {
        sDoorInfo& door = m_vecDoors[i];
        FillDoor(door, friends[i - 1].first);
        door.m_llLastVisitTime = friends[i - 1].second;
        // The open state belongs to the player and must move along; the limit matches the one in
        // StepDoors.
        SetDoorOpen(door, GetCurrentTimeS() - door.m_llLastVisitTime <= kDoorVisitOpen);
        SetLocalizedText(door.m_pVisitText, "VisitFriendText");
    }
    SetLocalizedText(m_vecDoors.front().m_pRandVisitText, "VisitRandText");
}

void FriendPart::OnRandClick(engine::Ref* sender) {
    if (GetCurrentTimeS() < m_llRandCooldownEnd) {
        RestartNamedAction(dynamic_cast<engine::Node*>(sender), "btnNoUse");
        return;
    }
    const int step = GuidManager::GetGuidStep();
    for (const sTutorialVisit& visit : kTutorialVisits) {
        if (visit.step != step) continue;
        ClientManager::GetInstance()->GotoOthersGame(visit.friendID, OPEN_UI_FRIEND);
        return;
    }
    ShowWait(true);
    // Used for a refused answer as well as for a request that was not sent, so the wait window is
    // lowered in both cases.
    auto fail = [] {
        PopTips(TIPS_EMPTY, "Tips_RandVisitFail");
        ShowWait(false);
    };
    const bool sent = NetManager::GetInstance()->GetRandUserID([this, fail](bool ok, int id) {
        if (!ok || id == 0) {
            fail();
            return;
        }
        ClientManager::GetInstance()->GotoOthersGame(id, OPEN_UI_FRIEND,
                                                     [this](bool visited) { OnRandVisitResult(visited); });
    });
    if (!sent) fail();
}

void FriendPart::OnRandVisitResult(bool ok) {
    Analytics("visitRand", ok ? "true" : "false");
    if (ok) {
        // The cool-down starts only after a visit that worked, so a failed one can be tried again
        // at once.
        m_llRandCooldownEnd = GetCurrentTimeS() + kRandVisitCooldown;
        if (!m_vecDoors.empty()) SetDoorOpen(m_vecDoors.front(), true);
    } else {
        PopTips(TIPS_EMPTY, "Tips_RandVisitFail");
    }
    ShowWait(false);
}

void FriendPart::OnVisitClick(engine::Ref* sender) {
    // The player is looked up through the clicked button at click time, because sorting may have
    // given the door to someone else since it was made.
    auto door = std::find_if(m_vecDoors.begin(), m_vecDoors.end(),
                             [sender](const sDoorInfo& d) { return d.m_pBtnVisit == sender; });
    if (door == m_vecDoors.end() || door->m_nUserID == 0) return;
    // Copied because doors may be sorted or rebuilt before the answer; the callback then finds the
    // door by id, not by the iterator.
    const int id = door->m_nUserID;
    ShowWait(true);
    ClientManager::GetInstance()->GotoOthersGame(id, OPEN_UI_FRIEND, [this, id](bool ok) {
        Analytics("visitFriend", ok ? "true" : "false");
        if (ok) {
            for (sDoorInfo& d : m_vecDoors) {
                if (d.m_nUserID != id) continue;
                d.m_llLastVisitTime = GetCurrentTimeS();
                SetDoorOpen(d, true);
            }
        } else {
            PopTips(TIPS_EMPTY, "Tips_VisitFail");
        }
        ShowWait(false);
    });
}

// With 4 invites, 1 of them paid, the badge shows 3, the bar stands at about 67 percent and the
// milestones at 1 and 3 count as reached.
void FriendPart::OnInviteContentUpdate() {
    const int n = Account()->m_nInviteNum;
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true);
    const int unpaid = n - record->m_nInvitePrizeNum;
    SetVisible(m_pPrizeNumBg, unpaid > 0);
    if (unpaid > 0) SetText(m_pPrizeNum, std::to_string(unpaid));
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(m_pBar))
        bar->setPercent(100.0f * static_cast<float>(std::min(std::max(n, 0), 6)) / 6.0f);
    for (int i = 0; i < kMilestones; ++i) {
        sMilestone& milestone = m_arrMilestones[i];
        const bool reached = n >= kMilestoneInvites[i];
        // Cleared first in every case, as the endless pulse of an earlier refresh would otherwise
        // run beside the new one.
        if (milestone.m_pGotTag) {
            milestone.m_pGotTag->stopAllActions();
            milestone.m_pGotTag->setScale(1.0f);
            milestone.m_pGotTag->setVisible(false);
        }
        SetVisible(milestone.m_pGetBg, reached);
        // Bit i of the flag marks milestone i as paid. A paid one keeps its background but loses
        // the pulsing tag.
        if (!reached || (record->m_nInviteMultiPrizeFlag & (1 << i)) || !milestone.m_pGotTag) continue;
        milestone.m_pGotTag->setVisible(true);
        milestone.m_pGotTag->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(kGotTagPulse, kGotTagScale),
                                     engine::ScaleTo::create(kGotTagPulse, 1.0f))));
    }
}

void FriendPart::ShowPrizeCard(int type, const std::string& icon, int64_t num, int towerID) {
    UIManager* windows = UIManager::GetInstance();
    // The window is shown before the message that fills it. The card is a local variable, so its
    // pointer is good only during that call.
    windows->ShowWndByType(WND_PRIZE_TIPS);
    sPrizeTipsInfo card;
    card.m_nPrizeType = type;
    card.m_strIcon = icon;
    card.m_llNum = num;
    card.m_nTowerID = towerID;
    windows->OnMsgByType(WND_PRIZE_TIPS, "", &card);
}

// Pays all unpaid invites in one go. With 5 invites, 2 of them paid, and a rate of 10, d is 3, the
// prize 30 tickets and the icon PointPrize2.
void FriendPart::OnSinglePrizeClick(engine::Ref*) {
    const int n = Account()->m_nInviteNum;
    sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(false);
    if (record->m_nInvitePrizeNum >= n) {
        PopTips(TIPS_EMPTY, "Tips_NoSingleInvitePrize");
        RestartNamedAction(m_pBtnPrize, "btnNoUse");
        return;
    }
    Analytics("inviteMultiPrize", "num");
    const int d = n - record->m_nInvitePrizeNum;
    const int tickets = static_cast<int>(d * DataCenter::GetInstance()->GetMiscConfig()->singleInvite);
    record->m_nTicket += tickets;
    // Raised to the full count in the same save as the tickets, so the same invites are not paid a
    // second time.
    record->m_nInvitePrizeNum = n;
    SaveDataCenter::GetInstance()->SaveGlobalData(record, true);
    ShowPrizeCard(PRIZE_POINT, SinglePrizeIcon(d), tickets, 0);
    SetVisible(m_pPrizeNumBg, false);
}

// Claims one milestone. The background stays visible after a claim, so the paid bit has to be
// checked here.
void FriendPart::OnMultiPrizeClick(int i) {
    if (i < 0 || i >= kMilestones) return;
    sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(false);
    if (Account()->m_nInviteNum < kMilestoneInvites[i] || (record->m_nInviteMultiPrizeFlag & (1 << i)))
        return;
    Analytics("inviteMultiPrize", std::to_string(i));
    record->m_nInviteMultiPrizeFlag |= 1 << i;
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    const sMiscConfig* misc = DataCenter::GetInstance()->GetMiscConfig();
    if (i == kMilestones - 1) {
        saves->SaveGlobalData(record, true);
        saves->UnlockTower(kMilestoneTower);
        saves->SetTowerNew(kMilestoneTower, true);
        UIManager::GetInstance()->OnMsgByType(WND_FUNC, "NewTower", 0, 0);
        ShowPrizeCard(PRIZE_TOWER_NEW, "", 0, kMilestoneTower);
    } else {
        const float amount = i == 0 ? misc->multiInvite1 : misc->multiInvite2;
        // The sum is cut to a whole number: 12 tickets and 2.5 more make 14, while the card shows
        // 2.
        record->m_nTicket = static_cast<int>(static_cast<float>(record->m_nTicket) + amount);
        saves->SaveGlobalData(record, true);
        ShowPrizeCard(PRIZE_POINT, i == 0 ? misc->multiInviteRes1 : misc->multiInviteRes2,
                      static_cast<int64_t>(amount), 0);
    }
    if (engine::Node* tag = m_arrMilestones[i].m_pGotTag) {
        tag->stopAllActions();
        tag->setVisible(false);
    }
}

void FriendPart::OnInviteClick(engine::Ref*) {
    Analytics("invite", "click");
    if (!SocialManager::GetInstance()->GetFacebookUserID().empty()) {
        ShowWait(true);
        SendInvite("loginSuc", "loginFail");
        return;
    }
    PopTips(TIPS_YES_NO, "ConfirmLoginFb", [this](bool yes) {
        if (!yes) {
            RestartNamedAction(m_pBtnInvite, "btnNoUse");
            Analytics("invite", "noLoginCancle");
            return;
        }
        ShowWait(true);
        SocialManager::GetInstance()->FacebookLogin([this](int result) { OnLoginForInvite(result); });
    });
}

void FriendPart::OnLoginForInvite(int result) {
    if (result != 1) {
        ShowWait(false);
        Analytics("invite", "noLoginLoginFail");
        return;
    }
    // A successful login does not mean the user id is there yet, so it is polled for. An older
    // check under the same key is dropped first, which leaves one at a time.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->unschedule(kBindCheckKey, this);
    scheduler->schedule(
        [this](float) {
            if (SocialManager::GetInstance()->GetFacebookUserID().empty()) return;
            // Stopped before the invitation goes out, so one login sends one.
            engine::Director::getInstance()->getScheduler()->unschedule(kBindCheckKey, this);
            SendInvite("noLoginSuc", "noLoginFail");
        },
        this, kBindCheckInterval, kBindCheckRepeats, 0, false, kBindCheckKey);
}

// The two values are the analytics entries for success and failure; copies go into the callback,
// which may run after this method has returned. Result 1 is success and all else a failure.
void FriendPart::SendInvite(const char* sucValue, const char* failValue) {
    const std::string suc = sucValue;
    const std::string fail = failValue;
    SocialManager::GetInstance()->InviteFacebookFriend(kInvitePicture, "", [this, suc, fail](int result) {
        if (result == 1) {
            PopTips(TIPS_YES, "InviteSentMsg");
            Analytics("invite", suc);
        } else {
            PopTips(TIPS_YES, "InviteFailedMsg");
            RestartNamedAction(m_pBtnInvite, "btnNoUse");
            Analytics("invite", fail);
        }
        ShowWait(false);
    });
}

void FriendPart::OnScrollEvent() {
    ShowScrollShadows(m_pFriendList, m_pUpShadow, m_pDownShadow);
}

void FriendPart::OnInviteNumChange() {
    if (m_bDoorsCreated) OnInviteContentUpdate();
}

void FriendPart::OnAddFriendEvent(int id) {
    // A friend made before the doors exist arrives with the next list.
    if (id > 0 && m_bDoorsCreated) AddFriendView(id);
}

// Loads the whole list again instead of removing one door, so the deleted friend's door stays
// until a good reply arrives.
void FriendPart::OnDeleteFriendEvent(int id) {
    if (id > 0) RequestFriendInfo();
}
