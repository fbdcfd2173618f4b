/*
 * Checks the two forms a player's record is stored in, a packed byte image and a line of values
 * split by '|', and the rules that bound a record. Text goes through GetSaveString and
 * ParseString, bytes through GetImage and SetImage, and ImageOf lets two records be compared
 * whole. Bounding is a separate step: ApplyRules asks an IRecordRules object what exists, and
 * SmallWorldRules answers with fixed numbers, so these tests load no configuration. Placed towers
 * have their own text and rules, and a map of them keyed by base is written as one binary payload.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/tools.h"
#include "data/global_data.h"
#include "data/record_rules.h"
#include "data/tower_save_info.h"

namespace {

std::vector<unsigned char> ImageOf(const sGlobalData& record) {
    // The buffer must be a true array of kImageSize bytes, because sizeof below then gives the
    // whole image length rather than the size of a pointer.
    unsigned char image[sGlobalData::kImageSize];
    record.GetImage(image);
    return std::vector<unsigned char>(image, image + sizeof(image));
}

TEST(GlobalDataLayout, FieldOffsetsOfTheStoredImage) {
    // Fields are packed without padding: the 8-byte m_llBossCdEndTime sits at 140 and the 4-byte
    // m_nBestBossStage at 470. Changing a field's type or place moves those after it, and images
    // already stored would then be read wrongly.
    const std::pair<const char*, int> expected[] = {
        {"m_llMoney", 4},
        {"m_llRunMoneyEarned", 12},
        {"m_nTicket", 20},
        {"m_llMaxDps", 24},
        {"m_nSceneLevel", 32},
        {"m_arrUnlockedBaseID", 36},
        {"m_nBoxLevel", 108},
        {"m_nAutoClickLevel", 120},
        {"m_fAngleWaitTime", 132},
        {"m_llBossCdEndTime", 140},
        {"m_llEnergyRefillBeginTime", 152},
        {"m_arrItemID", 160},
        {"m_llServerTime", 184},
        {"m_arrUnlockedTowerID", 192},
        {"m_nOfflineNum", 320},
        {"m_arrNumTowerType", 324},
        {"m_arrNumTowerNum", 388},
        {"m_fMoneyBonusPer", 452},
        {"m_nBossPrizeCount", 464},
        {"m_nGuidStep", 468},
        {"m_nBestBossStage", 470},
    };
    int count = 0;
    const sGlobalDataField* fields = GetGlobalDataFields(count);
    std::map<std::string, int> offsets;
    int values = 0;
    for (int i = 0; i < count; ++i) {
        offsets[fields[i].m_szName] = fields[i].m_nOffset;
        values += fields[i].m_nCount;
    }
    // Looking up a missing name with operator[] gives 0. No expected offset is 0, so a renamed or
    // dropped field fails here too.
    for (const auto& [name, offset] : expected) EXPECT_EQ(offsets[name], offset) << name;
    // Array slots count one by one, so the sum equals the number of values in the text form, 145.
    EXPECT_EQ(values, 145);

    // Each field lands at its offset, little-endian.
    sGlobalData record;
    // Each byte of these values differs from its neighbours, so a swapped or shifted byte shows up
    // in the comparison.
    record.m_llBossCdEndTime = 0x0102030405060708LL;
    record.m_nBestBossStage = 0x11223344;
    record.m_nGuidStep = 0x0A0B;
    const std::vector<unsigned char> image = ImageOf(record);
    EXPECT_EQ(std::vector<unsigned char>(image.begin() + 140, image.begin() + 148),
              (std::vector<unsigned char>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(std::vector<unsigned char>(image.begin() + 468, image.end()),
              (std::vector<unsigned char>{0x0B, 0x0A, 0x44, 0x33, 0x22, 0x11}));
    sGlobalData back;
    unsigned char raw[sGlobalData::kImageSize];
    record.GetImage(raw);
    back.SetImage(raw);
    EXPECT_EQ(ImageOf(back), image);
}

TEST(GlobalDataLayout, DefaultImageBytes) {
    const std::vector<unsigned char> image = ImageOf(sGlobalData());
    ASSERT_EQ(image.size(), 474u);
    // 9999.0f has the bit pattern 0x461C3C00, stored low byte first.
    EXPECT_EQ(std::vector<unsigned char>(image.begin() + 132, image.begin() + 136),
              (std::vector<unsigned char>{0x00, 0x3C, 0x1C, 0x46}));
    EXPECT_EQ(std::vector<unsigned char>(image.begin(), image.begin() + 4),
              (std::vector<unsigned char>{1, 0, 0, 0}));
    EXPECT_EQ(std::vector<unsigned char>(image.begin() + 120, image.begin() + 124),
              (std::vector<unsigned char>(4, 0xFF)));
    // The first tower slot starts with tower 101; an empty slot holds -1, which is four 0xFF
    // bytes.
    EXPECT_EQ(std::vector<unsigned char>(image.begin() + 192, image.begin() + 200),
              (std::vector<unsigned char>{101, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(GlobalDataText, DefaultRecordValues) {
    const std::vector<std::string> values = Func_Split(sGlobalData().GetSaveString(), '|');
    ASSERT_EQ(values.size(), 145u);
    EXPECT_EQ(std::vector<std::string>(values.begin(), values.begin() + 7),
              (std::vector<std::string>{"1", "0", "0", "0", "0", "0", "0"}));
    // Text indices count values, not bytes: 6 to 23 are the 18 base slots and 24 to 26 three
    // single levels, so 27 is m_nAutoClickLevel.
    EXPECT_EQ(values[27], "-1");
    EXPECT_EQ(values[30], "9999");
    EXPECT_EQ(values[42], "101");
    EXPECT_EQ(values[43], "-1");
    // Tower IDs fill 42 to 73 and m_nOfflineNum is 74, so the 32 slots of m_arrNumTowerType run
    // from 75 to 106.
    for (int i = 75; i <= 106; ++i) EXPECT_EQ(values[i], "-1") << i;
    EXPECT_EQ(values[144], "-1");
}

TEST(GlobalDataText, RoundTripOfEveryKind) {
    sGlobalData record;
    record.m_llMoney = 1LL << 40;
    record.m_fMoneyBonusPer = 0.05f;
    // Slot 31 here and slot 17 below are the last of their arrays, so a loop that stops one short
    // would lose them.
    record.m_arrNumTowerNum[31] = 18;
    record.m_nGuidStep = 2200;
    record.m_arrUnlockedBaseID[17] = 42;
    sGlobalData copy;
    // A value that differs from both the default and the source shows that parsing overwrites what
    // the target held.
    copy.m_llMoney = 5;
    ASSERT_TRUE(copy.ParseString(record.GetSaveString()));
    EXPECT_EQ(ImageOf(copy), ImageOf(record));
    // The float is written in its short form, not as the longer decimal expansion of the nearest
    // float to 0.05.
    EXPECT_NE(record.GetSaveString().find("|0.05|"), std::string::npos);
}

TEST(GlobalDataText, RefusedTexts) {
    std::vector<std::string> values = Func_Split(sGlobalData().GetSaveString(), '|');
    // The reverse of Func_Split: a '|' goes before each value except the first, so the count is
    // the same after splitting again.
    auto join = [](const std::vector<std::string>& v) {
        std::string text;
        for (size_t i = 0; i < v.size(); ++i) text += (i ? "|" : "") + v[i];
        return text;
    };
    sGlobalData record;
    record.m_llMoney = 77;

    values[0] = "2";
    EXPECT_FALSE(record.ParseString(join(values)));
    EXPECT_EQ(record.m_nVersion, 2);  // the version is taken at once
    EXPECT_EQ(record.m_llMoney, 77);

    values[0] = "1";
    values.pop_back();  // 144 values: nothing is read
    // The refused text above left 2 in the version, so it is put back by hand before the next
    // case.
    record.m_nVersion = 1;
    EXPECT_FALSE(record.ParseString(join(values)));
    EXPECT_EQ(record.m_llMoney, 77);

    values.push_back("-1");
    values[1] = "lots";     // not a number: 0
    // 65636 - 65536 = 100, the guide step expected below. Value 143 is m_nGuidStep, the last but
    // one.
    values[143] = "65636";  // int16 keeps the low bits
    EXPECT_TRUE(record.ParseString(join(values)));
    EXPECT_EQ(record.m_llMoney, 0);
    EXPECT_EQ(record.m_nGuidStep, 100);
}

// Rules of a small world: two scenes with three levels each, bases 1-9, towers 101-103 of type 1.
class SmallWorldRules : public IRecordRules {
public:
    int GetSceneCount() const override { return 2; }
    // This is the highest valid index, not a count: 2 allows levels 0, 1 and 2, for every table
    // and scene alike.
    int GetMaxLevel(eLevelTable, int) const override { return 2; }
    bool IsBaseID(int id) const override { return id >= 1 && id <= 9; }
    bool IsTowerID(int id) const override { return id >= 101 && id <= 103; }
    bool IsTowerType(int type) const override { return type == 1; }
    // Makes an item valid in one slot only: ApplyRules passes the slot index as the type, so slot
    // 1 accepts 11 and slot 2 would need 12.
    bool IsItemID(int type, int id) const override { return id == 10 + type; }
    bool IsBossStageID(int id) const override { return id == 1 || id == 2; }
    int GetWordCount() const override { return 4; }
};

// A bad value is not moved to the nearest valid one but falls back to the field's empty value,
// which is 0 for some fields and -1 for others. Valid neighbours are set beside the bad ones to
// show that they stay.
TEST(GlobalDataRules, OutOfRangeIndicesBecomeNone) {
    sGlobalData record;
    record.m_nSceneLevel = 5;
    record.m_nBoxLevel = 3;
    record.m_nClickPowerLevel = 2;
    record.m_nAutoClickLevel = -7;
    record.m_nCollectorLevel = 1;
    record.m_nAngleLevel = 99;
    record.m_arrUnlockedBaseID[0] = 4;
    record.m_arrUnlockedBaseID[1] = 1000;
    record.m_arrUnlockedTowerID[1] = 102;
    record.m_arrUnlockedTowerID[2] = 999;
    // The type is known but 40 is too many, so only the number is cleared. In the next slot type 7
    // is unknown, and both the type and its number go.
    record.m_arrNumTowerType[0] = 1;
    record.m_arrNumTowerNum[0] = 40;
    record.m_arrNumTowerType[1] = 7;
    record.m_arrNumTowerNum[1] = 3;
    record.m_arrItemID[1] = 11;
    record.m_arrItemID[2] = 5;
    record.m_nBossStage = 3;
    record.m_nBestBossStage = 2;
    record.m_nBossPrizeCount = -4;
    record.m_nGuidStep = 150;

    record.ApplyRules(SmallWorldRules());
    EXPECT_EQ(record.m_nSceneLevel, 0);
    EXPECT_EQ(record.m_nBoxLevel, 0);
    EXPECT_EQ(record.m_nClickPowerLevel, 2);
    EXPECT_EQ(record.m_nAutoClickLevel, -1);
    EXPECT_EQ(record.m_nCollectorLevel, 1);
    EXPECT_EQ(record.m_nAngleLevel, -1);
    EXPECT_EQ(record.m_arrUnlockedBaseID[0], 4);
    EXPECT_EQ(record.m_arrUnlockedBaseID[1], 0);
    EXPECT_EQ(record.m_arrUnlockedTowerID[0], 101);
    EXPECT_EQ(record.m_arrUnlockedTowerID[1], 102);
    EXPECT_EQ(record.m_arrUnlockedTowerID[2], -1);
    EXPECT_EQ(record.m_arrNumTowerType[0], 1);
    EXPECT_EQ(record.m_arrNumTowerNum[0], 0);
    EXPECT_EQ(record.m_arrNumTowerType[1], -1);
    EXPECT_EQ(record.m_arrNumTowerNum[1], 0);
    EXPECT_EQ(record.m_arrItemID[1], 11);
    EXPECT_EQ(record.m_arrItemID[2], 0);
    EXPECT_EQ(record.m_nBossStage, -1);
    EXPECT_EQ(record.m_nBestBossStage, 2);
    EXPECT_EQ(record.m_nBossPrizeCount, 0);
    EXPECT_EQ(record.m_nGuidStep, 0);
}

TEST(GlobalDataRules, AnOpenChallengeWithNoStageClearedStaysOpen) {
    // Stage 0 is kept although IsBossStageID(0) is false here, so it is accepted beside the
    // table's own stages. An unknown 3 and a -5 both become -1.
    const struct { int stored, kept; } cases[] = {{-1, -1}, {0, 0}, {2, 2}, {3, -1}, {-5, -1}};
    for (const auto& c : cases) {
        sGlobalData record;
        record.m_nBossStage = c.stored;
        record.m_nBestBossStage = c.stored;
        record.ApplyRules(SmallWorldRules());
        EXPECT_EQ(record.m_nBossStage, c.kept) << c.stored;
        EXPECT_EQ(record.m_nBestBossStage, c.kept) << c.stored;
    }
}

TEST(TowerSaveText, WordAndNormalTowers) {
    sTowerSaveInfo word;
    word.m_nSaveType = 1;
    word.m_nTowerID = 301;
    word.m_vec2AimDirection = engine::Vec2(0.5f, 0.5f);
    word.m_fStartDelay = 1.5f;
    word.m_sWordParam.m_nWordIndex = 7;
    // The aim is written in short form and the delays with two decimals. The word index is
    // appended only for save type 1.
    EXPECT_EQ(word.GetSaveString(), "1|301|0.5|0.5|1.50|0.00|7");

    sTowerSaveInfo normal;
    normal.m_nTowerID = 101;
    // A new tower has save type 2 and aims at (0, 1), with no delays.
    EXPECT_EQ(normal.GetSaveString(), "2|101|0|1|0.00|0.00");

    sTowerSaveInfo parsed;
    // A first argument of 2 refuses the text and leaves the tower untouched. With 1, texts
    // starting with either 1 or 2 are accepted, so this argument is not matched against the save
    // type.
    EXPECT_FALSE(parsed.ParseString(2, word.GetSaveString()));
    EXPECT_EQ(parsed.m_nTowerID, 0);
    ASSERT_TRUE(parsed.ParseString(1, word.GetSaveString()));
    EXPECT_EQ(parsed.GetSaveString(), word.GetSaveString());

    sTowerSaveInfo keepsWord;
    keepsWord.m_sWordParam.m_nWordIndex = 3;
    ASSERT_TRUE(keepsWord.ParseString(1, normal.GetSaveString()));
    EXPECT_EQ(keepsWord.m_sWordParam.m_nWordIndex, 3);  // a normal tower's text carries no word
}

TEST(TowerSaveText, ShortTextsAndRules) {
    sTowerSaveInfo tower;
    EXPECT_FALSE(tower.ParseString(1, "2|101|0|1|0.00"));
    EXPECT_FALSE(tower.ParseString(1, "1|301|0|1|0.00|0.00"));  // a word tower without its word
    EXPECT_EQ(tower.m_nTowerID, 0);

    // A bad word index is reset to 0 and the tower still stands, while an unknown tower ID makes
    // ApplyRules return false.
    ASSERT_TRUE(tower.ParseString(1, "1|102|0|1|0|0|-3"));
    EXPECT_TRUE(tower.ApplyRules(SmallWorldRules()));
    EXPECT_EQ(tower.m_sWordParam.m_nWordIndex, 0);
    ASSERT_TRUE(tower.ParseString(1, "2|555|0|1|0|0"));
    EXPECT_FALSE(tower.ApplyRules(SmallWorldRules()));
}

TEST(TowerSaveList, PayloadLayoutAndRoundTrip) {
    std::map<int, sTowerSaveInfo> towers;
    // Base 3 is filled in before base 1 on purpose: the map iterates by key, so the payload order
    // does not depend on insertion.
    towers[3].m_nTowerID = 101;
    towers[1].m_nSaveType = 1;
    towers[1].m_nTowerID = 301;
    towers[1].m_sWordParam.m_nWordIndex = 2;
    towers[1].m_fEndDelay = 0.25f;

    const std::string payload = sTowerSaveInfo::WriteList(towers);
    ASSERT_EQ(payload.size(), 68u);  // 8 + 32 + 28
    // Copying with memcpy reads the integer at any offset without depending on the alignment of
    // the string's buffer.
    auto int32At = [&](size_t offset) {
        int32_t v;
        memcpy(&v, payload.data() + offset, 4);
        return v;
    };
    EXPECT_EQ(int32At(0), 1);
    EXPECT_EQ(int32At(4), 2);
    EXPECT_EQ(int32At(8), 1);  // base 1 first
    // The first entry covers bytes 8 to 39 and ends with its word index, 2. The second entry has
    // no word and starts at 40.
    EXPECT_EQ(int32At(36), 2);
    EXPECT_EQ(int32At(40), 3);

    const std::map<int, sTowerSaveInfo> read = sTowerSaveInfo::ReadList(payload);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at(1).GetSaveString(), towers[1].GetSaveString());
    EXPECT_EQ(read.at(3).GetSaveString(), towers[3].GetSaveString());

    // A cut payload keeps the complete entries only.
    EXPECT_EQ(sTowerSaveInfo::ReadList(payload.substr(0, 60)).size(), 1u);
}

}  // namespace
