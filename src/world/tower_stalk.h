#pragma once

#include "world/tower_general.h"

class BendSprite;

// A firing tower whose stalk bends toward the aim and carries the head; the armature itself never turns.
class TowerStalk : public TowerGeneral {
public:
    static TowerStalk* create(const sTowerViewInfo* view);
    static engine::Node* CreatePreview(const sTowerViewInfo* view) {
        return TowerGeneral::CreatePreview(view);
    }

    bool init(const sTowerViewInfo* view) override;
    int GetSubType() override { return 2; }
    void DoAnchor() override {}

    BendSprite* GetStalk() const { return m_pStalk; }
    engine::Bone* GetHeadBone() const { return m_pHeadBone; }

protected:
    void ShowAim(float degrees) override;
    sShot GetShot(const engine::Vec3& point) override;
    int GetFireBulletID(const sTowerViewInfo::sGeneralParamInfo::sFireInfo& entry) override {
        return entry.bulletID;
    }
    bool IsFireSound() override { return false; }

    const sTowerViewInfo::sStalkParamInfo* m_pStalkParam = nullptr;
    BendSprite* m_pStalk = nullptr;
    engine::Bone* m_pHeadBone = nullptr;
    engine::Vec2 m_vec2HeadPos;
};

// Puts a bending sprite made from the bone's picture in place of that picture, moved down by half its
// height; null when the bone shows no sprite.
BendSprite* ReplaceWithBendSprite(engine::Bone* bone);
// Bends the stalk by the aim angle (degrees) and turns the head bone with it about the armature's origin,
// from its set-up position headPos.
void BendTowardAim(BendSprite* stalk, engine::Bone* headBone, engine::Vec2 headPos, float degrees);
