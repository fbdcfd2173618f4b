/*
 * Tests the client manager from the save text to the session with the game server. Requests are
 * found on the fake transport by their path and answered there, and the effect is read from the
 * account record, the current user id or the custom events. Time passes only as the tests step the
 * engine, which is how the login retry is measured. The managers are singletons, so a test sets
 * the account and save values it relies on before it acts.
 */
#include <string>
#include <vector>

#include "common/custom_events.h"
#include "common/digest.h"
#include "data/save_envelope.h"
#include "data/save_keys.h"
#include "online/client_manager.h"
#include "online_test_support.h"
#include "ui/ui_manager.h"

namespace {

using net_test::SentRequests;

class ClientManagerTest : public NetFixture {
protected:
    static ClientManager* Client() { return ClientManager::GetInstance(); }
    static sAccountInfo* Account() { return SaveDataCenter::GetInstance()->GetAccountInfo(); }
    // A wrapped save text of any plain text.
    static std::string Wrap(const std::string& text) {
        // Seals the text with the same key and encoding as a real save, so a refusal of it comes
        // from the text inside and not from the layers around it.
        return EncodeBase64(SaveEnvelope::Wrap(text.data(), static_cast<int>(text.size()), kSaveKey));
    }
    // Fills the account record and opens the session with the same uid and key, so a test can
    // start logged in without a registration.
    void LogIn() {
        Account()->m_nUserID = 8;
        Account()->m_strUid = "u";
        Account()->m_strKey = "k";
        Login("u", "k");
    }
    // The names of the custom events seen, in order.
    void Listen(const char* name) {
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [this, name](engine::EventCustom* event) {
                std::string seen = name;
                // The user data is read as a list of ids, so listen only to events that carry such
                // a list or nothing. The line noted is the name followed by the ids, as in
                // "Custom_Client_Invite_Change 17 18".
                if (auto* ids = static_cast<std::vector<int>*>(event->getUserData())) {
                    for (int id : *ids) seen += " " + std::to_string(id);
                }
                m_vecEvents.push_back(seen);
            });
    }
    std::vector<std::string> m_vecEvents;
};

TEST_F(ClientManagerTest, SaveTextRoundTripsAndBadTextsAreRefused) {
    sGlobalData& live = *SaveDataCenter::GetInstance()->GetGlobalData(false);
    live.m_llMoney = 777;
    const std::string plain = live.GetSaveString() + "&1";
    std::string opened;
    // Opens the save by hand, layer by layer, Base64 first and then the envelope, to see the exact
    // plain text and not just that the client can read its own output.
    DecodeBase64(Client()->GetFormattedSelfSavedData(), opened);
    std::string text;
    ASSERT_TRUE(SaveEnvelope::Unwrap(opened.data(), static_cast<int>(opened.size()), kSaveKey, text));
    EXPECT_EQ(text, plain) << "no towers: the record and the list version";

    // The map key and the tower id differ on purpose: after the round trip key 2 must still lead
    // to tower 102.
    SaveDataCenter::GetInstance()->GetAllTowerInfo()[4].m_nTowerID = 101;
    SaveDataCenter::GetInstance()->GetAllTowerInfo()[2].m_nTowerID = 102;
    sGlobalData record;
    std::map<int, sTowerSaveInfo> towers;
    ASSERT_TRUE(Client()->ParseGlobalData(Client()->GetFormattedSelfSavedData(), record, towers));
    EXPECT_EQ(record.m_llMoney, 777);
    ASSERT_EQ(towers.size(), 2u);
    EXPECT_EQ(towers[2].m_nTowerID, 102);

    // Each refused text gets one layer further than the one before: the encoding, the digest, the
    // "&" with the tower part, the list version, and last the fields of the record. An empty text
    // is accepted.
    const struct {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"empty", "", true},
        {"not Base64", "%%%", false},
        {"digest fails", EncodeBase64(std::string(40, 'x')), false},
        {"no tower part", Wrap(live.GetSaveString()), false},
        {"tower list version 2", Wrap(live.GetSaveString() + "&2"), false},
        {"record text short", Wrap("1|2|3&1"), false},
    };
    for (const auto& c : cases) {
        // Fresh targets for every case, so nothing parsed in one can carry over into the next.
        sGlobalData untouched;
        std::map<int, sTowerSaveInfo> none;
        EXPECT_EQ(Client()->ParseGlobalData(c.text, untouched, none), c.ok) << c.name;
    }
}

TEST_F(ClientManagerTest, LoginRetriesEveryMinuteUntilARegistrationWorks) {
    NetManager::SetAddressForTest("http://10.1.2.3/gildmere/");
    ASSERT_TRUE(Client()->Create());
    EXPECT_EQ(net_test::Mark(), 0u) << "an address that is not allowed sends nothing";
    NetManager::SetAddressForTest(net_test::kAddress);
    // 59 seconds is still short of the minute. The 1.5 seconds after it make 60.5 in all, and the
    // first registration goes out.
    engine::testing::step(1, 59.0f);
    EXPECT_EQ(SentRequests("user/register").size(), 0u);
    engine::testing::step(1, 1.5f);
    ASSERT_EQ(SentRequests("user/register").size(), 1u);
    net_test::Fake()->fail(SentRequests("user/register")[0].index, "refused");
    Deliver();
    // The failed request is followed by another after a further minute, so the list now holds two.
    engine::testing::step(1, 61.0f);
    ASSERT_EQ(SentRequests("user/register").size(), 2u);
    ReplyLast("user/register", R"({"retCode":0,"id":41,"name":"Player41","uid":"uu","key":"kk"})");
    EXPECT_TRUE(Client()->IsLogin());
    EXPECT_EQ(Account()->m_nUserID, 41);
    EXPECT_EQ(Client()->GetCurGameUserID(), 41);
    EXPECT_EQ(SentRequests("user/setData").size(), 1u) << "the new account gets its save at once";
}

TEST_F(ClientManagerTest, RegistrationKeepsAVisitedWorldOnScreen) {
    ASSERT_TRUE(Client()->Create());
    // Negative ids belong to friends that are there without any server reply; the registration
    // sent by the start is still unanswered here.
    sOthersData* friendWorld = Client()->GetOthersData(-1);
    ASSERT_NE(friendWorld, nullptr) << "the tutorial's friends";
    ASSERT_TRUE(Client()->GotoOthersGame(-1, OPEN_UI_NONE));
    Client()->OnGotoComplete();
    // The account gets its id while the friend's world is shown. The current id must stay -1, and
    // only the way home leads to 41.
    ReplyLast("user/register", R"({"retCode":0,"id":41,"uid":"uu","key":"kk"})");
    EXPECT_EQ(Client()->GetCurGameUserID(), -1) << "only what was the own id follows";
    EXPECT_FALSE(Client()->IsSelfGameRunning());
    Client()->GoToMyGame();
    Client()->OnGotoComplete();
    EXPECT_EQ(Client()->GetCurGameUserID(), 41);
}

TEST_F(ClientManagerTest, HeartbeatCountsAndGifts) {
    LogIn();
    Account()->m_nInviteNum = 4;
    Listen(EVENT_CLIENT_INVITE_CHANGE);
    Client()->BeatHeartTimer(0);
    // The first two invite entries each hold an id and a count, while "9" has no count and is
    // passed over. The account ends with 5, the count from "18,5" and not a sum, and a single
    // event carries both ids. The other event types add nothing to it.
    ReplyLast(
        "user/beatheart",
        R"({"retCode":0,"eventlst":[{"type":2,"param":"17,3"},{"type":2,"param":"18,5"},{"type":2,"param":"9"}],)"
        R"("staticeventlst":[{"type":3,"param":"99999"},{"type":9,"param":"x"}]})");
    EXPECT_EQ(Account()->m_nInviteNum, 5);
    EXPECT_EQ(m_vecEvents, std::vector<std::string>{"Custom_Client_Invite_Change 17 18"});
}

TEST_F(ClientManagerTest, ResyncQuestionWaitsForACanvas) {
    LogIn();
    ASSERT_TRUE(Client()->Create());
    int code = NET_RET_SYNC_DATA;
    // The event carries the address of the local code, which therefore has to live until the
    // dispatch returns.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_NET_ERROR, &code);
    // Thirty frames give the question time to be handled; after them the game must neither have
    // ended nor have asked for a new key.
    engine::testing::step(30);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded()) << "a question no canvas can show is no answer";
    EXPECT_EQ(SentRequests("user/getKey").size(), 0u);
}

}  // namespace
