/*
 * Turns the player record into its packed stored image and its text form and back, and repairs
 * values that are out of bounds. One table, kFields, drives the image, the text and the comparison
 * of records, so its order and offsets are the stored format itself. Reading either form puts
 * values in without judging them, so a repair has to follow: ApplyStoredRules for the player's own
 * save, which pulls numbers into range and ends in ApplyRules, or ApplyRules alone, which resets
 * what the rules refuse.
 */
#include "data/global_data.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

#include "common/tools.h"
#include "data/record_rules.h"

namespace {

// The member's name becomes the text that GetChangedFieldNames lists. The place in memory differs
// from the stored offset wherever the compiler pads: with int64_t aligned to 8, m_llMoney is
// stored at 4 but lives at 8.
#define GLOBAL_FIELD(member, offset, kind, count) \
    { #member, offset, sGlobalDataField::kind, count, offsetof(sGlobalData, member) }

// The stored image, field by field in record order.
constexpr sGlobalDataField kFields[] = {
    GLOBAL_FIELD(m_nVersion, 0, INT32, 1),
    GLOBAL_FIELD(m_llMoney, 4, INT64, 1),
    GLOBAL_FIELD(m_llRunMoneyEarned, 12, INT64, 1),
    GLOBAL_FIELD(m_nTicket, 20, INT32, 1),
    GLOBAL_FIELD(m_llMaxDps, 24, INT64, 1),
    GLOBAL_FIELD(m_nSceneLevel, 32, INT32, 1),
    GLOBAL_FIELD(m_arrUnlockedBaseID, 36, INT32, 18),
    GLOBAL_FIELD(m_nBoxLevel, 108, INT32, 1),
    GLOBAL_FIELD(m_nClickPowerLevel, 112, INT32, 1),
    GLOBAL_FIELD(m_nMaxSceneCoinLevel, 116, INT32, 1),
    GLOBAL_FIELD(m_nAutoClickLevel, 120, INT32, 1),
    GLOBAL_FIELD(m_nCollectorLevel, 124, INT32, 1),
    GLOBAL_FIELD(m_nAngleLevel, 128, INT32, 1),
    GLOBAL_FIELD(m_fAngleWaitTime, 132, FLOAT, 1),
    GLOBAL_FIELD(m_nBossStage, 136, INT32, 1),
    GLOBAL_FIELD(m_llBossCdEndTime, 140, INT64, 1),
    GLOBAL_FIELD(m_nEnergyUnitNum, 148, INT32, 1),
    GLOBAL_FIELD(m_llEnergyRefillBeginTime, 152, INT64, 1),
    GLOBAL_FIELD(m_arrItemID, 160, INT32, 3),
    GLOBAL_FIELD(m_nInvitePrizeNum, 172, INT32, 1),
    GLOBAL_FIELD(m_nInviteMultiPrizeFlag, 176, INT32, 1),
    GLOBAL_FIELD(m_nLikePrizeNum, 180, INT32, 1),
    GLOBAL_FIELD(m_llServerTime, 184, INT64, 1),
    GLOBAL_FIELD(m_arrUnlockedTowerID, 192, INT32, 32),
    GLOBAL_FIELD(m_nOfflineNum, 320, INT32, 1),
    GLOBAL_FIELD(m_arrNumTowerType, 324, INT16, 32),
    GLOBAL_FIELD(m_arrNumTowerNum, 388, INT16, 32),
    GLOBAL_FIELD(m_fMoneyBonusPer, 452, FLOAT, 1),
    GLOBAL_FIELD(m_fDamageBonusPer, 456, FLOAT, 1),
    GLOBAL_FIELD(m_nResetCount, 460, INT32, 1),
    GLOBAL_FIELD(m_nBossPrizeCount, 464, INT32, 1),
    GLOBAL_FIELD(m_nGuidStep, 468, INT16, 1),
    GLOBAL_FIELD(m_nBestBossStage, 470, INT32, 1),
};

#undef GLOBAL_FIELD

constexpr int kFieldCount = sizeof(kFields) / sizeof(kFields[0]);

constexpr int ItemWidth(sGlobalDataField::eKind kind) {
    return kind == sGlobalDataField::INT64 ? 8 : kind == sGlobalDataField::INT16 ? 2 : 4;
}

// Every field starts where the one before ends, and the last ends at the image's size.
constexpr bool ImageIsPacked() {
    // The running end is compared with the next row's offset: m_nVersion covers 0 to 3, so
    // m_llMoney must start at 4; the last row starts at 470 and ends at 474.
    int end = 0;
    for (const sGlobalDataField& field : kFields) {
        if (field.m_nOffset != end) return false;
        end += ItemWidth(field.m_eKind) * field.m_nCount;
    }
    return end == sGlobalData::kImageSize;
}
static_assert(ImageIsPacked(), "the stored player record is 474 packed bytes");

// The sum of m_nCount over kFields: 28 single fields plus arrays of 18, 3 and three times 32
// items. ParseString relies on it as its one length check, so it has to change with the table.
const int kTextValueCount = 145;
const int kNumTowerSlotMax = 18;

// Copying bytes works at an address not aligned for T and respects the language's aliasing rules.
template <typename T>
T Load(const unsigned char* at) {
    T value;
    memcpy(&value, at, sizeof(T));
    return value;
}

template <typename T>
void StoreValue(unsigned char* at, T value) {
    memcpy(at, &value, sizeof(T));
}

void WriteItem(std::ostringstream& out, sGlobalDataField::eKind kind, const unsigned char* at) {
    switch (kind) {
        case sGlobalDataField::INT32:
            out << Load<int32_t>(at);
            break;
        case sGlobalDataField::INT64:
            out << Load<int64_t>(at);
            break;
        case sGlobalDataField::FLOAT:
            out << Load<float>(at);
            break;
        case sGlobalDataField::INT16:
            out << Load<int16_t>(at);
            break;
    }
}

// Text that does not begin with a number gives 0 through atoi and strtod, not the field's default.
void ReadItem(const std::string& text, sGlobalDataField::eKind kind, unsigned char* at) {
    switch (kind) {
        case sGlobalDataField::INT32:
            StoreValue<int32_t>(at, atoi(text.c_str()));
            break;
        case sGlobalDataField::INT64:
            StoreValue<int64_t>(at, GetNumberFromString(text));
            break;
        case sGlobalDataField::FLOAT:
            StoreValue<float>(at, static_cast<float>(strtod(text.c_str(), nullptr)));
            break;
        // An int16 field keeps the low 16 bits.
        case sGlobalDataField::INT16:
            StoreValue<int16_t>(at, static_cast<int16_t>(static_cast<uint16_t>(atoi(text.c_str()))));
            break;
    }
}

// A stored count below 0 is none.
template <typename T>
void NotNegative(T& value) {
    if (value < 0) value = 0;
}

// A bonus that is not a finite share from 0 to the cap: NaN and negative give 0.
float BoundedBonus(float bonus) {
    // NaN must be caught before clamp, which would hand it back unchanged because comparisons with
    // it are false. Here NaN fails bonus > 0 and gives 0, while positive infinity gives the cap.
    if (!std::isfinite(bonus)) return bonus > 0 ? sGlobalData::kMaxBonusPer : 0.0f;
    return std::clamp(bonus, 0.0f, sGlobalData::kMaxBonusPer);
}

// Steps go by hundreds: 100 and 2200 are accepted, 150 and 2300 are not.
bool IsGuidStep(int step) {
    return step == 0 || (step >= 100 && step <= 2200 && step % 100 == 0);
}

}  // namespace

// Levels are lowered to their top before ApplyRules runs, because that method turns a level above
// the top into "none": with a top of 9, a box level of 12 is kept as 9 here, where ApplyRules
// alone would leave 0.
void sGlobalData::ApplyStoredRules(const IRecordRules* rules) {
    for (int64_t* count : {&m_llMoney, &m_llRunMoneyEarned, &m_llMaxDps}) NotNegative(*count);
    for (int32_t* count : {&m_nTicket, &m_nEnergyUnitNum, &m_nOfflineNum, &m_nResetCount})
        NotNegative(*count);
    m_fMoneyBonusPer = BoundedBonus(m_fMoneyBonusPer);
    m_fDamageBonusPer = BoundedBonus(m_fDamageBonusPer);
    if (!std::isfinite(m_fAngleWaitTime)) m_fAngleWaitTime = sGlobalData().m_fAngleWaitTime;
    for (int16_t& count : m_arrNumTowerNum) count = std::clamp<int16_t>(count, 0, kNumTowerSlotMax);
    if (!rules) return;
    // A scene past the last goes back to 0 rather than to the last one. It is settled first
    // because the level tables below are looked up per scene.
    if (m_nSceneLevel >= rules->GetSceneCount()) m_nSceneLevel = 0;
    // A level past its table's last is the last; one below "none" is left to ApplyRules.
    const int scene = std::max(m_nSceneLevel, 0);
    const std::pair<int32_t*, IRecordRules::eLevelTable> levels[] = {
        {&m_nBoxLevel, IRecordRules::LEVEL_BOX},
        {&m_nClickPowerLevel, IRecordRules::LEVEL_CLICK_POWER},
        {&m_nMaxSceneCoinLevel, IRecordRules::LEVEL_MAX_SCENE_COIN},
        {&m_nAutoClickLevel, IRecordRules::LEVEL_AUTO_CLICK},
        {&m_nCollectorLevel, IRecordRules::LEVEL_COLLECTOR},
        {&m_nAngleLevel, IRecordRules::LEVEL_ANGLE},
    };
    for (const auto& [level, table] : levels) {
        // A negative last means the scene has no such table; the level is then left for ApplyRules
        // to set to "none".
        const int last = rules->GetMaxLevel(table, scene);
        if (*level > last && last >= 0) *level = last;
    }
    ApplyRules(*rules);
}

// Compares the images rather than the structs, so padding bytes cannot count as a difference and
// floats are compared bit by bit. An array is named once however many of its items differ.
std::string sGlobalData::GetChangedFieldNames(const sGlobalData& other) const {
    unsigned char mine[kImageSize], theirs[kImageSize];
    GetImage(mine);
    other.GetImage(theirs);
    std::string names;
    for (const sGlobalDataField& field : kFields) {
        const int width = ItemWidth(field.m_eKind) * field.m_nCount;
        if (memcmp(mine + field.m_nOffset, theirs + field.m_nOffset, static_cast<size_t>(width)) == 0)
            continue;
        names += (names.empty() ? "" : ", ") + std::string(field.m_szName);
    }
    return names;
}

const sGlobalDataField* GetGlobalDataFields(int& count) {
    count = kFieldCount;
    return kFields;
}

void sGlobalData::GetImage(unsigned char (&image)[kImageSize]) const {
    const unsigned char* record = reinterpret_cast<const unsigned char*>(this);
    for (const sGlobalDataField& field : kFields) {
        memcpy(image + field.m_nOffset, record + field.m_nMemberOffset,
               ItemWidth(field.m_eKind) * field.m_nCount);
    }
}

// Takes the bytes as they are, so out-of-range levels and ids stay in the record until a repair
// has run.
void sGlobalData::SetImage(const unsigned char (&image)[kImageSize]) {
    unsigned char* record = reinterpret_cast<unsigned char*>(this);
    for (const sGlobalDataField& field : kFields) {
        memcpy(record + field.m_nMemberOffset, image + field.m_nOffset,
               ItemWidth(field.m_eKind) * field.m_nCount);
    }
}

// A fresh record starts "1|0|0|0": version, money, run money and tickets. Free array slots are
// written too, which keeps the position of later values fixed.
std::string sGlobalData::GetSaveString() const {
    const unsigned char* record = reinterpret_cast<const unsigned char*>(this);
    std::ostringstream out;
    bool first = true;
    for (const sGlobalDataField& field : kFields) {
        for (int i = 0; i < field.m_nCount; ++i) {
            if (!first) out << '|';
            first = false;
            WriteItem(out, field.m_eKind, record + field.m_nMemberOffset + i * ItemWidth(field.m_eKind));
        }
    }
    return out.str();
}

bool sGlobalData::ParseString(std::string text) {
    const std::vector<std::string> values = Func_Split(text, '|');
    m_nVersion = values.empty() ? 0 : atoi(values[0].c_str());
    if (m_nVersion != 1) return false;
    // A short text is refused whole: nothing past its values is read.
    if (static_cast<int>(values.size()) < kTextValueCount) return false;
    unsigned char* record = reinterpret_cast<unsigned char*>(this);
    // One index runs through both loops, so position in the text alone decides the field. Values
    // past the 145th are ignored.
    size_t next = 0;
    for (const sGlobalDataField& field : kFields) {
        for (int i = 0; i < field.m_nCount; ++i) {
            ReadItem(values[next++], field.m_eKind,
                     record + field.m_nMemberOffset + i * ItemWidth(field.m_eKind));
        }
    }
    return true;
}

// What is out of range is reset here, not pulled to the nearest bound. The scene is settled first,
// because the level tops are those of the scene the record ends up in.
void sGlobalData::ApplyRules(const IRecordRules& rules) {
    if (m_nSceneLevel < 0 || m_nSceneLevel >= rules.GetSceneCount()) m_nSceneLevel = 0;
    const int scene = m_nSceneLevel;
    // A level runs from "none" (0 where the scene starts with level 0 bought, -1 otherwise) to its table's
    // top.
    auto level = [&](int32_t value, IRecordRules::eLevelTable table, int32_t none) {
        // With none -1 and a top of 5, -2 and 6 both become -1 while 5 stays. A missing table has
        // top -1, so a level of 0 or more falls back to none.
        return (value < none || value > rules.GetMaxLevel(table, scene)) ? none : value;
    };
    m_nBoxLevel = level(m_nBoxLevel, IRecordRules::LEVEL_BOX, 0);
    m_nClickPowerLevel = level(m_nClickPowerLevel, IRecordRules::LEVEL_CLICK_POWER, 0);
    m_nMaxSceneCoinLevel = level(m_nMaxSceneCoinLevel, IRecordRules::LEVEL_MAX_SCENE_COIN, 0);
    m_nAutoClickLevel = level(m_nAutoClickLevel, IRecordRules::LEVEL_AUTO_CLICK, -1);
    m_nCollectorLevel = level(m_nCollectorLevel, IRecordRules::LEVEL_COLLECTOR, -1);
    m_nAngleLevel = level(m_nAngleLevel, IRecordRules::LEVEL_ANGLE, -1);

    for (int i = 0; i < 18; ++i) {
        if (m_arrUnlockedBaseID[i] != 0 && !rules.IsBaseID(m_arrUnlockedBaseID[i]))
            m_arrUnlockedBaseID[i] = 0;
    }
    for (int i = 0; i < 32; ++i) {
        if (m_arrUnlockedTowerID[i] >= 0 && !rules.IsTowerID(m_arrUnlockedTowerID[i]))
            m_arrUnlockedTowerID[i] = -1;
        // The type is settled before the count, so that a type refused here loses its count as
        // well. A count of 19 becomes 0, unless ApplyStoredRules has already clamped it to 18.
        if (m_arrNumTowerType[i] >= 0 && !rules.IsTowerType(m_arrNumTowerType[i])) m_arrNumTowerType[i] = -1;
        if (m_arrNumTowerType[i] < 0 || m_arrNumTowerNum[i] < 0 || m_arrNumTowerNum[i] > kNumTowerSlotMax) {
            m_arrNumTowerNum[i] = 0;
        }
    }
    for (int type = 0; type < 3; ++type) {
        if (m_arrItemID[type] != 0 && !rules.IsItemID(type, m_arrItemID[type])) m_arrItemID[type] = 0;
    }
    // -1 is the locked challenge and 0 the open one with no stage cleared; anything else names a stage.
    auto stageOrNone = [&rules](int32_t& stage) {
        if (stage != -1 && stage != 0 && !rules.IsBossStageID(stage)) stage = -1;
    };
    stageOrNone(m_nBossStage);
    stageOrNone(m_nBestBossStage);
    if (m_nBossPrizeCount < 0) m_nBossPrizeCount = 0;
    // A value that IsGuidStep refuses goes back to 0, as in a fresh record.
    if (!IsGuidStep(m_nGuidStep)) m_nGuidStep = 0;
}
