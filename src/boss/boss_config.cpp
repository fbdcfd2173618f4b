/*
 * Turns XML elements into the boss, stage and appearance records. Comma-separated attributes go
 * through a small splitter that yields 0 or an empty string for missing elements, so short data
 * needs no checks by the caller. A boss is read in two steps: first its own attributes, then its
 * child elements in order, each taken as one phase and appended to lists. Data particular to one
 * kind goes into a separate kind record chosen by the boss's type. On a reload, selected values
 * are kept from the old data.
 */
#include "boss/boss_config.h"

#include <tinyxml2.h>

#include <cstdlib>

#include "common/tools.h"

namespace {

// The comma-separated elements of an attribute; missing elements read as 0 or empty.
class Tuple {
public:
    Tuple(const tinyxml2::XMLElement* element, const char* name) {
        const char* text = element->Attribute(name);
        // An attribute written as an empty string is both present and empty; the callers below
        // differ in which of the two they test.
        m_bPresent = text != nullptr;
        m_bEmpty = !text || !*text;
        if (text) m_vecItem = Func_Split(text, ',');
    }
    bool Present() const { return m_bPresent; }
    bool Empty() const { return m_bEmpty; }
    size_t Size() const { return m_vecItem.size(); }
    // Text that is not a number also reads as 0, as atoi reports no error.
    int Int(size_t i) const { return i < Size() ? atoi(m_vecItem[i].c_str()) : 0; }
    float Float(size_t i) const {
        return i < Size() ? static_cast<float>(strtod(m_vecItem[i].c_str(), nullptr)) : 0;
    }
    int64_t Int64(size_t i) const { return i < Size() ? GetNumberFromString(m_vecItem[i]) : 0; }
    std::string Str(size_t i) const { return i < Size() ? m_vecItem[i] : std::string(); }

private:
    std::vector<std::string> m_vecItem;
    bool m_bPresent = false;
    bool m_bEmpty = true;
};

int IntAttr(const tinyxml2::XMLElement* e, const char* name, int def = 0) {
    // The default also applies when the attribute is there but does not parse as a number.
    return e->IntAttribute(name, def);
}
float FloatAttr(const tinyxml2::XMLElement* e, const char* name) {
    return e->FloatAttribute(name, 0);
}
std::string StrAttr(const tinyxml2::XMLElement* e, const char* name) {
    const char* text = e->Attribute(name);
    // Attribute returns null when it is missing, and a std::string must not be built from null.
    return text ? text : "";
}

sBossInfo::sSkillLinkInfo ReadLink(const tinyxml2::XMLElement* phase) {
    Tuple t(phase, "skillBallLink");
    return {t.Str(0), t.Float(1), t.Float(2)};
}

// Kinds A and C append a phase's beam only when the attribute is present and not empty; kind B always.
void AppendLink(const tinyxml2::XMLElement* phase, sBossInfo::sKindInfo* kind, bool always) {
    // For kind B a missing attribute still adds an entry of empty and zero values, so its list has
    // one entry per phase.
    if (always || !Tuple(phase, "skillBallLink").Empty()) kind->m_vecSkillBallLink.push_back(ReadLink(phase));
}

void ReadPhaseA(const tinyxml2::XMLElement* phase, sBossInfo::sBossAInfo* a) {
    AppendLink(phase, a, false);
    Tuple barrier(phase, "skillBarrier");
    // The record's order differs from the attribute's: "2,a,b,1.5" is stored as 2, 1.5, "a", "b".
    // The other skill attributes are reordered in similar ways, so check the indices before
    // changing either side.
    a->m_vecSkillBarrier.push_back({barrier.Int(0), barrier.Float(3), barrier.Str(1), barrier.Str(2)});
    Tuple pet(phase, "skillPet");
    a->m_vecSkillPet.push_back({pet.Int(0), pet.Float(3), pet.Str(1), pet.Str(2), pet.Float(4)});
}

void ReadPhaseB(const tinyxml2::XMLElement* phase, sBossInfo::sBossBInfo* b) {
    Tuple scale(phase, "scale");
    b->m_vecScale.push_back({scale.Int(0) != 0, scale.Float(1), scale.Str(2)});
    AppendLink(phase, b, true);
    Tuple bubble(phase, "skillBubble");
    b->m_vecSkillBubble.push_back(
        {bubble.Float(0), bubble.Float(3), bubble.Str(1), bubble.Str(2), bubble.Float(4)});
    Tuple hole(phase, "skillHole");
    b->m_vecSkillHole.push_back({hole.Int(0), hole.Float(3), hole.Str(1), hole.Str(2), hole.Float(4)});
}

void ReadPhaseC(const tinyxml2::XMLElement* phase, sBossInfo::sBossCInfo* c) {
    AppendLink(phase, c, false);
    Tuple add(phase, "skillAddHP");
    // Here element 3 is stored before element 2, while skillReduceTime below keeps the written
    // order.
    c->m_vecSkillAddHP.push_back(
        {add.Float(0), add.Str(1), add.Str(3), add.Str(2), add.Float(4), add.Float(5)});
    Tuple cut(phase, "skillReduceTime");
    c->m_vecSkillReduceTime.push_back(
        {cut.Float(0), cut.Str(1), cut.Str(2), cut.Str(3), cut.Float(4), cut.Float(5)});
    Tuple shield(phase, "shield");
    c->m_vecShield.push_back(
        {shield.Int(0), shield.Str(1), shield.Str(2), shield.Float(3), shield.Float(4), shield.Float(5)});
}

}  // namespace

void sBossAppearInfo::Read(const tinyxml2::XMLElement* root) {
    m_nAppearPosY = IntAttr(root, "appearPosY");
    // A single number fills the first value and leaves the second at 0.
    Tuple wander(root, "forceWanderTime");
    m_arrForceWanderTime[0] = wander.Float(0);
    m_arrForceWanderTime[1] = wander.Float(1);
    m_fIdleTime = FloatAttr(root, "idleTime");
    m_fEscapeInWaitTime = FloatAttr(root, "escapeInWaitTime");
    m_fReturnWaitTime = FloatAttr(root, "returnWaitTime");
    m_fDieToDropCoinTime = FloatAttr(root, "dieToDropCoinTime");
    m_fAwayToFadeOutTime = FloatAttr(root, "awayToFadeOutTime");
    m_fDieToCollectCoinTime = FloatAttr(root, "dieToCollectCoinTime");
}

const sBossInfo::sSkillLinkInfo* sBossInfo::GetSkillLink(int phase) const {
    // Null when the boss has no kind record, which happens for kinds B and C without any phase.
    return m_pKindInfo ? PhaseEntry(m_pKindInfo->m_vecSkillBallLink, phase) : nullptr;
}

// Expects a fresh object: effects and phase lists are appended to without being cleared, so a
// second read would double them.
void sBossInfo::Read(const tinyxml2::XMLElement* e) {
    m_nID = IntAttr(e, "id");
    m_strRes = StrAttr(e, "res");
    Tuple icon(e, "icon");
    m_strIcon = icon.Str(0);
    m_strIcon2 = icon.Str(1);
    m_strName = StrAttr(e, "name");
    Tuple collider(e, "collider");
    m_rectCollider = engine::Rect(collider.Float(0), collider.Float(1), collider.Float(2), collider.Float(3));
    // Read before the hp attribute, whose format depends on it, and before the phases, which use
    // it to choose the kind record.
    m_nType = IntAttr(e, "type");
    m_nLevel = IntAttr(e, "level");
    m_nCost = IntAttr(e, "cost");
    m_fTime = FloatAttr(e, "time");
    Tuple margins(e, "moveDistanceFromRangeEdge");
    m_arrMoveDistanceFromRangeEdge[0] = margins.Int(0);
    m_arrMoveDistanceFromRangeEdge[1] = margins.Int(1);
    m_fAwayFromScreenTopEdge = FloatAttr(e, "awayFromScreenTopEdge");
    char name[16];
    for (int i = 1; i <= 10; ++i) {
        snprintf(name, sizeof(name), "effect%d", i);
        Tuple effect(e, name);
        // Numbering must have no gap: with effect1, effect2 and effect4, only the first two are
        // read.
        if (!effect.Present()) break;
        m_vecEffect.push_back({effect.Str(0) == "true", effect.Str(1), effect.Str(2), effect.Str(3)});
    }
    if (m_nType == BOSS_TYPE_A) {
        auto a = std::make_unique<sBossAInfo>();
        // Kind A's hp is a list, and its first number becomes the boss's own HP: "300,150,75"
        // gives 300.
        a->m_vecHP = Func_Split_Int(StrAttr(e, "hp"), ',');
        m_nHP = a->m_vecHP.empty() ? 0 : a->m_vecHP[0];
        a->m_vecDivideDistance = Func_Split_Float(StrAttr(e, "divideDistance"), ',');
        a->m_vecDivideScale = Func_Split_Float(StrAttr(e, "divideScale"), ',');
        Tuple divide(e, "divideEffect");
        // Five elements make one effect, and an incomplete group at the end is dropped: 12
        // elements give two effects.
        for (size_t i = 0; i + 5 <= divide.Size(); i += 5)
            a->m_vecDivideEffect.push_back({divide.Str(i), divide.Float(i + 1), divide.Float(i + 2),
                                            divide.Float(i + 3), divide.Float(i + 4)});
        // The kind record must be in place before the phases are read, since ReadKindPhase adds to
        // it. The local pointer is empty afterwards.
        m_pKindInfo = std::move(a);
    } else {
        m_nHP = IntAttr(e, "hp");
    }
    m_fSpeed = FloatAttr(e, "speed");
    m_nRewardItem = IntAttr(e, "rewardItem");
    Tuple money(e, "rewardMoney"), ticket(e, "rewardTicket");
    Tuple moneyKilled(e, "rewardMoneyKilled"), ticketKilled(e, "rewardTicketKilled");
    m_llRewardMoney = money.Int64(0);
    m_strRewardMoneyIcon = money.Str(1);
    m_nRewardTicket = ticket.Int(0);
    m_strRewardTicketIcon = ticket.Str(1);
    m_llRewardMoneyKilled = moneyKilled.Int64(0);
    m_strRewardMoneyKilledIcon = moneyKilled.Str(1);
    m_nRewardTicketKilled = ticketKilled.Int(0);
    m_strRewardTicketKilledIcon = ticketKilled.Str(1);
    Tuple cd(e, "skillCD");
    m_arrSkillCD[0] = cd.Float(0);
    m_arrSkillCD[1] = cd.Float(1);
    m_fHurtPercentWhenEmit = FloatAttr(e, "hurtPercentWhenEmit");
    m_fSkillEmitTime = FloatAttr(e, "skillEmitTime");
    // The element's name is not checked, so every child element counts as a phase and its position
    // gives the phase number.
    for (const tinyxml2::XMLElement* phase = e->FirstChildElement(); phase;
         phase = phase->NextSiblingElement())
        ReadPhase(phase);
}

void sBossInfo::ReadPhase(const tinyxml2::XMLElement* phase) {
    m_vecHpPerMoreThen.push_back(FloatAttr(phase, "hpPerMoreThen"));
    Tuple drop(phase, "dropCoin");
    std::vector<sCoinDropInfo> drops;
    // Coin drops come in threes; 7 elements give two drops and the last element is ignored. A
    // phase without drops still adds an empty list, which keeps the phase index aligned.
    for (size_t i = 0; i + 3 <= drop.Size(); i += 3)
        drops.push_back({drop.Int(i), drop.Int(i + 1), drop.Float(i + 2)});
    m_vecDropCoin.push_back(drops);
    Tuple ball(phase, "skillBall");
    // Unlike the other lists here, this one grows only when the attribute exists.
    if (ball.Present())
        m_vecSkillBall.push_back({ball.Int(0), ball.Int(1), ball.Str(2), ball.Str(3), ball.Float(4)});
    m_vecSkillBallPosID.push_back(IntAttr(phase, "skillBallPosID"));
    ReadKindPhase(phase);
}

void sBossInfo::ReadKindPhase(const tinyxml2::XMLElement* phase) {
    // Kinds B and C get their record at the first phase and later phases reuse it; kind A already
    // has one from Read.
    if (!m_pKindInfo && m_nType == BOSS_TYPE_B) m_pKindInfo = std::make_unique<sBossBInfo>();
    if (!m_pKindInfo && m_nType == BOSS_TYPE_C) m_pKindInfo = std::make_unique<sBossCInfo>();
    // The kind decides which of these pointers is not null, so the matching reader fills its own
    // lists.
    if (sBossAInfo* a = GetAInfo()) ReadPhaseA(phase, a);
    if (sBossBInfo* b = GetBInfo()) ReadPhaseB(phase, b);
    if (sBossCInfo* c = GetCInfo()) ReadPhaseC(phase, c);
}

// Called on the newly read record with the one it replaces. What is listed here keeps its old
// value, while the rest, such as HP, speed and phases, takes the new one. Strings and effects are
// moved out, so the old record must not be used for them afterwards.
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

void sBossStageInfo::Read(const tinyxml2::XMLElement* e, bool reload) {
    m_nID = IntAttr(e, "id");
    m_strDesc = StrAttr(e, "desc");
    // On a reload this field and the unlock level keep what the object already holds, so the same
    // object has to be passed in.
    if (!reload) m_strLockDesc = StrAttr(e, "lockDesc");
    m_nType = IntAttr(e, "type");
    m_nBossID = IntAttr(e, "bossID");
    // A missing attribute gives -1, which stays distinct from a written level 0.
    if (!reload) m_nUnlockSceneLevel = IntAttr(e, "unlockSceneLevel", -1);
    m_vecPreStageID = Func_Split_Int(StrAttr(e, "preStageID"), ',');
}
