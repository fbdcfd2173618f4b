#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

#include "data/record_fields.h"

// Boss kinds ("type" of a boss in "Config/BossConfig.xml").
enum eBossType {
    BOSS_TYPE_A = 1,
    BOSS_TYPE_B = 2,
    BOSS_TYPE_C = 3,
};

// The boss-wide timings: the root attributes of "Config/BossConfig.xml".
struct sBossAppearInfo {
    int32_t m_nAppearPosY = 0;
    float m_fReturnWaitTime = 0;
    float m_fEscapeInWaitTime = 0;
    float m_arrForceWanderTime[2] = {0, 0};  // min, max
    float m_fIdleTime = 0;
    float m_fDieToDropCoinTime = 0;  // read and kept
    float m_fAwayToFadeOutTime = 0;
    float m_fDieToCollectCoinTime = 0;  // read and kept
};

template <>
struct RecordFields<sBossAppearInfo> {
    static const FieldList<sBossAppearInfo> kList;
};

// One boss of "Config/BossConfig.xml": its kind, look, hit points, HP phases with their coin drops and skill
// balls, its kind's per-phase skills and its rewards. The phase lists are indexed by the boss's phase.
struct sBossInfo {
    struct sCoinDropInfo {
        int32_t m_nCoinID = 0;
        int32_t m_nCount = 0;
        float m_fDelay = 0;
    };
    struct sSkillBallInfo {
        int32_t m_nHP = 0;
        int32_t m_nCount = 0;
        std::string m_strParticle;
        std::string m_strDeathParticle;
        float m_fRadius = 0;
    };
    struct sEffectInfo {
        bool m_bShow = false;
        std::string m_strEvent;
        std::string m_strBone;
        std::string m_strParticle;
    };
    // Where a charge beam starts, against the boss position, and its effect.
    struct sSkillLinkInfo {
        std::string m_strParticle;
        float m_fOffsetX = 0;
        float m_fOffsetY = 0;
    };
    // What the three kinds' blocks share: the beams of each phase.
    struct sKindInfo {
        virtual ~sKindInfo() = default;
        std::vector<sSkillLinkInfo> m_vecSkillBallLink;
    };
    struct sBossAInfo : sKindInfo {
        struct sSkillBarrierInfo {
            int32_t m_nHP = 0;
            float m_fRadius = 0;
            std::string m_strParticle;  // kept, not shown
            std::string m_strDeathParticle;
        };
        struct sSkillPetInfo {
            int32_t m_nHP = 0;
            float m_fRadius = 0;
            std::string m_strParticle;
            std::string m_strDeathParticle;
            float m_fSpeed = 0;
        };
        using sSkillLinkInfo = sBossInfo::sSkillLinkInfo;
        struct sDivideEffectInfo {
            std::string m_strParticle;
            float m_fValue1 = 0, m_fValue2 = 0;  // offset from the dividing body
            float m_fValue3 = 0, m_fValue4 = 0;  // scale
        };
        std::vector<int32_t> m_vecHP;  // one body's HP per generation
        std::vector<sSkillBarrierInfo> m_vecSkillBarrier;
        std::vector<sSkillPetInfo> m_vecSkillPet;
        std::vector<sDivideEffectInfo> m_vecDivideEffect;
        std::vector<float> m_vecDivideDistance;
        std::vector<float> m_vecDivideScale;
    };
    struct sBossBInfo : sKindInfo {
        struct sSkillBubbleInfo {
            float m_fTime = 0;
            float m_fRadius = 0;
            std::string m_strParticle;
            std::string m_strDeathParticle;
            float m_fSpeed = 0;
        };
        struct sSkillHoleInfo {
            int32_t m_nCapacity = 0;
            float m_fRadius = 0;
            std::string m_strParticle;
            std::string m_strDeathParticle;
            float m_fSpeed = 0;
        };
        struct sScaleInfo {
            bool m_bGrow = false;
            float m_fScale = 0;
            std::string m_strParticle;
        };
        using sSkillLinkInfo = sBossInfo::sSkillLinkInfo;
        std::vector<sSkillBubbleInfo> m_vecSkillBubble;
        std::vector<sSkillHoleInfo> m_vecSkillHole;
        std::vector<sScaleInfo> m_vecScale;
    };
    struct sBossCInfo : sKindInfo {
        struct sShieldInfo {
            int32_t m_nHP = 0;
            std::string m_strParticle;
            std::string m_strBreakParticle;
            float m_fValue1 = 0, m_fValue2 = 0;  // kept
            float m_fShieldedSpeed = 0;
        };
        struct sSkillAddHPInfo {
            float m_fPercent = 0;
            std::string m_strParticle;
            std::string m_strHealParticle;
            std::string m_strDeathParticle;
            float m_fRadius = 0;
            float m_fSpeed = 0;
        };
        struct sSkillReduceTimeInfo {
            float m_fSeconds = 0;
            std::string m_strParticle;
            std::string m_strMissParticle;
            std::string m_strHitParticle;
            float m_fRadius = 0;
            float m_fSpeed = 0;
        };
        using sSkillLinkInfo = sBossInfo::sSkillLinkInfo;
        std::vector<sShieldInfo> m_vecShield;
        std::vector<sSkillAddHPInfo> m_vecSkillAddHP;
        std::vector<sSkillReduceTimeInfo> m_vecSkillReduceTime;
    };

    int32_t m_nID = 0;
    int32_t m_nType = 0;
    int32_t m_nLevel = 0;
    float m_fTime = 0;
    std::string m_strRes;
    std::string m_strIcon;
    std::string m_strIcon2;
    std::string m_strName;
    float m_fSpeed = 0;
    int32_t m_nCost = 0;  // read and kept
    engine::Rect m_rectCollider;
    int32_t m_nHP = 0;
    std::vector<float> m_vecHpPerMoreThen;
    std::vector<std::vector<sCoinDropInfo>> m_vecDropCoin;
    int32_t m_arrMoveDistanceFromRangeEdge[2] = {0, 0};  // left, right
    float m_fAwayFromScreenTopEdge = 0;
    int32_t m_nRewardItem = 0;
    int64_t m_llRewardMoney = 0;
    std::string m_strRewardMoneyIcon;
    int32_t m_nRewardTicket = 0;
    std::string m_strRewardTicketIcon;
    int64_t m_llRewardMoneyKilled = 0;
    std::string m_strRewardMoneyKilledIcon;
    int32_t m_nRewardTicketKilled = 0;
    std::string m_strRewardTicketKilledIcon;
    float m_arrSkillCD[2] = {0, 0};  // min, max
    float m_fSkillEmitTime = 0;
    float m_fHurtPercentWhenEmit = 0;
    std::vector<sSkillBallInfo> m_vecSkillBall;
    std::vector<int32_t> m_vecSkillBallPosID;
    std::unique_ptr<sKindInfo> m_pKindInfo;  // by m_nType; null without phases (kinds B, C)
    std::vector<sEffectInfo> m_vecEffect;

    sBossAInfo* GetAInfo() const {
        return m_nType == BOSS_TYPE_A ? static_cast<sBossAInfo*>(m_pKindInfo.get()) : nullptr;
    }
    sBossBInfo* GetBInfo() const {
        return m_nType == BOSS_TYPE_B ? static_cast<sBossBInfo*>(m_pKindInfo.get()) : nullptr;
    }
    sBossCInfo* GetCInfo() const {
        return m_nType == BOSS_TYPE_C ? static_cast<sBossCInfo*>(m_pKindInfo.get()) : nullptr;
    }
    // The beams of a phase; null beyond the list or without a kind block.
    const sSkillLinkInfo* GetSkillLink(int phase) const;

    // A reload keeps the icons, name, top-edge distance, damage factor while charging, rewards and effects of
    // the record it replaces.
    void KeepOnReload(sBossInfo& old);
};

// A boss row's fields, and those of each of its phase rows (one entry of every phase list per phase row).
template <>
struct RecordFields<sBossInfo> {
    static const FieldList<sBossInfo> kList;
    static const FieldList<sBossInfo> kPhaseList;
};

// One boss stage of "Config/BossStageConfig.xml".
struct sBossStageInfo {
    int32_t m_nID = 0;
    int32_t m_nType = 0;  // stage line
    std::vector<int32_t> m_vecPreStageID;
    int32_t m_nBossID = 0;
    std::string m_strDesc;
    std::string m_strLockDesc;
    int32_t m_nUnlockSceneLevel = -1;
    int32_t m_nNextStageID = 0;  // derived; 0 = this stage ends its line
};

// A reload reads id, type, desc, pre-stages and boss id only.
template <>
struct RecordFields<sBossStageInfo> {
    static const FieldList<sBossStageInfo> kList;
};

// Bound-checked element of a phase list: null beyond its end.
template <class T>
const T* PhaseEntry(const std::vector<T>& list, int phase) {
    return phase >= 0 && phase < static_cast<int>(list.size()) ? &list[phase] : nullptr;
}
