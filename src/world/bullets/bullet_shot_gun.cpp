#include "world/bullets/bullet_shot_gun.h"

#include <vector>

namespace {

template <class T>
T At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : T();
}

}  // namespace

bool BulletShotGun::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    scheduleUpdate();
    return true;
}

void BulletShotGun::update(float dt) {
    const auto& param = Param<sBulletInfo::sShotGunParamInfo>();
    if (m_nFired >= static_cast<int>(param.time.size())) {
        OnDestroy();
        return;
    }
    m_fTime += dt;
    if (param.time[m_nFired] > m_fTime) return;
    // A volley whose other lists are short fires what they give: no bullets without a count or an id.
    SpawnFan(At(param.bulletID, m_nFired), At(param.num, m_nFired), At(param.angle, m_nFired));
    ++m_nFired;
}
