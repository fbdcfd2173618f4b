/*
 * Throws a randomly chosen animal picture at a random speed, bends its path downwards each frame
 * and ends it outside the world or on the first boss-side hit.
 */
#include "world/bullets/bullet_animal.h"

#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/platform/random_helper.h"

bool BulletAnimal::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    const sBoxInfo* box = record ? DataCenter::GetInstance()->GetBoxInfo(record->m_nBoxLevel) : nullptr;
    if (!box || !BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sAnimalParamInfo>();
    const int r = engine::random_int(0, box->coinMaxLevel - box->coinMinLevel);
    // Levels count from 1 and the picture list from 0: a minimum of 2 with r = 1 gives index 2,
    // the third picture. Outside the list the bullet flies without a picture.
    const int index = box->coinMinLevel + r - 1;
    if (index >= 0 && index < static_cast<int>(param.res.size())) CreatePicture(param.res[index]);
    AddCircleCollider(param.collider);
    m_vec2Velocity = direction * engine::random_real(param.minSpeed, param.maxSpeed);
    scheduleUpdate();
    return true;
}

void BulletAnimal::update(float dt) {
    MoveBy(m_vec2Velocity * dt);
    m_vec2Velocity.y -= kGravity * dt;
    if (!IsInWorld()) {
        OnDestroy();
        return;
    }
    HurtBossInContact();
}
