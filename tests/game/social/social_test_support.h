#pragma once

#include <map>
#include <string>

#include "../online/server_test_support.h"
#include "engine/ui/text.h"
#include "online/friend_part.h"
#include "online/like_part.h"
#include "online/rank_part.h"
#include "online/social_wnd.h"

// The whole game logged in to a loopback GameServer of its own, in its own world, with other players seeded
// on the server as a test needs them; the social window is opened as the HUD's button opens it.
class SocialTest : public ServerGameTest {
protected:
    // Another player with a world of one base (holding the tower when one is given) and the best income dps.
    GameServer::sLogin AddPlayer(const std::string& name, int64_t dps, int towerID = 0) {
        sGlobalData record;
        record.m_arrUnlockedBaseID[0] = 5;
        record.m_llMaxDps = dps;
        std::map<int, sTowerSaveInfo> towers;
        if (towerID) towers[5].m_nTowerID = towerID;
        sGlobalData own = *Record();
        std::map<int, sTowerSaveInfo> ownTowers = SaveDataCenter::GetInstance()->GetAllTowerInfo();
        *Record() = record;
        SaveDataCenter::GetInstance()->GetAllTowerInfo() = towers;
        const std::string data = ClientManager::GetInstance()->GetFormattedSelfSavedData();
        *Record() = own;
        SaveDataCenter::GetInstance()->GetAllTowerInfo() = ownTowers;
        return server.AddPlayer(name, data, dps);
    }
    // Players who are the own player's friends, by best income.
    std::vector<int> AddFriends(const std::vector<int64_t>& dps) {
        std::vector<int> ids;
        for (int64_t income : dps) {
            const GameServer::sLogin player = AddPlayer("F" + std::to_string(income), income);
            EXPECT_TRUE(server.MakeFriends(Account()->m_nUserID, player.id));
            ids.push_back(static_cast<int>(player.id));
        }
        return ids;
    }

    static SocialWnd* Social() {
        return dynamic_cast<SocialWnd*>(UIManager::GetInstance()->GetWndByType(WND_SOCIAL));
    }
    template <class Part>
    static Part* Tab(int index) {
        return Social() ? dynamic_cast<Part*>(Social()->GetPart(index)) : nullptr;
    }
    static FriendPart* Friends() { return Tab<FriendPart>(SOCIAL_PART_FRIEND); }
    static LikePart* Likes() { return Tab<LikePart>(SOCIAL_PART_LIKE); }
    static RankPart* Ranks() { return Tab<RankPart>(SOCIAL_PART_RANK); }

    // Opens the social window on a tab and lets the requests it sends be answered.
    static void OpenSocial(int tab = SOCIAL_PART_FRIEND) {
        UIManager::GetInstance()->ShowWndByType(WND_SOCIAL);
        UIManager::GetInstance()->OnMsgByType(WND_SOCIAL, "changeTag", tab, 0);
        ASSERT_TRUE(Settle());
    }
    static void CloseSocial() {
        UIManager::GetInstance()->HideWndByType(WND_SOCIAL);
        engine::testing::step();
    }
    // Taps a widget as a finger would end on it.
    static void Tap(engine::Node* widget) {
        auto* target = dynamic_cast<engine::ui::Widget*>(widget);
        ASSERT_NE(target, nullptr);
        target->dispatchTouchEventForTest(engine::ui::Widget::TouchEventType::ENDED, engine::Vec2::ZERO);
    }
    static std::string TextOf(engine::Node* node);
    static bool Shaking(engine::Node* node) { return node && node->getNumberOfRunningActions() > 0; }
};

inline std::string SocialTest::TextOf(engine::Node* node) {
    auto* text = dynamic_cast<engine::ui::Text*>(node);
    return text ? text->getString() : "<none>";
}
