// The bullet table: one parameter block per kind, read by the kind table.

#include "data_test_support.h"

namespace {

using B = sBulletInfo;

// Feeds hand-written rows to the real reader. The first Load of a test passes false to
// LoadBulletConfig and later ones pass true, so calling Load twice exercises a reload.
class DataBulletTest : public DataTableTest {
protected:
    void Load(const std::string& rows) {
        // The tests name their rows "b" where the shipped table has "bullet", so they depend on
        // the reader not caring about the element name.
        SetFile("Config/BulletConfig.xml", "<root>" + rows + "</root>");
        ASSERT_TRUE(Store().LoadBulletConfig(m_bLoaded));
        m_bLoaded = true;
    }

    // Null means either that the row does not exist or that its block is of another type, so a
    // non-null result also proves the block's type.
    template <class Block>
    const Block* Param(int id) {
        const B* bullet = Store().GetBulletInfo(id);
        return bullet ? dynamic_cast<const Block*>(bullet->pParam.get()) : nullptr;
    }

private:
    bool m_bLoaded = false;
};

TEST_F(DataBulletTest, EveryKindGetsItsOwnBlockWithTheCommonHead) {
    // Kinds 1 to 21 without a gap, then 999 and 1000. A new kind has to be added here to be
    // covered.
    const int kinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  11,  12,
                         13, 14, 15, 16, 17, 18, 19, 20, 21, 999, 1000};
    std::string rows;
    // The id equals the kind, so the loop below can look up each row by its kind.
    for (int kind : kinds)
        rows += "<b id=\"" + std::to_string(kind) + "\" type=\"" + std::to_string(kind) +
                "\" hitRes=\"Hit\" bossHitRes=\"BossHit\" bossDamage=\"12\"/>";
    Load(rows);
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        const B* bullet = Store().GetBulletInfo(kind);
        ASSERT_NE(bullet, nullptr);
        ASSERT_NE(bullet->pParam, nullptr);
        EXPECT_EQ(bullet->pParam->bossDamage, 12);
        EXPECT_EQ(bullet->pParam->bossHitRes, "BossHit");
        EXPECT_EQ(bullet->pParam->hitRes, "Hit");
    }
    // The loop sees the blocks through their base and cannot tell their types apart, so three
    // kinds are checked by cast.
    EXPECT_NE(Param<B::sShotGunParamInfo>(14), nullptr);
    EXPECT_NE(Param<B::sDelayParamInfo>(999), nullptr);
    EXPECT_NE(Param<B::sXiChenQiParamInfo>(1000), nullptr);
}

TEST_F(DataBulletTest, KindWithoutClassKeepsItsRecordWithoutBlock) {
    // No block belongs to kind 50, yet id, type and the split sound list survive, while hitRes has
    // nowhere to go. Id 51 shows the difference: without a row there is no record at all.
    Load("<b id=\"50\" type=\"50\" sound=\"a,b\" hitRes=\"Hit\"/>");
    const B* bullet = Store().GetBulletInfo(50);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->type, 50);
    EXPECT_EQ(bullet->sound, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(bullet->pParam, nullptr);
    EXPECT_EQ(Store().GetBulletInfo(51), nullptr);
}

TEST_F(DataBulletTest, ValuesTheReaderWorksOut) {
    Load(
        "<b id=\"3\" type=\"3\" freezePer=\"0.3\"/>"
        "<b id=\"16\" type=\"16\" res=\"Link,Mark\" linkMaxDistance=\"100\" linkMinDistance=\"20\"/>"
        "<b id=\"17\" type=\"16\" res=\"Link,Mark\" hitRes=\"Own\"/>"
        "<b id=\"998\" type=\"999\" delayType=\"range\" targetBulletID=\"1,2\" param=\"0.1,0.2\"/>"
        "<b id=\"999\" type=\"999\" targetBulletID=\"1\"/>"
        "<b id=\"11\" type=\"11\" angleDiffRange=\"-15,15\"/>"
        "<b id=\"12\" type=\"12\" damage=\"5,10\" boardCollider=\"-60,-10,120,20\"/>");
    // The table gives the part taken away and the block stores what is left: 1 - 0.3 = 0.7.
    EXPECT_FLOAT_EQ(Param<B::sFreezeParamInfo>(3)->freezePer, 0.7f);
    const auto* lightning = Param<B::sLightningParamInfo>(16);
    // The second name in res serves as hitRes when the row has none of its own. Row 17 has the
    // same res but keeps its own "Own".
    EXPECT_EQ(lightning->res, "Link");
    EXPECT_EQ(lightning->hitRes, "Mark");
    // Distances are stored squared: 100 becomes 10000 and 20 becomes 400.
    EXPECT_EQ(lightning->linkMaxDistanceSq, 10000);
    EXPECT_EQ(lightning->linkMinDistanceSq, 400);
    EXPECT_EQ(Param<B::sLightningParamInfo>(17)->hitRes, "Own");
    // "range" is read as 1, and a row without delayType, like 999, gets 0.
    EXPECT_EQ(Param<B::sDelayParamInfo>(998)->delayType, 1);
    EXPECT_EQ(Param<B::sDelayParamInfo>(998)->param, (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(Param<B::sDelayParamInfo>(999)->delayType, 0);
    // The row gives no hitScale, so this is the default of 1. The pair "-15,15" fills x and then
    // y.
    EXPECT_EQ(Param<B::sBubbleParamInfo>(11)->hitScale, 1.0f);
    EXPECT_EQ(Param<B::sBubbleParamInfo>(11)->angleDiffRange.y, 15);
    EXPECT_EQ(Param<B::sBoardParamInfo>(12)->damage[1], 10);
    EXPECT_EQ(Param<B::sBoardParamInfo>(12)->boardCollider.origin.x, -60);
}

TEST_F(DataBulletTest, ReloadReadsTheBlockInPlaceAndKeepsTheSounds) {
    Load(
        "<b id=\"1\" type=\"1\" sound=\"pop\" damage=\"5\" speed=\"600\" hitRes=\"Hit\"/>"
        "<b id=\"999\" type=\"999\" targetBulletID=\"1,2\" param=\"0.1,0.2\"/>");
    // Kept to compare addresses after the reload: the block is refilled in place, so a pointer
    // taken earlier still refers to the live block.
    const B::sBaseParamInfo* block = Store().GetBulletInfo(1)->pParam.get();
    Load(
        "<b id=\"1\" type=\"1\" sound=\"bang\" damage=\"9\"/><b id=\"999\" type=\"999\" "
        "targetBulletID=\"3\"/>");
    const B* bullet = Store().GetBulletInfo(1);
    EXPECT_EQ(bullet->pParam.get(), block);
    // The second file says "bang", but a reload leaves the sound list as first read.
    EXPECT_EQ(bullet->sound, std::vector<std::string>{"pop"});
    // Damage is in the second file and changes from 5 to 9. Speed and hitRes are not, and they
    // keep their old values instead of going back to defaults.
    EXPECT_EQ(Param<B::sGeneralParamInfo>(1)->damage, 9);
    EXPECT_EQ(Param<B::sGeneralParamInfo>(1)->speed, 600);
    EXPECT_EQ(bullet->pParam->hitRes, "Hit");
    // Lists behave differently from single values: 1,2 is replaced by 3, not extended, and a list
    // absent from the reloaded row is emptied.
    EXPECT_EQ(Param<B::sDelayParamInfo>(999)->targetBulletID, std::vector<int>{3});
    EXPECT_TRUE(Param<B::sDelayParamInfo>(999)->param.empty());
}

TEST_F(DataBulletTest, ReloadWithAnotherKindGetsABlockOfThatKind) {
    Load("<b id=\"1\" type=\"1\" damage=\"5\"/><b id=\"2\" type=\"2\"/>");
    // Row 1 changes from kind 1 to 14 and needs a block of another type, so it cannot be refilled
    // in place. Row 2 changes to a kind without a block and must lose the one it had.
    Load("<b id=\"1\" type=\"14\" bulletID=\"2,2\"/><b id=\"2\" type=\"77\"/>");
    EXPECT_EQ(Store().GetBulletInfo(1)->type, BULLET_SHOT_GUN);
    ASSERT_NE(Param<B::sShotGunParamInfo>(1), nullptr);
    // Repeated ids are kept, so "2,2" stays two entries.
    EXPECT_EQ(Param<B::sShotGunParamInfo>(1)->bulletID, (std::vector<int>{2, 2}));
    EXPECT_EQ(Store().GetBulletInfo(2)->pParam, nullptr);
}

}  // namespace
