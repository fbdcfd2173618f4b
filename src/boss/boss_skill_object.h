#pragma once

#include <string>

#include "boss/boss_thing.h"
#include "engine/base/geometry.h"

class Boss;

// What every boss skill ball and skill object shares: thing type 10, one circle collider, a main effect as a
// child, the boss it belongs to (looked up by id, so a boss that left the field reads as none) and the death
// effect shown where the object ends.
class BossSkillObject : public BossThing {
public:
    int GetType() override { return THING_BOSS_SKILL; }
    virtual void SetBoss(Boss* boss);
    // The boss while it is on the field; null otherwise.
    Boss* GetBoss() const;
    engine::Node* GetEffect() const { return m_pEffect; }

    // Two-phase creation of a skill class from its record; null for a null record or a failed set-up.
    template <class T, class Info>
    static T* CreateFrom(const Info* info) {
        if (!info) return nullptr;
        T* object = new (std::nothrow) T();
        if (object && object->init(info)) {
            object->autorelease();
            return object;
        }
        delete object;
        return nullptr;
    }

protected:
    // Thing set-up, the collider of that radius and the main effect (none for an empty id).
    bool SetUp(float radius, const std::string& effect);
    // The effect added to this object's parent at its position.
    void ShowEffectHere(const std::string& effect);
    // The skill object's end told to its boss.
    void TellBoss();
    static engine::Node* MakeEffect(const std::string& id);
    // The world's width from the battle scene (the visible width without one).
    static float WorldWidth();

    int m_nBossThingID = 0;
    engine::Node* m_pEffect = nullptr;
    float m_fRadius = 0;
};
