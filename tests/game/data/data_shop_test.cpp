// Shop, like prizes, boss prizes, the run reset and the misc record.

#include "data_test_support.h"

namespace {

// Fills a fresh store with the five tables. The rows cover each way a value depends on its type,
// including rows with no type, and the edges of the threshold lookups.
class DataShopTest : public DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // Item and Group rows share one root and are mixed on purpose: each kind goes to its own
        // list, and the Other element goes to neither. Items 1 and 4 share a feeId.
        SetFile(
            "Config/ShopConfig.xml",
            "<root><Item id=\"0\" type=\"0\" feeId=\"shop_0\" param=\"501,7,IconTower\"/>"
            "<Group unlockTowerPer=\"30\" lockTowerPer=\"20\" moneyPer=\"40\" pointPer=\"10\"/>"
            "<Item id=\"1\" type=\"1\" feeId=\"shop_1\" param=\"5000000000,60,IconCoin\" price=\"Price1\"/>"
            "<Item id=\"2\" type=\"2\" feeId=\"shop_2\" param=\"100,9,IconTicket\"/>"
            "<Item id=\"3\" type=\"3\" feeId=\"shop_3\" param=\"501,60,IconOther\"/>"
            "<Item id=\"4\" feeId=\"shop_1\"/>"
            "<Group moneyPer=\"100\"/><Other/></root>");
        SetFile("Config/LikePrizeConfig.xml",
                "<root><t num=\"10\" gold=\"60\"/><t num=\"50\" point=\"50\"/><t num=\"100\" "
                "gold=\"300\"/></root>");
        // The meaning of prizeValue and prizeRes depends on prizeType, which the last row leaves
        // out.
        SetFile("Config/BossPrizeConfig.xml",
                "<root><p curNum=\"0\" prizeType=\"0\" prizeNum=\"3\" prizeValue=\"1601\" prizeRes=\"1602\"/>"
                "<p curNum=\"1\" prizeType=\"1\" prizeValue=\"0.1,0.2\" prizeRes=\"+10%\"/>"
                "<p curNum=\"2\" prizeValue=\"9\" prizeRes=\"9\"/></root>");
        SetFile(
            "Config/ResetConfig.xml",
            "<root><r moneyNum=\"100\" addMoneyPer=\"0.1\"/><r moneyNum=\"500\" prizePoint=\"150\"/></root>");
        SetFile(
            "Config/MiscConfig.xml",
            "<root><prize><offline value=\"0.5\"/><likecoin value=\"60\"/><multiInviteRes1 value=\"Pic\"/>"
            "</prize><ShowMaxDPS min=\"6000000000\" minDelta=\"3\"/></root>");
        ASSERT_TRUE(Store().LoadShopConfig(false));
        ASSERT_TRUE(Store().LoadLikePrizeConfig(false));
        ASSERT_TRUE(Store().LoadBossPrizeConfig(false));
        ASSERT_TRUE(Store().LoadResetConfig(false));
        ASSERT_TRUE(Store().LoadMiscConfig(false));
    }
};

// The first number of param goes to a different field for each type: 501 is a tower ID for type 0,
// 5000000000 an amount of money for type 1, and 100 a number of tickets for type 2.
TEST_F(DataShopTest, ItemsReadTheirParamByType) {
    ASSERT_EQ(Store().GetAllShopItemInfo().size(), 5u);
    const sShopItemInfo* tower = Store().GetShopItemInfo(0);
    EXPECT_EQ(tower->towerID, 501);
    // The second number of param is 7 in this row, but it is stored as a multiplier only for the
    // money item.
    EXPECT_EQ(tower->moneyMultiplier, 0);
    EXPECT_EQ(tower->icon, "IconTower");
    const sShopItemInfo* money = Store().GetShopItemInfo(1);
    EXPECT_EQ(money->moneyNum, 5000000000LL);
    EXPECT_EQ(money->moneyMultiplier, 60);
    EXPECT_EQ(money->price, "Price1");
    EXPECT_EQ(Store().GetShopItemInfo(2)->ticketNum, 100);
    // Type 3 has a filled param, yet nothing is read from it: the numbers stay 0 and the icon
    // stays empty.
    const sShopItemInfo* other = Store().GetShopItemInfo(3);
    EXPECT_EQ(other->towerID, 0);
    EXPECT_EQ(other->moneyNum, 0);
    EXPECT_EQ(other->moneyMultiplier, 0);
    EXPECT_EQ(other->icon, "");
    // A row without a type must not default to 0, since 0 is the type of a tower item.
    EXPECT_EQ(Store().GetShopItemInfo(4)->type, SHOP_ITEM_OTHER);
    EXPECT_EQ(Store().GetShopItemInfo(5), nullptr);
    EXPECT_EQ(Store().GetShopItemInfo(-1), nullptr);
}

// The match is exact and case-sensitive. When two items share an ID, the one earlier in the table
// wins, so item 1 hides item 4.
TEST_F(DataShopTest, ItemsByStoreProductID) {
    EXPECT_EQ(Store().GetShopItemInfoByFeeID("shop_1")->id, 1);  // the first of two
    EXPECT_EQ(Store().GetShopItemInfoByFeeID("SHOP_1"), nullptr);
    EXPECT_EQ(Store().GetShopItemInfoByFeeID(""), nullptr);
}

// Groups are counted on their own, whatever items stand between them. An index past the end gives
// the last group, so 2 gives the same as 1, but a negative index gives null.
TEST_F(DataShopTest, LotteryGroups) {
    EXPECT_EQ(Store().GetShopItemTowerRate(0)->unlockTowerPer, 30);
    EXPECT_EQ(Store().GetShopItemTowerRate(1)->moneyPer, 100);
    EXPECT_EQ(Store().GetShopItemTowerRate(2)->moneyPer, 100);
    EXPECT_EQ(Store().GetShopItemTowerRate(-1), nullptr);
    // An empty store has no last group to fall back on, so callers must be ready for null even
    // with index 0.
    DataCenter empty;
    EXPECT_EQ(empty.GetShopItemTowerRate(0), nullptr);
}

// The walks follow different rules. Likes look for the tier still to be reached, while the reset
// looks for the highest row already reached.
TEST_F(DataShopTest, ThresholdWalks) {
    struct Case {
        int value;
        int likeTier;  // the tier's num
    } likes[] = {{0, 10}, {9, 10}, {10, 50}, {99, 100}, {100, 100}, {900, 100}, {-5, 10}};
    // The tier is the first whose num is above the value: 9 gives 10, but 10 gives 50. With no
    // higher tier left the last one is returned, so 100 and 900 both give 100.
    for (const Case& c : likes) EXPECT_EQ(Store().GetLikePrizeInfo(c.value)->num, c.likeTier) << c.value;

    // Below the first threshold there is no reset row at all. A threshold counts as soon as it is
    // met: 499 still gives the row of 100, and 500 gives the row of 500.
    EXPECT_EQ(Store().GetResetConfig(99), nullptr);
    EXPECT_EQ(Store().GetResetConfig(100)->moneyNum, 100);
    EXPECT_EQ(Store().GetResetConfig(499)->moneyNum, 100);
    EXPECT_EQ(Store().GetResetConfig(500)->moneyNum, 500);
    EXPECT_EQ(Store().GetResetConfig(5000000000LL)->prizePoint, 150);

    EXPECT_EQ(Store().GetBossPrizeConfig(-1), nullptr);
    EXPECT_EQ(Store().GetBossPrizeConfig(1)->curNum, 1);
    // Numbers beyond the table keep getting its last row.
    EXPECT_EQ(Store().GetBossPrizeConfig(7)->curNum, 2);

    DataCenter empty;
    EXPECT_EQ(empty.GetLikePrizeInfo(0), nullptr);
    EXPECT_EQ(empty.GetBossPrizeConfig(0), nullptr);
    EXPECT_EQ(empty.GetResetConfig(0), nullptr);
}

// Type 0 reads prizeValue and prizeRes as two IDs. Type 1 splits prizeValue into the money and
// damage bonus and keeps prizeRes as text. Without a type both are ignored, so the 9 of the last
// row appears nowhere.
TEST_F(DataShopTest, BossPrizeValuesByType) {
    const sBossPrizeConfig* tower = Store().GetBossPrizeConfig(0);
    EXPECT_EQ(tower->prizeTowerID, 1601);
    EXPECT_EQ(tower->prizeViewID, 1602);
    EXPECT_EQ(tower->prizeNum, 3);
    const sBossPrizeConfig* bonus = Store().GetBossPrizeConfig(1);
    EXPECT_FLOAT_EQ(bonus->prizeMoneyBonus, 0.1f);
    EXPECT_FLOAT_EQ(bonus->prizeDamageBonus, 0.2f);
    EXPECT_EQ(bonus->prizeText, "+10%");
    const sBossPrizeConfig* none = Store().GetBossPrizeConfig(2);
    EXPECT_EQ(none->prizeType, BOSS_PRIZE_NONE);
    EXPECT_EQ(none->prizeTowerID, 0);
    EXPECT_EQ(none->prizeText, "");
}

TEST_F(DataShopTest, MiscRecord) {
    // The pointer is taken before the reload and read again after it, so the record must be reset
    // in place and not replaced by a new object.
    const sMiscConfig* misc = Store().GetMiscConfig();
    EXPECT_EQ(misc->offline, 0.5f);
    EXPECT_EQ(misc->likecoin, 60);
    EXPECT_EQ(misc->steal, 0);
    EXPECT_EQ(misc->multiInviteRes1, "Pic");
    EXPECT_EQ(misc->showMaxDPSMin, 6000000000LL);
    EXPECT_EQ(misc->showMaxDPSMinDelta, 3);
    // a reload starts from the defaults
    SetFile("Config/MiscConfig.xml", "<root><prize><steal value=\"0.2\"/></prize></root>");
    ASSERT_TRUE(Store().LoadMiscConfig(true));
    EXPECT_EQ(misc->offline, 0);
    EXPECT_EQ(misc->steal, 0.2f);
    EXPECT_EQ(misc->showMaxDPSMin, 0);
}

}  // namespace
