#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class ListView;
}
}  // namespace engine
class NameNode;

// The friends tab of the social window: doors in rows of three, the first opening a random player's world
// (during the tutorial a built-in friend's), each further one a friend's world, ordered by the friends'
// best income; above them the invitation progress with a prize per new invite and three milestone prizes.
class FriendPart : public BasePart {
public:
    static constexpr int kMilestones = 3;
    static constexpr int kRandVisitCooldown = 60;
    static constexpr int kDoorVisitOpen = 60;

    // One door: its widgets, its last visit and whose world it opens (0: the random door).
    struct sDoorInfo {
        engine::Node* m_pRoot = nullptr;
        engine::Node* m_pDoor = nullptr;
        engine::Node* m_pNormal = nullptr;
        engine::Node* m_pName = nullptr;
        NameNode* m_pNameNode = nullptr;
        engine::Node* m_pDps = nullptr;
        engine::Node* m_pRemainTime = nullptr;
        engine::Node* m_pRandom = nullptr;
        engine::Node* m_pHeadNode = nullptr;
        engine::Node* m_pBtnVisit = nullptr;
        engine::Node* m_pBtnRandVisit = nullptr;
        engine::Node* m_pVisitText = nullptr;
        engine::Node* m_pRandVisitText = nullptr;
        int64_t m_llLastVisitTime = 0;
        int32_t m_nUserID = 0;
    };

    static FriendPart* create(engine::Node* root);
    ~FriendPart() override;
    virtual bool init(engine::Node* root);

    void OnShow() override;
    void OnHide() override;
    void update(float dt) override;
    // 2: the random door's visit button; other: the tab's root.
    engine::Node* GetGuidNode(int index);
    // The tutorial's random visits wait for nothing.
    void ClearRandCooldown() { m_llRandCooldownEnd = 0; }

    void RequestFriendInfo();
    void AddFriendView(int id);
    // Every door but the random one (all: that one too), the rows but the first, and the queued ids.
    void DeleteAllView(bool all);
    // Gives the friend doors their friends by best income, highest first.
    void OnFriendContentUpdate();
    void OnInviteContentUpdate();

    void OnInviteClick(engine::Ref* sender);
    void OnVisitClick(engine::Ref* sender);
    void OnRandClick(engine::Ref* sender);
    void OnSinglePrizeClick(engine::Ref* sender);
    void OnMultiPrizeClick(int index);
    void OnScrollEvent();

    // The ticket card's icon for d invites paid at once.
    static const char* SinglePrizeIcon(int d);
    // Whether friend a stands before friend b: the higher best income of their cached records.
    static bool firendSortFunc(int a, int b);

    const std::vector<sDoorInfo>& GetDoors() const { return m_vecDoors; }
    engine::ui::ListView* GetList() const { return m_pFriendList; }
    size_t GetQueuedCount() const { return m_listFriendIDs.size(); }
    int64_t GetRandCooldownEnd() const { return m_llRandCooldownEnd; }

private:
    struct sMilestone {
        engine::Node* m_pGetBg = nullptr;
        engine::Node* m_pPrizeNode = nullptr;
        engine::Node* m_pGotTag = nullptr;
    };

    void OnInviteNumChange();
    void OnAddFriendEvent(int id);
    void OnDeleteFriendEvent(int id);
    void OnUserBindDataEvent() { m_bFriendListReceived = false; }
    void AddListener(const char* event, std::function<void(void*)> call);

    // The door's widgets shown for the user (0: the random door) from the cached record.
    void FillDoor(sDoorInfo& door, int id);
    static void SetDoorOpen(sDoorInfo& door, bool open);
    void StepDoors();
    void OnRandVisitResult(bool ok);
    // Sends the invitation through the social network; the analytics values name the path taken.
    void SendInvite(const char* sucValue, const char* failValue);
    void OnLoginForInvite(int result);
    // A ticket or tower prize card.
    static void ShowPrizeCard(int type, const std::string& icon, int64_t num, int towerID);

    engine::Node* m_pBtnInvite = nullptr;
    engine::Node* m_pBtnPrize = nullptr;
    engine::Node* m_pPrizeNumBg = nullptr;
    engine::Node* m_pPrizeNum = nullptr;
    engine::Node* m_pBar = nullptr;
    sMilestone m_arrMilestones[kMilestones];
    engine::Node* m_pMilestoneNum = nullptr;
    engine::ui::ListView* m_pFriendList = nullptr;
    engine::Node* m_pUpShadow = nullptr;
    engine::Node* m_pDownShadow = nullptr;
    engine::Node* m_pDoorTemple = nullptr;

    std::vector<sDoorInfo> m_vecDoors;
    std::list<int> m_listFriendIDs;
    float m_fDoorCountdown = 0;
    int64_t m_llRandCooldownEnd = 0;
    bool m_bDoorsCreated = false;
    bool m_bFriendListReceived = false;
};
