#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../app/app_test_support.h"
#include "app/game_scene.h"
#include "app/logo_scene.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/network/http_client.h"
#include "engine/platform/file_utils.h"
#include "engine/testing/test_support.h"
#include "engine/ui/widget.h"
#include "game_server.h"
#include "online/client_manager.h"
#include "online/net_manager.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"

// The whole game with its own content against a real loopback GameServer on a free port (in-memory
// database), over libcurl. Waits are bounded: frames are stepped until a condition holds or 5 s of real
// time have passed.
class ServerGameTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(server.Open(":memory:"));
        ASSERT_GT(server.Start(0), 0);
        PointAtServer();
        engine::network::HttpClient::getInstance()->setTransportForTest(nullptr);
    }

    void TearDown() override {
        AppTest::TearDown();  // the libcurl transport goes first, then the server
        server.Stop();
    }

    void PointAtServer() {
        SetFile("Config/ClientConfig.xml",
                "<root><ServerAddress value=\"" + server.GetAddress() + "\"/></root>");
    }

    // Steps frames until pred holds, at most 5 s of real time.
    static bool Await(const std::function<bool()>& pred, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            engine::testing::step();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    // Waits until every request in flight has been answered.
    static bool Settle() {
        return Await([] { return engine::network::HttpClient::getInstance()->getInFlightCount() == 0; });
    }

    // The logo and the start-up chain, the login, then the own world.
    void StartGame() {
        auto* logo = LogoScene::create();
        engine::Director::getInstance()->runWithScene(logo);
        ASSERT_TRUE(Await([logo] { return logo->IsLoaded(); }));
        ASSERT_TRUE(Await([] { return ClientManager::GetInstance()->IsLogin(); })) << "logged in";
        ASSERT_TRUE(Settle());
        ClientManager::GetInstance()->GoToMyGame();
        ASSERT_TRUE(AwaitBattle(Account()->m_nUserID));
    }
    // Goes to the world ClientManager is heading for and waits until its battle scene is up.
    static bool AwaitBattle(int userID) {
        return Await([userID] {
            GameScene* scene = GameScene::GetInstance();
            return scene && scene->IsEnterTransitionDidFinish() &&
                   ClientManager::GetInstance()->GetCurGameUserID() == userID;
        });
    }

    static sAccountInfo* Account() { return SaveDataCenter::GetInstance()->GetAccountInfo(); }
    static sGlobalData* Record() { return SaveDataCenter::GetInstance()->GetGlobalData(false); }
    // The save text the server holds for a player, opened.
    std::string ServerSave(int64_t id) {
        ServerStore::sPlayer player;
        if (!server.GetPlayer(id, player)) return "<no player>";
        return player.data;
    }
    // Taps a button of the confirm box once its pop-in is over, and lets it answer.
    static void AnswerBox(bool yes) {
        engine::testing::step(60);
        WndBase* box = UIManager::GetInstance()->GetWndByType(WND_CONFIRM);
        ASSERT_NE(box, nullptr);
        engine::Node* panel = WndBase::GetWidgetByName(box, "YesNoPart");
        engine::testing::tapWidget(WndBase::GetWidgetByName(panel, yes ? "ConfirmBtn" : "CancelBtn"));
        engine::testing::step(60);  // the pop-out, then the answer
    }

    GameServer server;
};
