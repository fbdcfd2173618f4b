/*
 * Checks the settings panel: the sound and language buttons, the account display and, above all,
 * the binding of a social id to the game account. A tap or BindFBID starts a flow through confirm
 * boxes, the fake Java login and the fake server, and the test answers these in turn. The bound id
 * lives in the account and the logged-in one in s_user; comparing the two decides what the player
 * is asked. A bind request goes out after the player's Yes, so a reply can be given no earlier.
 * SettingTakeoverTest adds the path on which the server's account replaces the local one.
 */
#include "panels/setting_part.h"

#include <tuple>

#include "common/custom_events.h"
#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/language_type.h"
#include "engine/app/director.h"
#include "engine/audio/simple_audio_engine.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/jni/fake_java.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/layout_loader.h"
#include "online/client_manager.h"
#include "online/name_node.h"
#include "online/social_manager.h"
#include "panels_test_support.h"
#include "ui/localize_manager.h"

using engine::FakeJava;

// The settings tab of the shipped social window's layout, in the panels' battle, with the social network's
// Java side answering through the test. The player is
// registered with the game server ("u-1", "k-1") on the fake transport; every text of the string table is
// its key but the bind button's two.
class SettingPartTest : public PanelsTest {
protected:
    void LoadTables() override {
        PanelsTest::LoadTables();
        ShipLayout("UI/WaitWnd.csb");
        // Takes the place of the string table set by PanelsTest. Texts without an entry come back
        // as their key, which is why the tests compare tips with names such as Tips_BindFailed.
        SetFile("Config/StringResConfig-Eng.xml", R"(<root><S id="BindAccountText" value="Bind"/>
            <S id="DisconnectFromFBText" value="Disconnect"/></root>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadStringResConfig(true));
        SetFile("Config/SoundConfig.xml",
                R"(<root><Sound id="click" type="2" name="Sound/click.wav"/></root>)");
        // Created after its config is in place, so that the click sound is known and Clicks has
        // something to count.
        SoundManager::GetInstance()->Create();
        // The answer is empty; what matters is that FakeJava records the call, because BindEvents
        // reads the events from there.
        FakeJava::registerStatic("org/kestrel/cpp/AnalyticsManager", "putEvent",
                                 "(Ljava/lang/String;Ljava/util/Map;)V",
                                 [](const auto&) { return FakeJava::Value(); });
        // SetUp loads this layout, so it has to be in place before. ShipLayout passes over a
        // missing file in silence; the check of root in SetUp catches that.
        ShipLayout("UI/SocialWnd.csb");
        RegisterSocialNetwork();
    }

    // The social network's Java side: it answers nothing by itself; the logged-in user is s_user.
    static void RegisterSocialNetwork() {
        // s_user is static and outlives a test, so a user left logged in by an earlier one is
        // cleared here.
        s_user.clear();
        for (const char* method : {"LoginFacebook", "DeleteCurUserToken", "GetAllAppRequest"})
            FakeJava::registerStatic(kSocial, method, "()V", [](const auto&) { return FakeJava::Value(); });
        // Reads s_user at the time of the call, so a test logs a user in simply by assigning to
        // it.
        FakeJava::registerStatic(kSocial, "GetFacebookLoginedUserID", "()Ljava/lang/String;",
                                 [](const auto&) { return FakeJava::Value(s_user); });
        FakeJava::registerStatic(kSocial, "GetFacebookLoginedUserAccessToken", "()Ljava/lang/String;",
                                 [](const auto&) { return FakeJava::Value("token"); });
    }
    // Counts all recorded calls of that name, so a caller that wants one step compares the counts
    // before and after it.
    static int JavaCalls(const std::string& method) {
        int n = 0;
        for (const auto& call : FakeJava::calls()) n += call.method == method;
        return n;
    }

    void SetUp() override {
        PanelsTest::SetUp();
        engine::Node* root = engine::ui::LayoutLoader::load("UI/SocialWnd.csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        part = SettingPart::create(WndBase::FindWidget(root, "settingPart"));
        ASSERT_NE(part, nullptr);
        // The fixture holds a reference of its own, so the part lives through the frames of a
        // test; TearDown gives it back.
        part->retain();
        part->OnShow();
        sAccountInfo* account = SaveDataCenter::GetInstance()->GetAccountInfo();
        account->m_nUserID = 7;
        account->m_strUid = "u-1";
        account->m_strKey = "k-1";
        // The connection gets the same ids as the account, so both name one player until a
        // takeover changes them.
        NetManager::GetInstance()->SetConnectInfo("u-1", "k-1");
    }

    void TearDown() override {
        // A failed ASSERT in SetUp can leave part null. The reference is given back before the
        // base class clears up.
        if (part) part->release();
        PanelsTest::TearDown();
    }

    engine::Node* Find(const std::string& name) const { return WndBase::FindWidget(part->GetRoot(), name); }
    static bool Visible(engine::Node* node) { return node && node->isVisible(); }
    // A node that is missing or is no widget counts as disabled.
    static bool Enabled(engine::Node* node) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(node);
        return widget && widget->isEnabled();
    }
    static int Clicks() {
        int clicks = 0;
        for (const auto& effect : engine::SimpleAudioEngine::getInstance()->getEffects())
            if (effect.second.path == "Sound/click.wav") ++clicks;
        return clicks;
    }
    // The values of the "social" events sent so far.
    static std::vector<std::string> BindEvents() {
        std::vector<std::string> values;
        // The first argument is the event's name, the second its parameters. The value of the
        // first entry is taken, so a "social" event has to carry at least one.
        for (const auto& call : FakeJava::calls())
            if (call.method == "putEvent" && call.args[0].asString() == "social")
                values.push_back(call.args[1].asMap().front().second);
        return values;
    }
    static bool Waiting() { return UIManager::GetInstance()->IsWndVisible(WND_WAIT); }
    static sAccountInfo* Account() { return SaveDataCenter::GetInstance()->GetAccountInfo(); }
    // The last binding request to path answered with a reply text (or no response at all).
    static void ReplyBind(const std::string& path, const std::string& json) {
        // Takes the newest request to the path, so earlier ones, answered already, are left alone.
        auto sent = net_test::SentRequests(path);
        ASSERT_FALSE(sent.empty()) << path;
        if (json.empty()) {
            ASSERT_TRUE(net_test::Fake()->fail(sent.back().index, "unreachable"));
        } else {
            ASSERT_TRUE(net_test::Reply(sent.back().index, json));
        }
        // One frame passes so that callers can look at the effect of the answer.
        step(1);
    }

    SettingPart* part = nullptr;
    static constexpr char kSocial[] = "org/kestrel/cpp/FaceBookManager";
    static inline std::string s_user;
};

TEST_F(SettingPartTest, SoundButtonsSwitchAndClickAfterwardsSoSwitchingEffectsOffIsSilent) {
    struct Case {
        const char* button;
        bool music, effect;  // after the tap
        int clicks;
    } cases[] = {
        {"btnMusicOn", false, true, 1},
        {"btnMusicOff", true, true, 1},
        {"btnSoundOn", true, false, 0},
        {"btnSoundOff", true, true, 1},
    };
    SoundManager* sound = SoundManager::GetInstance();
    // The rows build on each other and start with music and effects on: the second undoes the
    // first, the fourth the third. A button shows the present state, so tapping btnMusicOn turns
    // the music off.
    for (const Case& c : cases) {
        const int before = Clicks();
        Tap(Find(c.button));
        EXPECT_EQ(sound->IsMusicOpen(), c.music) << c.button;
        EXPECT_EQ(sound->IsEffectOpen(), c.effect) << c.button;
        // btnSoundOn gives 0 because effects are already off when the click is due; btnSoundOff
        // gives 1 because they are on again by then.
        EXPECT_EQ(Clicks() - before, c.clicks) << c.button;
        EXPECT_EQ(Visible(Find("btnMusicOn")), c.music) << c.button;
        EXPECT_EQ(Visible(Find("btnMusicOff")), !c.music) << c.button;
        EXPECT_EQ(Visible(Find("btnSoundOn")), c.effect) << c.button;
        EXPECT_EQ(Visible(Find("btnSoundOff")), !c.effect) << c.button;
    }
}

TEST_F(SettingPartTest, TheCurrentLanguageAndJapaneseAndKoreanAreNeverOffered) {
    LocalizeManager::GetInstance()->ChangeLanguageType(LANG_ENG);
    part->OnLangUpdate();
    // Button numbers 1..6 stand for Simplified, English, Traditional, Spanish, Japanese, Korean.
    auto offered = [this] {
        std::string shown;
        // One sign per button, in the order of the numbers: + for enabled, - for disabled.
        for (int n = 1; n <= 6; ++n) shown += Enabled(Find("btn" + std::to_string(n))) ? '+' : '-';
        return shown;
    };
    EXPECT_EQ(offered(), "+-++--");
    // The tap changes the language and refreshes the buttons without a call to OnLangUpdate:
    // button 1 goes off and button 2 comes back, so "+-++--" turns into "-+++--".
    Tap(Find("btn1"));
    EXPECT_EQ(LocalizeManager::GetInstance()->GetCurLanguageType(), LANG_SIM);
    EXPECT_EQ(offered(), "-+++--");
    Tap(Find("btn4"));
    EXPECT_EQ(LocalizeManager::GetInstance()->GetCurLanguageType(), LANG_SPA);
    EXPECT_EQ(offered(), "+++---");
}

TEST_F(SettingPartTest, TheAccountShowsNameBestIncomeHeadAndTheBindText) {
    Account()->m_strName = "Ann";
    Record()->m_llMaxDps = 1234;
    // Stands for the head of an earlier update, which the refresh must remove and not merely
    // cover.
    engine::Node* oldHead = engine::Node::create();
    Find("headPos")->addChild(oldHead);
    part->OnAccountUpdate();
    EXPECT_EQ(part->GetNameNode()->GetPlayerName(), "Ann");
    EXPECT_EQ(TextOf(part->GetRoot(), "dps"), GetMoneyString(1234));
    ASSERT_EQ(Find("headPos")->getChildrenCount(), 1u);  // the new head in place of the old one
    EXPECT_NE(Find("headPos")->getChildren().at(0), oldHead);
    // Disconnect only when the social user is logged in and the account is bound.
    for (auto [bound, user, text] : {std::make_tuple("fb-1", "", "Bind"), std::make_tuple("", "fb-1", "Bind"),
                                     std::make_tuple("fb-1", "fb-2", "Disconnect")}) {
        // In the last row the ids differ and the text is still Disconnect: it depends on both
        // being present, not on their being equal.
        Account()->m_strFbid = bound;
        s_user = user;
        part->OnAccountUpdate();
        EXPECT_EQ(TextOf(part->GetRoot(), "textBind"), text) << bound << "/" << user;
    }
}

TEST_F(SettingPartTest, TheBindButtonLogsInBindsOrLogsOutByTheBoundAndTheLoggedInIds) {
    struct Case {
        const char* bound;  // A
        const char* user;   // U
        bool login;
        const char* tip;  // what the player is asked or told next
        std::vector<std::string> events;
    } cases[] = {
        {"", "", true, "Tips_BindFailed", {"click"}},
        {"fb-9", "", true, "Tips_BindFailed", {"click", "loginFail"}},
        {"", "fb-1", false, "Tips_ConfirmChangeFB", {"click"}},
        {"fb-1", "fb-1", false, "Tips_ConfirmLogout", {"click"}},
        {"fb-9", "fb-1", false, "Tips_ConfirmChangeFB", {"click"}},
    };
    for (const Case& c : cases) {
        Account()->m_strFbid = c.bound;
        s_user = c.user;
        const size_t before = BindEvents().size();
        const int logins = JavaCalls("LoginFacebook");
        // With no user logged in, the tap starts a login whatever is bound. Otherwise the two ids
        // are compared: equal ones lead to the logout question, different ones, an empty bound id
        // included, to the question about changing.
        Tap(Find("btnBind"));
        EXPECT_EQ(JavaCalls("LoginFacebook") - logins, c.login ? 1 : 0) << c.bound << "/" << c.user;
        if (c.login) {
            EXPECT_TRUE(Waiting());
            // The cancelled login closes the wait window and ends in the failure tip. The
            // loginFail event is expected in the row with fb-9 bound, not in the one with nothing
            // bound.
            SocialManager::GetInstance()->OnResult(SocialManager::SINK_LOGIN, 0);  // cancelled
            EXPECT_FALSE(Waiting());
        }
        EXPECT_EQ(ShownTip(), c.tip) << c.bound << "/" << c.user;
        // No returns void, so the other branch is cast to void to match. Questions are declined,
        // so no row changes the binding for the next.
        c.tip == std::string("Tips_BindFailed") ? (void)TakeTip() : No();
        std::vector<std::string> events = BindEvents();
        // Drops the events of earlier rows and keeps those that followed this tap.
        events.erase(events.begin(), events.begin() + before);
        EXPECT_EQ(events, c.events) << c.bound << "/" << c.user;
    }
}

TEST_F(SettingPartTest, ALoginWithoutAnIdYetPollsEachSecondUntilTheIdComes) {
    Tap(Find("btnBind"));
    // The login succeeds while s_user is still empty, so there is no id to bind yet and the part
    // starts to poll.
    SocialManager::GetInstance()->OnResult(SocialManager::SINK_LOGIN, 1);
    // Stops half-way between two polls. Several have found nothing by now, and the wait window
    // must still be up with nothing asked.
    step(static_cast<int>(3.5f / kDt));
    EXPECT_TRUE(
        engine::Director::getInstance()->getScheduler()->isScheduled(SettingPart::kBindPollKey, part));
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(ShownTip(), "");
    s_user = "fb-1";
    // A second and one frame more is sure to contain a poll, which finds fb-1, ends the polling
    // and moves on to the question.
    step(static_cast<int>(1.0f / kDt) + 1);
    EXPECT_FALSE(
        engine::Director::getInstance()->getScheduler()->isScheduled(SettingPart::kBindPollKey, part));
    EXPECT_EQ(ShownTip(), "Tips_ConfirmChangeFB");
    // loginSuc is there once, however many polls it took.
    EXPECT_EQ(BindEvents(), (std::vector<std::string>{"click", "loginSuc"}));
}

TEST_F(SettingPartTest, LoggingOutDeletesTheTokenAndOnlyResultOneIsSuccess) {
    Account()->m_strFbid = "fb-1";
    s_user = "fb-1";
    // The failure comes first. The fake Java side leaves s_user as it is, so the second tap meets
    // the same question again.
    for (int code : {0, 1}) {
        Tap(Find("btnBind"));
        Yes();
        EXPECT_TRUE(Waiting()) << code;
        SocialManager::GetInstance()->OnResult(SocialManager::SINK_DELETE_TOKEN, code);
        EXPECT_FALSE(Waiting()) << code;
        // TakeTip also closes the failure box, so the next round starts without it. For code 1 no
        // box is open and the text is empty.
        EXPECT_EQ(TakeTip(), code == 1 ? "" : "Tips_LogoutFailed") << code;
    }
    // Two taps but one logout: the failed attempt sends no such event.
    EXPECT_EQ(BindEvents(), (std::vector<std::string>{"click", "click", "logout"}));
}

TEST_F(SettingPartTest, BindingAsksFirstThenFollowsTheServersAnswer) {
    struct Case {
        const char* what;
        const char* reply;  // "" = no response
        const char* tip;
        const char* fbid;  // the account's bound id afterwards
    } cases[] = {
        {"bound", R"({"retCode":0,"name":"Ann"})", "Tips_BindSucceed", "fb-1"},
        {"already bound here", R"({"retCode":1})", "Tips_BindSucceed", ""},
        // The code of the answer before stays 1, and means nothing now.
        {"no response", "", "Tips_BindFailed", ""},
        {"another failure", R"({"retCode":7})", "Tips_BindFailed", ""},
    };
    for (const Case& c : cases) {
        // Undoes what the first row has bound. With fb-1 still in the account, BindFBID would
        // report success without asking.
        Account()->m_strFbid = "";
        const size_t mark = net_test::Mark();
        part->BindFBID("fb-1");
        EXPECT_EQ(ShownTip(), "Tips_ConfirmChangeFB") << c.what;
        Yes();
        EXPECT_TRUE(Waiting()) << c.what;
        // The mark taken at the start of the row leaves out the requests of the rows before.
        ASSERT_EQ(net_test::SentRequests("user/bindFb", mark).size(), 1u) << c.what;
        ReplyBind("user/bindFb", c.reply);
        EXPECT_FALSE(Waiting()) << c.what;
        EXPECT_EQ(TakeTip(), c.tip) << c.what;
        // Both retCode 0 and 1 tell the player that binding succeeded, but 1 leaves the account's
        // id as it was, here empty.
        EXPECT_EQ(Account()->m_strFbid, c.fbid) << c.what;
    }
}

TEST_F(SettingPartTest, TheSameIdOrNoIdAsksNothing) {
    Account()->m_strFbid = "fb-1";
    const size_t mark = net_test::Mark();
    // Opened by hand, to see that a call without an id closes the wait window and ends there.
    UIManager::GetInstance()->ShowWndByType(WND_WAIT);
    part->BindFBID("");
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(ShownTip(), "");
    part->BindFBID("fb-1");
    EXPECT_EQ(TakeTip(), "Tips_BindSucceed");
    EXPECT_TRUE(net_test::SentRequests("user/bindFb", mark).empty());
}

TEST_F(SettingPartTest, DecliningTheTakeoverMovesTheBindingHere) {
    part->BindFBID("fb-1");
    Yes();
    // retCode 2 means that the id belongs to another account, so the player is asked whether that
    // account should replace the local one.
    ReplyBind("user/bindFb", R"({"retCode":2})");
    EXPECT_EQ(ShownTip(), "Tips_ReplaceLocal");
    // No keeps the local account and sends user/reBindFb, which moves the id here. Yes would send
    // user/useBindFb, as in TakeOver.
    No();
    ReplyBind("user/reBindFb", R"({"retCode":0,"name":"Ann"})");
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(ShownTip(), "");
    EXPECT_EQ(Account()->m_strFbid, "fb-1");
    EXPECT_EQ(part->GetNameNode()->GetPlayerName(), "Ann");
}

// The takeover of the account the social id is bound to on the server.
class SettingTakeoverTest : public SettingPartTest {
protected:
    // The reply of "user/useBindFb" for user 42 with the save text.
    static std::string TakeoverReply(const std::string& data) {
        // The data goes between the quotes as it stands, so it must contain nothing that JSON
        // would need escaped.
        return R"({"retCode":0,"id":42,"uid":"u-42","key":"k-42","name":"Bo","fbid":"fb-1","likenum":3,)"
               R"("data":")" +
               data + R"("})";
    }
    // The wrapped save text of a record with 777 money, box level 99 and towers on bases 1 and 99.
    static std::string ServerSave() {
        SaveDataCenter* saves = SaveDataCenter::GetInstance();
        // The save text is made from the live record and towers, so these are copied, filled with
        // the server's values, written out and put back. The local progress is the same
        // afterwards.
        const sGlobalData kept = *Record();
        const auto keptTowers = saves->GetAllTowerInfo();
        Record()->m_llMoney = 777;
        Record()->m_nBoxLevel = 99;
        // Emptied first, so that the text holds the towers on bases 1 and 99 and no others.
        saves->GetAllTowerInfo().clear();
        saves->GetAllTowerInfo()[1].m_nTowerID = 101;
        saves->GetAllTowerInfo()[99].m_nTowerID = 101;
        const std::string text = ClientManager::GetInstance()->GetFormattedSelfSavedData();
        *Record() = kept;
        saves->GetAllTowerInfo() = keptTowers;
        return text;
    }
    void LoadTables() override {
        SettingPartTest::LoadTables();
        // Adds the one tower that ServerSave places. The view row is loaded first, as the tower
        // row refers to it by towerViewID.
        SetTable("TowerViewConfig.xml", R"(<view id="101" type="1" res="none"/>)");
        SetTable("TowerConfig.xml", R"(<tower id="101" type="1" first="true" cost="50" towerViewID="101"/>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadTowerViewConfig(true));
        ASSERT_TRUE(DataCenter::GetInstance()->LoadTowerConfig(true));
    }
    // Binds, hears that the id belongs to another account and takes it over with the reply.
    void TakeOver(const std::string& reply) {
        // 5 marks the local progress: 777 afterwards means that the server's save was taken, 5
        // that the local record was kept.
        Record()->m_llMoney = 5;
        part->BindFBID("fb-1");
        Yes();
        ReplyBind("user/bindFb", R"({"retCode":2})");
        // The first Yes answered the question about binding; this one answers the question raised
        // by retCode 2 and sends user/useBindFb.
        Yes();
        ReplyBind("user/useBindFb", reply);
    }
};

TEST_F(SettingTakeoverTest, TheServersSaveReplacesTheLocalOneWithinTheTablesBounds) {
    const std::string save = ServerSave();
    int updates = 0;
    auto* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        EVENT_USE_BIND_DATA_SUCCESS, [&updates](engine::EventCustom*) { ++updates; });
    TakeOver(TakeoverReply(save));
    // The listener holds a reference to the local counter, so it has to go before the test ends.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Account()->m_nUserID, 42);
    EXPECT_EQ(Account()->m_strUid, "u-42");
    EXPECT_EQ(Account()->m_strKey, "k-42");
    EXPECT_EQ(Account()->m_strFbid, "fb-1");
    EXPECT_EQ(Account()->m_nLikeNum, 3);
    EXPECT_EQ(Record()->m_llMoney, 777);
    EXPECT_EQ(Record()->m_nBoxLevel,
              DataCenter::GetInstance()->GetBoxMaxLevel());  // held at the table's last
    const auto& towers = SaveDataCenter::GetInstance()->GetAllTowerInfo();
    EXPECT_EQ(towers.size(), 1u);  // base 99 is not in the tables
    EXPECT_EQ(towers.count(1), 1u);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(part->GetNameNode()->GetPlayerName(), "Bo");
    // The next request goes out as the new account.
    const size_t mark = net_test::Mark();
    // fb-2 differs from the fb-1 just bound, so the question comes up and a request follows; the
    // same id would send nothing.
    part->BindFBID("fb-2");
    Yes();
    auto sent = net_test::SentRequests("user/bindFb", mark);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::string(net_test::Json(sent[0].json)["uid"].GetString()), "u-42");
}

TEST_F(SettingTakeoverTest, ASaveThatDoesNotParseKeepsTheOldAccountAndAnEmptyOneKeepsTheProgress) {
    TakeOver(TakeoverReply("bm90IGEgc2F2ZQ=="));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(TakeTip(), "Tips_BindFailed");
    // The account and the save change together or not at all: after the failure the ids from SetUp
    // and the 5 coins are still there.
    EXPECT_EQ(Account()->m_nUserID, 7);
    EXPECT_EQ(Account()->m_strUid, "u-1");
    EXPECT_EQ(Record()->m_llMoney, 5);
    // The failed round has bound nothing, so BindFBID asks again and the whole flow can be
    // repeated. This time the account changes to 42 while the 5 coins stay.
    TakeOver(TakeoverReply(""));
    EXPECT_EQ(Account()->m_nUserID, 42);
    EXPECT_EQ(Record()->m_llMoney, 5);
}
