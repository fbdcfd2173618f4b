// A stored record with its fields out of range (edited, or restored from an old copy) still plays a
// normal world: taps drop coins and caught coins add money up.

#include <cmath>
#include <limits>

#include "battle_test_support.h"
#include "data/save_envelope.h"
#include "data/save_keys.h"
#include "world/coin.h"
#include "world/coin_box.h"

namespace {

class StoredWorldTest : public BattleTest {
protected:
    // The forged record is stored before the start-up chain reads it.
    void SetUp() override {
        AppTest::SetUp();
        sGlobalData forged;
        forged.m_llMoney = -100;
        forged.m_nSceneLevel = -4;
        forged.m_nBoxLevel = 9999;
        forged.m_nClickPowerLevel = 9999;
        forged.m_nMaxSceneCoinLevel = -9999;
        forged.m_fMoneyBonusPer = std::numeric_limits<float>::quiet_NaN();
        forged.m_nGuidStep = 2200;  // the tutorial is over: taps reach the coin box
        unsigned char image[sGlobalData::kImageSize];
        forged.GetImage(image);
        SaveEnvelope::Store("GlobalData", image, sizeof(image), kSaveKey);
        ASSERT_TRUE(LogoScene::RunStartUpChain());
    }
};

TEST_F(StoredWorldTest, AnOutOfRangeRecordDropsCoinsAndAddsMoneyUp) {
    GameScene* scene = EnterBattle();
    for (int i = 0; i < 10; ++i) {
        engine::testing::tap(120.0f + 25.0f * i, 500.0f);
        engine::testing::step(15);
    }
    EXPECT_GT(scene->GetCoinBox()->GetCoinDroppedNum(), 0);
    ASSERT_GT(scene->GetCurCoinNum(), 0);
    EXPECT_EQ(Record()->m_llMoney, 0);
    Coin* coin = nullptr;
    for (const auto& entry : scene->GetAllCoin()) coin = static_cast<Coin*>(entry.second);
    ASSERT_NE(coin, nullptr);
    const int64_t paid = coin->OnCatch();
    EXPECT_GT(paid, 0);
    EXPECT_EQ(Record()->m_llMoney, paid);
}

}  // namespace
