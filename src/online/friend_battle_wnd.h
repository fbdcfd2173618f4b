#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "ui/wnd_base.h"

class NameNode;
class StealPart;
struct sAccountInfo;

// The HUD of another player's world (window type 6): the visited player's head, name, income and like
// count, the buttons to add or delete the friend, to like, to open the steal game and to go home.
class FriendBattleWnd : public WndBase {
public:
    ~FriendBattleWnd() override;

    bool init(const WndSpec& row) override;
    int GetWndType() const override { return WND_FRIEND_BATTLE; }
    void OnShow() override;
    void OnHide() override;
    void update(float dt) override;
    // The back key never leaves the world: it closes an open steal game (not while stealing).
    bool OnReturnKey() override;
    // The visited player's card and friend buttons, from the shown world's account.
    virtual void OnUpdateContent();
    // The like badge: hidden below 1, 33 wide up to 1000 and 48 above.
    virtual void OnUpdateLikeNum(int num);

    StealPart* GetStealPart() const { return m_pStealPart; }
    // 1: the steal button; anything else: the window (the tutorial's pointers).
    engine::Node* GetGuidNode(int index);

    void OnReturnBtnClick();
    void OnAddFriendBtnClick();
    void OnDeleteFriendBtnClick();
    void OnLikeBtnClick();
    void OnStealBtnClick();

private:
    bool IsStealing() const;
    // Hides an open steal game and the grey layer; false when it was not open.
    bool CloseStealPart();
    void OpenStealPart(int storage);
    // A real player's like reply: the badge, the flying heart, then the prize; or the failure's text.
    void OnLikeReply(bool ok, int typeOrCooldown, int prizeNum, bool received);
    void PayLikePrize(int prizeType, int prizeNum);
    void LikeBuiltInFriend(int id);
    void ShowFriendButtons(bool isFriend);

    StealPart* m_pStealPart = nullptr;
    engine::Node* m_pGreyBg = nullptr;
    engine::Node* m_pReturnBtn = nullptr;
    engine::Node* m_pTopLeftPart = nullptr;
    engine::Node* m_pHeadNode = nullptr;
    engine::Node* m_pPlayerName = nullptr;
    NameNode* m_pNameNode = nullptr;
    engine::Node* m_pDPSNum = nullptr;
    engine::Node* m_pAddFriendBtn = nullptr;
    engine::Node* m_pDeleteFriendBtn = nullptr;
    engine::Node* m_pBottomPart = nullptr;
    engine::Node* m_pLikeBtn = nullptr;
    engine::Node* m_pRedBg = nullptr;
    engine::Node* m_pLikeNum = nullptr;
    engine::Node* m_pStealBtn = nullptr;
    engine::Node* m_pLikeTips = nullptr;
    engine::Vec2 m_vLikeTipsHome;
    int64_t m_llShownDps = -1;
};
