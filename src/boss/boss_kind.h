#pragma once

#include "boss/boss.h"

class BossSkillObject;

// What the three kinds share on top of the machine: the charge beams from the body to each ball, the
// release of each surviving ball as the kind's skill object, and the table of states in which the body
// cannot be hit.
class BossKind : public Boss {
public:
    bool CanAttack(int) override;
    void OnStartEmitSkill(int skillIndex, int ballID) override;
    void OnSkillEmitted(int skillIndex) override;

protected:
    // The states in which the body cannot be hit, ended by -1.
    virtual const int* GetUnhittableStates() const = 0;
    // Kinds B and C mirror the beam's start with the body; kind A does not.
    virtual bool MirrorBeam() const { return true; }
    // The skill object of this kind and index for a ball at that place; null for none.
    virtual BossSkillObject* CreateSkillThing(int skillIndex, BossSkillBall* ball) = 0;
    // After the object was placed and recorded (the bubble picks its tower then).
    virtual void OnSkillThingAdded(int /*skillIndex*/, BossSkillObject* /*thing*/, BossSkillBall* /*ball*/) {}
    // Places the object at the ball, tells it its boss, puts it on the boss layer and records it.
    void AddSkillThing(BossSkillObject* thing, BossSkillBall* ball);
    BossSkillBall* GetLiveBall(int id) const;
};
