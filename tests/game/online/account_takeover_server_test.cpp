#include <string>

#include "data/data_center.h"
#include "engine/jni/fake_java.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "panels/setting_part.h"
#include "server_test_support.h"

using engine::FakeJava;

// The settings tab's binding against the loopback server: one install binds social id "fb-7", a second
// install on the same phone binds it too, hears that it belongs to the first account and takes that over.
class AccountTakeoverServerTest : public ServerGameTest {
protected:
    void SetUp() override {
        ServerGameTest::SetUp();
        const char kSocial[] = "org/kestrel/cpp/FaceBookManager";
        FakeJava::registerStatic(kSocial, "GetFacebookLoginedUserID", "()Ljava/lang/String;",
                                 [](const auto&) { return FakeJava::Value("fb-7"); });
        FakeJava::registerStatic(
            kSocial, "GetFacebookLoginedUserAccessToken", "()Ljava/lang/String;",
            [](const auto&) { return FakeJava::Value(GameServer::MakeSocialToken("fb-7")); });
    }
    void TearDown() override {
        if (part) part->release();
        ServerGameTest::TearDown();
    }

    // The settings tab in the shipped social window's layout, on the battle scene.
    void MakePart() {
        engine::Node* root = engine::ui::LayoutLoader::load("UI/SocialWnd.csb");
        ASSERT_NE(root, nullptr);
        root->setVisible(false);  // kept out of the taps on the confirm box
        GameScene::GetInstance()->addChild(root);
        part = SettingPart::create(WndBase::GetWidgetByName(root, "settingPart"));
        ASSERT_NE(part, nullptr);
        part->retain();
    }
    // The confirm box's shown text; its confirm button tapped once it has popped in.
    static std::string Confirm() {
        engine::testing::step(60);
        WndBase* box = UIManager::GetInstance()->GetWndByType(WND_CONFIRM);
        if (!box || !UIManager::GetInstance()->IsWndVisible(WND_CONFIRM)) return "";
        for (const char* panel : {"YesNoPart", "YesPart"}) {
            engine::Node* shown = WndBase::GetWidgetByName(box, panel);
            if (!shown || !shown->isVisible()) continue;
            const std::string text = WndBase::FindWidget<engine::ui::Text>(shown, "Desc")->getString();
            engine::testing::tapWidget(WndBase::GetWidgetByName(shown, "ConfirmBtn"));
            engine::testing::step(60);
            return text;
        }
        return "";
    }
    static std::string Text(const char* key) { return DataCenter::GetInstance()->GetStringResInfo(key); }

    SettingPart* part = nullptr;
};

TEST_F(AccountTakeoverServerTest, ASecondInstallTakesTheBoundAccountAndItsSaveOver) {
    StartGame();
    MakePart();
    const int first = Account()->m_nUserID;
    Record()->m_llMoney = 777;
    ClientManager::GetInstance()->SaveData();
    ASSERT_TRUE(Settle());
    part->BindFBID("fb-7");
    EXPECT_EQ(Confirm(), Text("Tips_ConfirmChangeFB"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Confirm(), Text("Tips_BindSucceed"));
    EXPECT_EQ(Account()->m_strFbid, "fb-7");

    // A new install: no account on the phone, a fresh start.
    *Account() = sAccountInfo();
    SaveDataCenter::GetInstance()->SaveAccountData();
    Record()->m_llMoney = 5;
    ClientManager::GetInstance()->LoginTimer(0);
    ASSERT_TRUE(Settle());
    ASSERT_NE(Account()->m_nUserID, first);

    part->BindFBID("fb-7");
    EXPECT_EQ(Confirm(), Text("Tips_ConfirmChangeFB"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Confirm(), Text("Tips_ReplaceLocal"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account()->m_nUserID, first);
    EXPECT_EQ(Account()->m_strFbid, "fb-7");
    EXPECT_EQ(Record()->m_llMoney, 777);
    // The session is the taken-over account's: the next upload goes through.
    ClientManager::GetInstance()->SaveData();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(NetManager::GetInstance()->GetRetCode(), 200);
}
