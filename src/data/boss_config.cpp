/*
 * Fills the boss-wide timings, boss records and boss stage records from config rows, through
 * tables that pair an attribute name with a record member or a reader function. A plain member
 * takes its value directly; a reader handles an attribute that fills several members or depends on
 * the boss kind. The steps lean on table order: "type" comes before "hp", and the kind's block
 * must exist before a kind's own lists can be filled. Each phase row then appends to the phase
 * lists, so position in a list stands for the phase.
 */
#include "data/boss_config.h"

#include <string_view>

#include "common/tools.h"
#include "data/config_field.h"
#include "data/config_row.h"

namespace {

// The comma-separated items of an attribute; missing items read as 0 or empty.
class Tuple {
public:
    // Keeps the row's own text pointer, not a copy. A null or empty text is not split, so Size()
    // is 0 and the getters below fall back to their defaults.
    Tuple(const ConfigRow& row, const char* attribute) : m_pText(row.Text(attribute)) {
        if (m_pText && *m_pText) m_vecItem = Func_Split(m_pText, ',');
    }
    // Differs from !Empty(): an attribute written as "" is present and empty at the same time.
    bool Present() const { return m_pText != nullptr; }
    bool Empty() const { return !m_pText || !*m_pText; }
    size_t Size() const { return m_vecItem.size(); }
    int Int(size_t i) const { return i < Size() ? IntOfText(m_vecItem[i]) : 0; }
    float Float(size_t i) const { return i < Size() ? FloatOfText(m_vecItem[i]) : 0; }
    int64_t Int64(size_t i) const { return i < Size() ? GetNumberFromString(m_vecItem[i]) : 0; }
    std::string Str(size_t i) const { return i < Size() ? m_vecItem[i] : std::string(); }

private:
    const char* m_pText;
    std::vector<std::string> m_vecItem;
};

// ---- the root's timings

void ReadWanderTime(const ConfigRow& row, const char* attribute, sBossAppearInfo& info) {
    // A single number sets only the minimum: "5" gives 5 and 0.
    Tuple wander(row, attribute);
    info.m_arrForceWanderTime[0] = wander.Float(0);
    info.m_arrForceWanderTime[1] = wander.Float(1);
}

const ConfigField<sBossAppearInfo> kAppearFields[] = {
    {"appearPosY", &sBossAppearInfo::m_nAppearPosY},
    {"forceWanderTime", ReadWanderTime},
    {"idleTime", &sBossAppearInfo::m_fIdleTime},
    {"escapeInWaitTime", &sBossAppearInfo::m_fEscapeInWaitTime},
    {"returnWaitTime", &sBossAppearInfo::m_fReturnWaitTime},
    {"dieToDropCoinTime", &sBossAppearInfo::m_fDieToDropCoinTime},
    {"awayToFadeOutTime", &sBossAppearInfo::m_fAwayToFadeOutTime},
    {"dieToCollectCoinTime", &sBossAppearInfo::m_fDieToCollectCoinTime},
};

// ---- a boss row

void ReadIcons(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    // With one item the second icon becomes an empty string.
    Tuple icon(row, attribute);
    info.m_strIcon = icon.Str(0);
    info.m_strIcon2 = icon.Str(1);
}

void ReadCollider(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    // The four items go to the rectangle in the order written; items left off the end are 0.
    Tuple c(row, attribute);
    info.m_rectCollider = engine::Rect(c.Float(0), c.Float(1), c.Float(2), c.Float(3));
}

void ReadMargins(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    Tuple margins(row, attribute);
    info.m_arrMoveDistanceFromRangeEdge[0] = margins.Int(0);
    info.m_arrMoveDistanceFromRangeEdge[1] = margins.Int(1);
}

// "effect1" .. "effect10" in number order, up to the first missing number.
void ReadEffects(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    // A gap ends the list: with effect1, effect2 and effect4 given, two entries are kept. Effect
    // number n therefore sits at index n - 1.
    for (int number = 1; number <= kNumberedFieldCount; ++number) {
        char buffer[32];
        Tuple effect(row, NumberedName(attribute, number, buffer));
        // An empty attribute does not stop the loop. It adds a hidden entry with empty strings,
        // which holds the place of its number.
        if (!effect.Present()) break;
        // Only the exact text "true" shows the effect; "1" or "True" leaves it hidden.
        info.m_vecEffect.push_back({effect.Str(0) == "true", effect.Str(1), effect.Str(2), effect.Str(3)});
    }
}

// Kind A's "hp" is one body's hit points per generation, and the row opens the kind's block; the other
// kinds have one number.
void ReadHP(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    const char* text = row.Text(attribute);
    // Reads m_nType, so the type must already be in the record when this step runs.
    if (info.m_nType != BOSS_TYPE_A) {
        info.m_nHP = text ? IntOfText(text) : 0;
        return;
    }
    // The block is made whatever the text holds, so the division readers that follow have
    // somewhere to write. "300,150,75" gives three generations and an m_nHP of 300, the first
    // body's value.
    auto a = std::make_unique<sBossInfo::sBossAInfo>();
    a->m_vecHP = Func_Split_Int(text ? text : "", ',');
    info.m_nHP = a->m_vecHP.empty() ? 0 : a->m_vecHP[0];
    info.m_pKindInfo = std::move(a);
}

void ReadDivideDistance(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    // GetAInfo() is null for another kind, and for kind A until ReadHP has made the block, so "hp"
    // has to stay ahead of the division entries in kBossFields.
    if (sBossInfo::sBossAInfo* a = info.GetAInfo()) a->m_vecDivideDistance = row.Floats(attribute);
}

void ReadDivideScale(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    if (sBossInfo::sBossAInfo* a = info.GetAInfo()) a->m_vecDivideScale = row.Floats(attribute);
}

// Whole groups of five: particle, offset x and y, scale x and y.
void ReadDivideEffect(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    sBossInfo::sBossAInfo* a = info.GetAInfo();
    if (!a) return;
    Tuple d(row, attribute);
    // A trailing partial group is dropped: 12 items give groups at 0 and 5, and the last two are
    // ignored because 10 + 5 is past the end.
    for (size_t i = 0; i + 5 <= d.Size(); i += 5)
        a->m_vecDivideEffect.push_back(
            {d.Str(i), d.Float(i + 1), d.Float(i + 2), d.Float(i + 3), d.Float(i + 4)});
}

// A reward: the amount, then its icon.
template <class Amount, Amount sBossInfo::*amount, std::string sBossInfo::*icon>
void ReadReward(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    // The target members are template arguments, so each reward attribute gets an ordinary
    // function that fits in the field table while sharing this body. The amount is parsed as
    // 64-bit and then cast to the member's type.
    Tuple reward(row, attribute);
    info.*amount = static_cast<Amount>(reward.Int64(0));
    info.*icon = reward.Str(1);
}

void ReadSkillCD(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    Tuple cd(row, attribute);
    info.m_arrSkillCD[0] = cd.Float(0);
    info.m_arrSkillCD[1] = cd.Float(1);
}

// Order matters around "type", "hp" and the division entries. "effect" is flagged as numbered
// because its reader looks up names built from it, not the bare name.
const ConfigField<sBossInfo> kBossFields[] = {
    {"id", &sBossInfo::m_nID},
    {"res", &sBossInfo::m_strRes},
    {"icon", ReadIcons},
    {"name", &sBossInfo::m_strName},
    {"collider", ReadCollider},
    {"type", &sBossInfo::m_nType},
    {"level", &sBossInfo::m_nLevel},
    {"cost", &sBossInfo::m_nCost},
    {"time", &sBossInfo::m_fTime},
    {"moveDistanceFromRangeEdge", ReadMargins},
    {"awayFromScreenTopEdge", &sBossInfo::m_fAwayFromScreenTopEdge},
    {"effect", ReadEffects, kFieldNumbered},
    // after "type": the hit points and kind A's division depend on the kind
    {"hp", ReadHP},
    {"divideDistance", ReadDivideDistance},
    {"divideScale", ReadDivideScale},
    {"divideEffect", ReadDivideEffect},
    {"speed", &sBossInfo::m_fSpeed},
    {"rewardItem", &sBossInfo::m_nRewardItem},
    {"rewardMoney", ReadReward<int64_t, &sBossInfo::m_llRewardMoney, &sBossInfo::m_strRewardMoneyIcon>},
    {"rewardTicket", ReadReward<int32_t, &sBossInfo::m_nRewardTicket, &sBossInfo::m_strRewardTicketIcon>},
    {"rewardMoneyKilled",
     ReadReward<int64_t, &sBossInfo::m_llRewardMoneyKilled, &sBossInfo::m_strRewardMoneyKilledIcon>},
    {"rewardTicketKilled",
     ReadReward<int32_t, &sBossInfo::m_nRewardTicketKilled, &sBossInfo::m_strRewardTicketKilledIcon>},
    {"skillCD", ReadSkillCD},
    {"hurtPercentWhenEmit", &sBossInfo::m_fHurtPercentWhenEmit},
    {"skillEmitTime", &sBossInfo::m_fSkillEmitTime},
};

// ---- a phase row: every step adds this phase's entry to its list, an empty one for a missing attribute

void ReadHpPerMoreThen(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    // Starts at 0 and is pushed unconditionally, so a phase without the attribute still takes its
    // place and later phases keep their index.
    float fraction = 0;
    row.Read(attribute, fraction);
    info.m_vecHpPerMoreThen.push_back(fraction);
}

// Whole groups of three: coin id, count, delay.
void ReadDropCoin(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    // "3,10,0.5,4,2,1" gives two drops: coin 3, count 10, delay 0.5, then coin 4, count 2, delay
    // 1. A phase with no whole group still pushes an empty list.
    Tuple drop(row, attribute);
    std::vector<sBossInfo::sCoinDropInfo> drops;
    for (size_t i = 0; i + 3 <= drop.Size(); i += 3)
        drops.push_back({drop.Int(i), drop.Int(i + 1), drop.Float(i + 2)});
    info.m_vecDropCoin.push_back(std::move(drops));
}

// Only phases that name a skill ball add one.
void ReadSkillBall(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    // The test is for presence, so an attribute written as "" still adds a ball, made of zeros and
    // empty strings.
    Tuple ball(row, attribute);
    if (ball.Present())
        info.m_vecSkillBall.push_back({ball.Int(0), ball.Int(1), ball.Str(2), ball.Str(3), ball.Float(4)});
}

void ReadSkillBallPosID(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    int position = 0;
    row.Read(attribute, position);
    info.m_vecSkillBallPosID.push_back(position);
}

// Kinds B and C open their block at their first phase (kind A's opened with its "hp").
void OpenKindBlock(sBossInfo& info) {
    // This step runs again for every phase row. Without the early return the second phase would
    // replace the block and lose what the first one stored. A type other than the three kinds
    // leaves the pointer null.
    if (info.m_pKindInfo) return;
    if (info.m_nType == BOSS_TYPE_B) info.m_pKindInfo = std::make_unique<sBossInfo::sBossBInfo>();
    if (info.m_nType == BOSS_TYPE_C) info.m_pKindInfo = std::make_unique<sBossInfo::sBossCInfo>();
}

// Kinds A and C add a phase's beam only when the attribute is present and not empty; kind B always.
void ReadSkillBallLink(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    if (!info.m_pKindInfo) return;
    Tuple link(row, attribute);
    // GetBInfo() serves as the kind test here: it is non-null only for kind B, whose list gets an
    // entry of empty text and zeros when there is no beam.
    if (link.Empty() && !info.GetBInfo()) return;
    info.m_pKindInfo->m_vecSkillBallLink.push_back({link.Str(0), link.Float(1), link.Float(2)});
}

// A kind's per-phase skill: the step runs only for bosses of that kind.
template <class Kind, Kind* (sBossInfo::*block)() const, void (*read)(const Tuple&, Kind&)>
void ReadKindSkill(const ConfigRow& row, const char* attribute, sBossInfo& info) {
    // The getter returns null for other kinds, which skips the attribute. For the right kind the
    // reader runs even when the attribute is missing and appends an entry of zeros and empty
    // strings, keeping the list in step with the phases.
    if (Kind* kind = (info.*block)()) read(Tuple(row, attribute), *kind);
}

// These readers fill their structs by position, and the file's order is not always the struct's.
// Here "500,a,b,80" becomes hit points 500, radius 80, particle a, death particle b. Reordering
// the struct members would silently shift values between fields of like type.
void Barrier(const Tuple& t, sBossInfo::sBossAInfo& a) {
    a.m_vecSkillBarrier.push_back({t.Int(0), t.Float(3), t.Str(1), t.Str(2)});
}
void Pet(const Tuple& t, sBossInfo::sBossAInfo& a) {
    a.m_vecSkillPet.push_back({t.Int(0), t.Float(3), t.Str(1), t.Str(2), t.Float(4)});
}
// Any non-zero first number means grow.
void Scale(const Tuple& t, sBossInfo::sBossBInfo& b) {
    b.m_vecScale.push_back({t.Int(0) != 0, t.Float(1), t.Str(2)});
}
// Laid out like Hole, but the first item is a time with a fraction, not a whole-number capacity.
void Bubble(const Tuple& t, sBossInfo::sBossBInfo& b) {
    b.m_vecSkillBubble.push_back({t.Float(0), t.Float(3), t.Str(1), t.Str(2), t.Float(4)});
}
void Hole(const Tuple& t, sBossInfo::sBossBInfo& b) {
    b.m_vecSkillHole.push_back({t.Int(0), t.Float(3), t.Str(1), t.Str(2), t.Float(4)});
}
// Items 2 and 3 change places: the file gives the death particle before the heal particle, while
// the struct holds heal first.
void AddHP(const Tuple& t, sBossInfo::sBossCInfo& c) {
    c.m_vecSkillAddHP.push_back({t.Float(0), t.Str(1), t.Str(3), t.Str(2), t.Float(4), t.Float(5)});
}
// The file order matches the struct: seconds, particle, miss particle, hit particle, radius,
// speed.
void ReduceTime(const Tuple& t, sBossInfo::sBossCInfo& c) {
    c.m_vecSkillReduceTime.push_back({t.Float(0), t.Str(1), t.Str(2), t.Str(3), t.Float(4), t.Float(5)});
}
void Shield(const Tuple& t, sBossInfo::sBossCInfo& c) {
    c.m_vecShield.push_back({t.Int(0), t.Str(1), t.Str(2), t.Float(3), t.Float(4), t.Float(5)});
}

using sBossAInfo = sBossInfo::sBossAInfo;
using sBossBInfo = sBossInfo::sBossBInfo;
using sBossCInfo = sBossInfo::sBossCInfo;

// The nameless OpenKindBlock entry must stay ahead of "skillBallLink" and the kind skills, since
// those steps do nothing while the block is null.
const ConfigField<sBossInfo> kPhaseFields[] = {
    {"hpPerMoreThen", ReadHpPerMoreThen},
    {"dropCoin", ReadDropCoin},
    {"skillBall", ReadSkillBall},
    {"skillBallPosID", ReadSkillBallPosID},
    ConfigField<sBossInfo>(OpenKindBlock),
    {"skillBallLink", ReadSkillBallLink},
    {"skillBarrier", ReadKindSkill<sBossAInfo, &sBossInfo::GetAInfo, Barrier>},
    {"skillPet", ReadKindSkill<sBossAInfo, &sBossInfo::GetAInfo, Pet>},
    {"scale", ReadKindSkill<sBossBInfo, &sBossInfo::GetBInfo, Scale>},
    {"skillBubble", ReadKindSkill<sBossBInfo, &sBossInfo::GetBInfo, Bubble>},
    {"skillHole", ReadKindSkill<sBossBInfo, &sBossInfo::GetBInfo, Hole>},
    {"skillAddHP", ReadKindSkill<sBossCInfo, &sBossInfo::GetCInfo, AddHP>},
    {"skillReduceTime", ReadKindSkill<sBossCInfo, &sBossInfo::GetCInfo, ReduceTime>},
    {"shield", ReadKindSkill<sBossCInfo, &sBossInfo::GetCInfo, Shield>},
};

// ---- a stage row: a reload reads only the fields without kFieldFirstLoad, and clears those the row lacks

const ConfigField<sBossStageInfo> kStageFields[] = {
    {"id", &sBossStageInfo::m_nID, kFieldEmptied},
    {"desc", &sBossStageInfo::m_strDesc, kFieldEmptied},
    {"lockDesc", &sBossStageInfo::m_strLockDesc, kFieldFirstLoad},
    {"type", &sBossStageInfo::m_nType, kFieldEmptied},
    {"bossID", &sBossStageInfo::m_nBossID, kFieldEmptied},
    {"unlockSceneLevel", &sBossStageInfo::m_nUnlockSceneLevel, kFieldFirstLoad},
    {"preStageID", &sBossStageInfo::m_vecPreStageID, kFieldEmptied},
};

}  // namespace

// Defined after the arrays they wrap, as objects in one source file are initialised in the order
// of their definitions.
const FieldList<sBossAppearInfo> RecordFields<sBossAppearInfo>::kList = kAppearFields;
const FieldList<sBossInfo> RecordFields<sBossInfo>::kList = kBossFields;
const FieldList<sBossInfo> RecordFields<sBossInfo>::kPhaseList = kPhaseFields;
const FieldList<sBossStageInfo> RecordFields<sBossStageInfo>::kList = kStageFields;

// The result points into the block's vector, so it must not be held after the record is replaced
// or the list changes.
const sBossInfo::sSkillLinkInfo* sBossInfo::GetSkillLink(int phase) const {
    return m_pKindInfo ? PhaseEntry(m_pKindInfo->m_vecSkillBallLink, phase) : nullptr;
}

// Called on the newly read record with the one it replaces. Strings and effects are moved out, so
// old is only fit to be discarded afterwards. Whatever is not listed here, such as speed, hit
// points and the phase lists, keeps its newly read value.
void sBossInfo::KeepOnReload(sBossInfo& old) {
    m_strIcon = std::move(old.m_strIcon);
    m_strIcon2 = std::move(old.m_strIcon2);
    m_strName = std::move(old.m_strName);
    m_fAwayFromScreenTopEdge = old.m_fAwayFromScreenTopEdge;
    m_fHurtPercentWhenEmit = old.m_fHurtPercentWhenEmit;
    m_nRewardItem = old.m_nRewardItem;
    m_llRewardMoney = old.m_llRewardMoney;
    m_strRewardMoneyIcon = std::move(old.m_strRewardMoneyIcon);
    m_nRewardTicket = old.m_nRewardTicket;
    m_strRewardTicketIcon = std::move(old.m_strRewardTicketIcon);
    m_llRewardMoneyKilled = old.m_llRewardMoneyKilled;
    m_strRewardMoneyKilledIcon = std::move(old.m_strRewardMoneyKilledIcon);
    m_nRewardTicketKilled = old.m_nRewardTicketKilled;
    m_strRewardTicketKilledIcon = std::move(old.m_strRewardTicketKilledIcon);
    m_vecEffect = std::move(old.m_vecEffect);
}
