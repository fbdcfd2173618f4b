#pragma once

#include "world/tower_general.h"

namespace engine {
class BoneData;
}

// A firing tower whose cannon bone turns toward the aim; it goes on firing the frame events of a running
// attack clip while paused.
class TowerCannon : public TowerGeneral {
public:
    static TowerCannon* create(const sTowerViewInfo* view);
    static engine::Node* CreatePreview(const sTowerViewInfo* view) {
        return TowerGeneral::CreatePreview(view);
    }

    bool init(const sTowerViewInfo* view) override;
    int GetSubType() override { return 5; }
    engine::Vec2 GetAimTargetPos() override;
    void OnAniFrameEvent(engine::Bone* bone, const std::string& name, int originFrame,
                         int currentFrame) override;
    // The aim target, and in start the mean start of the shots (the aim ray's start).
    virtual engine::Vec2 GetAimTargetPosAndStartPos(engine::Vec2& start);

    engine::Bone* GetCannonBone() const { return m_pCannonBone; }

protected:
    void ShowAim(float degrees) override;
    void GetEffectPlace(const sEffectFrameInfo::sPoint& point, engine::Vec2& at, float& degrees) override;
    sShot GetShot(const engine::Vec3& point) override;
    int GetFireBulletID(const sTowerViewInfo::sGeneralParamInfo::sFireInfo& entry) override {
        return entry.bulletID;
    }

    const sTowerViewInfo::sCannonParamInfo* m_pCannonParam = nullptr;
    engine::Bone* m_pCannonBone = nullptr;
    engine::BoneData* m_pCannonBoneData = nullptr;
};
