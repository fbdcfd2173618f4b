#pragma once

#include <string>
#include <vector>

#include "../app/battle_test_support.h"
#include "app/game_main_layer.h"
#include "data/data_center.h"
#include "engine/storage/user_default.h"
#include "engine/testing/test_support.h"
#include "engine/ui/text.h"
#include "panels/func_wnd.h"
#include "tutorial/guid_manager.h"
#include "tutorial/guid_mask.h"
#include "ui/localized_format.h"
#include "ui/ui_manager.h"
#include "world/coin.h"
#include "world/coin_box.h"

// The function window as shipped, keeping every message it is sent.
class RecordingFuncWnd : public FuncWnd {
public:
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    void OnMsg(const std::string& name, int a, int b) override {
        Messages().push_back(name);
        FuncWnd::OnMsg(name, a, b);
    }
};

// A battle over the shipped content with the tutorial at a chosen step: the coin box taps only when told,
// coins are placed by hand and caught with a finger.
class TutorialTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        RecordingFuncWnd::Messages().clear();
        UIManager::GetInstance()->SetCreatorForTest(WND_FUNC, [] {
            return MakeWnd<RecordingFuncWnd>(*UIManager::GetInstance()->GetWndSpec(WND_FUNC));
        });
    }

    // A battle whose tutorial stands at the step, one frame after the step's start.
    GameScene* StartAt(int step) {
        Record()->m_nGuidStep = static_cast<int16_t>(step);
        m_pScene = EnterBattle();
        if (CoinBox* box = m_pScene->GetCoinBox()) {
            box->PauseAutoClick();
            box->PauseClick();  // fingers on the field catch, they do not tap
        }
        engine::testing::step();
        return m_pScene;
    }

    // The scene ends and a new battle starts with the stored step, as after a restart.
    void Restart() {
        engine::testing::runEmptyScene();
        engine::testing::step(2);
        StartAt(GuidManager::GetGuidStep());
    }

    // No tower stands and only the given bases are unlocked (before a battle starts).
    static void FreshWorld(std::initializer_list<int> unlocked = {}) {
        SaveDataCenter::GetInstance()->GetAllTowerInfo().clear();
        std::fill(std::begin(Record()->m_arrUnlockedBaseID), std::end(Record()->m_arrUnlockedBaseID), 0);
        for (int id : unlocked) SaveDataCenter::GetInstance()->UnlockBase(id);
    }

    static GuidManager* Guide() { return GuidManager::GetInstance(); }

    // A coin of the level resting in the air at a world point.
    Coin* AddCoin(engine::Vec2 at, int level = 1, float catchDelay = 0) {
        Coin* coin = Coin::create(level, level);
        m_pScene->GetMainLayer()->GetLayer(MAIN_LAYER_COIN)->addChild(coin);
        coin->setPosition(at);
        coin->SetSpeed(engine::Vec2::ZERO, true);
        coin->SetCanBeCatchDelay(catchDelay);
        m_pScene->OnCoinMove(coin);
        return coin;
    }

    // A finger put on the coin and lifted again a frame later.
    void Swipe(Coin* coin) {
        engine::Vec2 finger = coin->getParent()->convertToWorldSpace(coin->getPosition());
        engine::testing::touchBegin(9, finger.x, finger.y);
        engine::testing::step();
        engine::testing::touchEnd(9, finger.x, finger.y);
        engine::testing::step();
    }

    void CatchCoins(int count) {
        for (int n = 0; n < count; ++n) Swipe(AddCoin(engine::Vec2(300 + 10 * n, 600)));
    }

    // Taps of the coin box, each after its cool-down; the coins it drops are taken off the field.
    void TapBox(int count) {
        for (int n = 0; n < count; ++n) {
            engine::testing::stepSeconds(0.25f);
            m_pScene->GetCoinBox()->ResumeClick();
            m_pScene->GetCoinBox()->OnClick();
            m_pScene->GetCoinBox()->PauseClick();
        }
        ClearField();
    }

    void ClearField() {
        std::vector<Coin*> coins;
        for (const auto& [id, coin] : m_pScene->GetAllCoin()) coins.push_back(coin);
        for (Coin* coin : coins) coin->removeFromParent();
    }

    static std::string DescText() {
        engine::Node* panel = Guide() ? Guide()->GetCurTips() : nullptr;
        engine::Node* desc = panel ? panel->getChildByName("DescBg") : nullptr;
        auto* text = desc ? WndBase::FindWidget<engine::ui::Text>(desc, "DescText") : nullptr;
        return text ? text->getString() : "<none>";
    }

    static std::string Text(const std::string& key) {
        return DataCenter::GetInstance()->GetStringResInfo(key);
    }
    static std::string Format(const std::string& key, int n) {
        return FormatLocalizedText(Text(key), {LocalizedArg::Int(n)});
    }

    // The name of the tip panel on screen; empty when none is.
    static std::string ShownPanel() {
        engine::Node* panel = Guide() ? Guide()->GetCurTips() : nullptr;
        return panel && panel->isVisible() ? panel->getName() : "";
    }

    static int Sent(const std::string& message) {
        const auto& messages = RecordingFuncWnd::Messages();
        return static_cast<int>(std::count(messages.begin(), messages.end(), message));
    }

    GameScene* m_pScene = nullptr;
};
