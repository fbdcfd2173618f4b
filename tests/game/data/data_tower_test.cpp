// Tower views, tower levels and their chains, words and positions.

#include "data_test_support.h"

namespace {

using View = sTowerViewInfo;

// Loads four tables whose rows are built around edge cases: gaps in numbered attributes, unknown
// types, chains that end in different ways, and rows out of order.
class DataTowerTest : public DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // View 1 has effects 1, 2 and 4 but no 3. View 5 has a type that no parameter block exists
        // for.
        SetFile("Config/TowerViewConfig.xml",
                "<root initAttackStartDelayPre=\"0.4\">"
                "<v id=\"1\" type=\"1\" res=\"arm\" aim=\"1,5,40\" effect1=\"true,fire,effect1,Flash\" "
                "effect2=\"false,hide,effect1,Flash\" effect4=\"true,late,effect1,Never\" "
                "bullet1=\"7,fire,pos1\" attackCD=\"1.5\" rotationRange=\"-60,60\"/>"
                "<v id=\"2\" type=\"1\" res=\"arm\"/>"
                "<v id=\"3\" type=\"4\" res=\"arm\" detectMinDistance=\"30\"/>"
                "<v id=\"4\" type=\"3\" res=\"eat\" stalkName=\"s\" headName=\"h\" bossBulletNum=\"3,5\"/>"
                "<v id=\"5\" type=\"9\"/>"
                "</root>");
        // The order of the rows matters for the type list. Tower 103 points to an ID that is not
        // in the table, 801 and 802 point to each other, and 902 belongs to a type with no row
        // marked first.
        SetFile("Config/TowerConfig.xml",
                "<root>"
                "<t id=\"501\" type=\"5\" first=\"true\" unlockByShop=\"true\" nextLevel=\"502\"/>"
                "<t id=\"201\" type=\"2\" first=\"true\" nextLevel=\"0\"/>"
                "<t id=\"502\" type=\"5\"/>"
                "<t id=\"701\" type=\"7\" first=\"true\" unlockByShop=\"true\"/>"
                "<t id=\"101\" type=\"1\" first=\"true\" nextLevel=\"102\" cost=\"10\"/>"
                "<t id=\"102\" type=\"1\" nextLevel=\"103\" cost=\"20\"/>"
                "<t id=\"103\" type=\"1\" nextLevel=\"999\" cost=\"40\" wordID=\"3\"/>"
                "<t id=\"601\" type=\"6\" first=\"true\" saveType=\"1\" wordID=\"2\"/>"
                "<t id=\"801\" type=\"8\" first=\"true\" nextLevel=\"802\" cost=\"1\"/>"
                "<t id=\"802\" type=\"8\" nextLevel=\"801\" cost=\"2\"/>"
                "<t id=\"902\" type=\"9\" cost=\"5\"/>"
                "</root>");
        // The word and node elements share one root but are looked up differently: words by
        // position, nodes by their id.
        SetFile("Config/WordConfig.xml",
                "<root><word resID=\"4\"/><node id=\"2\" wordList=\"0,1\" bulletList=\"13,1\"/><word "
                "resID=\"5\"/>"
                "</root>");
        SetFile("Config/PositionConfig.xml", "<root><p id=\"1\" pos=\"1,2,3,4,5\"/></root>");
        ASSERT_TRUE(Store().LoadTowerViewConfig(false));
        ASSERT_TRUE(Store().LoadTowerConfig(false));
        ASSERT_TRUE(Store().LoadTowerWordConfig(false));
        ASSERT_TRUE(Store().LoadPositionConfig(false));
    }

    // Returns null for an unknown view, a view without a block, or a block of another type, so a
    // non-null result also proves the type. The block still belongs to the view record.
    template <class Block>
    const Block* Param(int viewID) {
        const View* view = Store().GetTowerViewInfo(viewID);
        return view ? dynamic_cast<const Block*>(view->pParam.get()) : nullptr;
    }
};

TEST_F(DataTowerTest, ViewCommonAttributes) {
    EXPECT_FLOAT_EQ(Store().GetTowerViewInitAttackDelayPre(), 0.4f);
    const View* view = Store().GetTowerViewInfo(1);
    ASSERT_NE(view, nullptr);
    // The aim attribute holds the type and then the offset: "1,5,40" gives type 1, x 5 and y 40.
    EXPECT_EQ(view->aimType, 1);
    EXPECT_EQ(view->aimOffset.x, 5);
    EXPECT_EQ(view->aimOffset.y, 40);
    EXPECT_EQ(view->scale, 1.0f);
    // numbered entries stop at the first missing number
    ASSERT_EQ(view->effectList.size(), 2u);
    EXPECT_TRUE(view->effectList[0].flag);
    EXPECT_FALSE(view->effectList[1].flag);
    EXPECT_EQ(view->effectList[1].frameEvent, "hide");
    EXPECT_EQ(view->effectList[1].particle, "Flash");
}

TEST_F(DataTowerTest, ViewParameterBlocksByType) {
    const auto* general = Param<View::sGeneralParamInfo>(1);
    ASSERT_NE(general, nullptr);
    ASSERT_EQ(general->fireList.size(), 1u);
    EXPECT_EQ(general->fireList[0].bulletID, 7);
    EXPECT_EQ(general->fireList[0].frameEvent, "fire");
    EXPECT_EQ(general->fireList[0].bone, "pos1");
    EXPECT_EQ(general->attackCD, 1.5f);
    EXPECT_EQ(general->rotationRange.x, -60);
    // A view without bullets still has its block, only with an empty fire list.
    EXPECT_TRUE(Param<View::sGeneralParamInfo>(2)->fireList.empty());
    // The distance is stored squared: 30 in the table becomes 900.
    EXPECT_EQ(Param<View::sLightningParamInfo>(3)->detectMinDistanceSq, 900);
    const auto* eat = Param<View::sEatInOutParamInfo>(4);
    ASSERT_NE(eat, nullptr);
    EXPECT_EQ(eat->bossBulletNum[0], 3);
    EXPECT_EQ(eat->bossBulletNum[1], 5);
    // A view of an unknown type is kept, but its pParam is null, so code must check the block
    // before using it.
    ASSERT_NE(Store().GetTowerViewInfo(5), nullptr);
    EXPECT_EQ(Store().GetTowerViewInfo(5)->pParam, nullptr);
}

// Each row lacks an attribute its type needs. The loader returns false at that row without storing
// it: view 8 before it stays, and view 10 after it is never reached.
TEST_F(DataTowerTest, ViewWithoutRequiredAttributeStopsTheLoaderKeepingEarlierRows) {
    const char* missing[] = {
        "<v id=\"9\" type=\"1\"/>",
        "<v id=\"9\" type=\"2\" res=\"a\" stalkName=\"s\"/>",
        "<v id=\"9\" type=\"3\" res=\"a\" headName=\"h\"/>",
        "<v id=\"9\" type=\"5\" res=\"a\"/>",
    };
    for (const char* row : missing) {
        SCOPED_TRACE(row);
        // A new store for each row is needed because view 8 from an earlier pass would otherwise
        // satisfy the check in the next one.
        DataCenter store;
        SetFile("Config/TowerViewConfig.xml", std::string("<root><v id=\"8\" type=\"1\" res=\"a\"/>") + row +
                                                  "<v id=\"10\" type=\"1\" res=\"a\"/></root>");
        EXPECT_FALSE(store.LoadTowerViewConfig(false));
        EXPECT_NE(store.GetTowerViewInfo(8), nullptr);
        EXPECT_EQ(store.GetTowerViewInfo(9), nullptr);
        EXPECT_EQ(store.GetTowerViewInfo(10), nullptr);
    }
}

// View 2 changes from type 1 to type 5 and needs a new parameter block, while view 1 keeps its
// type and its block.
TEST_F(DataTowerTest, ViewReloadWithAnotherTypeGetsABlockOfThatType) {
    const View* view = Store().GetTowerViewInfo(2);
    SetFile("Config/TowerViewConfig.xml",
            "<root><v id=\"2\" type=\"5\" res=\"cannon\" cannonName=\"barrel\" bullet1=\"3,fire,pos2\"/>"
            "<v id=\"1\" type=\"1\" res=\"arm2\" scale=\"2\"/></root>");
    ASSERT_TRUE(Store().LoadTowerViewConfig(true));
    EXPECT_EQ(Store().GetTowerViewInfo(2), view);  // the record stays where it was
    const auto* cannon = Param<View::sCannonParamInfo>(2);
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->cannonName, "barrel");
    EXPECT_EQ(cannon->fireList.size(), 1u);
    // the same type is read in place: the fire list is emptied, the common attributes stay
    const auto* general = Param<View::sGeneralParamInfo>(1);
    EXPECT_EQ(general->res, "arm2");
    EXPECT_TRUE(general->fireList.empty());
    // The new row has no attackCD, so the old value stays. Its scale of 2 is ignored, because the
    // common attributes are not read on a reload.
    EXPECT_EQ(general->attackCD, 1.5f);
    EXPECT_EQ(Store().GetTowerViewInfo(1)->scale, 1.0f);
    EXPECT_EQ(Store().GetTowerViewInfo(1)->effectList.size(), 2u);
}

// In table order the types are 5, 2, 5, 7, 1, 1, 1, 6, 8, 8, 9. The shop types 5 and 7 move to the
// front, and within both groups the order of first appearance is kept.
TEST_F(DataTowerTest, TypeListHasShopTypesFirstAndNoRepeats) {
    EXPECT_EQ(Store().GetAllTowerType(), (std::vector<int>{5, 7, 2, 1, 6, 8, 9}));
}

TEST_F(DataTowerTest, LevelsAndSaveTypes) {
    EXPECT_EQ(Store().GetTowerInfo(101)->saveType, 0);
    EXPECT_EQ(Store().GetTowerInfo(601)->saveType, 1);
    EXPECT_EQ(Store().GetTowerInfo(601)->wordID, 2);
    EXPECT_EQ(Store().GetTowerInfo(103)->wordID, 0);  // only word towers read a word node
    EXPECT_EQ(Store().GetTowerNextLevelInfo(101)->id, 102);
    // The nextLevel of 999 names no row, which counts as the end of the chain just as a nextLevel
    // of 0 does.
    EXPECT_EQ(Store().GetTowerNextLevelInfo(103), nullptr);
    EXPECT_EQ(Store().GetTowerNextLevelInfo(4), nullptr);
    EXPECT_EQ(Store().GetTowerTypeFirstLevelTowerInfo(1)->id, 101);
    // Type 9 has tower 902, but no row of that type is marked first, so no first level is found.
    EXPECT_EQ(Store().GetTowerTypeFirstLevelTowerInfo(9), nullptr);
}

// The walks start at the type's first level and follow nextLevel. For type 1 that is 101, 102,
// 103, and the money paid back adds the costs up to the tower sold: 10 + 20 + 40 = 70 for 103.
TEST_F(DataTowerTest, ChainWalks) {
    EXPECT_EQ(Store().GetTowerTypeMaxLevelTowerID(1), 103);
    EXPECT_EQ(Store().GetTowerTypeMaxLevelTowerID(2), 201);
    EXPECT_EQ(Store().GetTowerTypeMaxLevelTowerID(9), 0);
    EXPECT_EQ(Store().GetTowerSellAccMoney(103, 1), 70);
    EXPECT_EQ(Store().GetTowerSellAccMoney(101, 1), 10);
    EXPECT_EQ(Store().GetTowerSellAccMoney(4, 1), 0);
    // a type without a first level pays back the tower's own cost only
    EXPECT_EQ(Store().GetTowerSellAccMoney(902, 1), 5);
}

// When the record holds a stock of the tower's type, the cost of the first level is taken off: 70
// - 10 = 60 for 103, and 10 - 10 = 0 for 101.
TEST_F(DataTowerTest, StockedTypeIsPaidBackWithoutItsFirstLevel) {
    sGlobalData& record = OwnRecord();
    // The two arrays belong together by index: slot 0 says that type 1 has a stock of 3.
    record.m_arrNumTowerType[0] = 1;
    record.m_arrNumTowerNum[0] = 3;
    EXPECT_EQ(Store().GetTowerSellAccMoney(103, 1), 60);
    EXPECT_EQ(Store().GetTowerSellAccMoney(101, 1), 0);
    record.m_arrNumTowerType[1] = 9;  // a type without a first level subtracts nothing
    record.m_arrNumTowerNum[1] = 3;
    EXPECT_EQ(Store().GetTowerSellAccMoney(902, 1), 5);
}

// 801 and 802 lead to each other, so the walk needs a limit or it would never return. Which of
// them it ends on is left open, and only a non-zero ID is required. The sum stops at the tower
// sold: 1 + 2 = 3.
TEST_F(DataTowerTest, ChainThatLoopsEndsWithinTheTable) {
    EXPECT_NE(Store().GetTowerTypeMaxLevelTowerID(8), 0);
    EXPECT_EQ(Store().GetTowerSellAccMoney(802, 1), 3);
}

TEST_F(DataTowerTest, WordsAndPositions) {
    ASSERT_EQ(Store().GetAllTowerWordTable().size(), 2u);
    // The node element between the two words does not count towards the position, so the second
    // word has index 1.
    EXPECT_EQ(Store().GetTowerWordTable(1)->resID, 5);
    EXPECT_EQ(Store().GetTowerWordTable(2), nullptr);
    EXPECT_EQ(Store().GetTowerWordInfo(2)->bulletList, (std::vector<int>{13, 1}));
    EXPECT_EQ(Store().GetTowerWordInfo(1), nullptr);
    const sPositionInfo* position = Store().GetPositionInfo(1);
    ASSERT_EQ(position->pos.size(), 2u);  // the unpaired last value is dropped
    EXPECT_EQ(position->pos[1].x, 3);
    EXPECT_EQ(position->pos[1].y, 4);
}

// For a known tower a reload takes cost but ignores name and saveType, while a tower new to the
// table, such as 301, is added.
TEST_F(DataTowerTest, TowerReloadTakesOnlyTheChainFields) {
    SetFile("Config/TowerConfig.xml",
            "<root><t id=\"101\" type=\"1\" first=\"true\" cost=\"11\" name=\"Other\" saveType=\"1\"/>"
            "<t id=\"301\" type=\"3\" first=\"true\" unlockByShop=\"true\"/></root>");
    ASSERT_TRUE(Store().LoadTowerConfig(true));
    EXPECT_EQ(Store().GetTowerInfo(101)->cost, 11);
    EXPECT_EQ(Store().GetTowerInfo(101)->nextLevel, 102);  // kept: not in the row
    EXPECT_EQ(Store().GetTowerInfo(101)->saveType, 0);
    EXPECT_TRUE(Store().GetTowerInfo(301)->unlockByShop);
    // The type list is built again from the new rows alone, so types missing from them are gone,
    // and shop type 3 comes before type 1 although its row is later.
    EXPECT_EQ(Store().GetAllTowerType(), (std::vector<int>{3, 1}));
}

}  // namespace
