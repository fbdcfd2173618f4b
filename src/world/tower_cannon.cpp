/*
 * Aims by turning a single bone of the armature and works out shot and effect positions about that
 * bone, while TowerGeneral keeps the attack cycle and the firing loop. ShowAim writes the aim
 * angle into the cannon's bone data, and GetEffectPlace and GetShot read it back, so drawing,
 * effects and bullets share one angle. Init must succeed first, since none of them tests the bone
 * pointers for null.
 */
#include "world/tower_cannon.h"

#include <new>

#include "engine/armature/armature.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/bone.h"

using engine::Vec2;

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 3.14159265f / 180.0f;

}  // namespace

TowerCannon* TowerCannon::create(const sTowerViewInfo* view) {
    return CreateKind<TowerCannon>(view);
}

bool TowerCannon::init(const sTowerViewInfo* view) {
    m_pCannonParam =
        dynamic_cast<const sTowerViewInfo::sCannonParamInfo*>(view ? view->pParam.get() : nullptr);
    // A null view leaves the parameter null and stops here, before the base init reads through it.
    // The bone lookup below needs the armature that the base init sets up.
    if (!m_pCannonParam || !TowerGeneral::init(view)) return false;
    m_pCannonBone = m_pArmature->getBone(m_pCannonParam->cannonName);
    if (!m_pCannonBone) return false;
    m_pCannonBoneData = m_pCannonBone->makeOwnBoneData();
    return true;
}

void TowerCannon::ShowAim(float degrees) {
    m_pCannonBoneData->skewX = degrees * kDegToRad;
    // Opposite skews turn the bone without shearing it.
    m_pCannonBoneData->skewY = -degrees * kDegToRad;
    m_pCannonBone->setTransformDirty();
}

void TowerCannon::OnAniFrameEvent(engine::Bone*, const std::string& name, int, int) {
    Fire(name);
}

void TowerCannon::GetEffectPlace(const sEffectFrameInfo::sPoint& point, Vec2& at, float& degrees) {
    // Effect points turn with the cannon about its bone.
    const Vec2 pivot(m_pCannonBoneData->x, m_pCannonBoneData->y);
    const float skew = m_pCannonBoneData->skewX;
    at = pivot + tower_math::Rotate(Vec2(point.x, point.y) - pivot, -skew);
    degrees = 90 + (point.rotation + skew) * kRadToDeg;
}

TowerGeneral::sShot TowerCannon::GetShot(const engine::Vec3& point) {
    const float scale = m_pViewInfo->scale;
    const Vec2 bone = m_pCannonBone->getArmaturePosition();
    sShot shot;
    const Vec2 local = tower_math::Rotate(Vec2((point.x - bone.x) * scale, (point.y - bone.y) * scale),
                                          -m_pCannonBoneData->skewX);
    const Vec2 origin((bone.x + m_vec2AnchorOffset.x) * scale, (bone.y + m_vec2AnchorOffset.y) * scale);
    // A point angle z of -90 degrees gives a turn of 0, so the shot follows the aim; z of 0 turns
    // it 90 degrees clockwise.
    shot.dir =
        tower_math::Rotate(m_vec2AimDirection.getNormalized(), -(point.z * kRadToDeg + 90) * kDegToRad);
    shot.base = ToMainLayer(GetArmatureAnchorWorld());
    shot.target = shot.base + shot.dir * m_vec2AimDirection.length() + origin;
    shot.pos = shot.base + origin + local;
    return shot;
}

Vec2 TowerCannon::GetAimTargetPosAndStartPos(Vec2& start) {
    return MeanAimTarget(&start);
}

Vec2 TowerCannon::GetAimTargetPos() {
    Vec2 start;
    return GetAimTargetPosAndStartPos(start);
}
