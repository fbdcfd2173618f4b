/*
 * Shows the aim by bending a sprite and moving the head bone along with it, while the shots are
 * worked out from the same bend. init swaps the stalk's picture for a BendSprite and saves the
 * head's position; ShowAim and GetShot depend on both.
 */
#include "world/tower_stalk.h"

#include <new>

#include "effects/bend_sprite.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/bone.h"
#include "engine/scene/sprite.h"

using engine::Vec2;

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 3.14159265f / 180.0f;

}  // namespace

BendSprite* ReplaceWithBendSprite(engine::Bone* bone) {
    auto* picture = bone ? dynamic_cast<engine::Sprite*>(bone->getDisplay(0)) : nullptr;
    // The bone is left untouched on this path, and init turns the null into a failure.
    if (!picture || !picture->getSpriteFrame()) return nullptr;
    BendSprite* bend = BendSprite::createWithSpriteFrame(picture->getSpriteFrame(), 10, 1);
    if (!bend) return nullptr;
    bend->setPosition(bend->getPosition() - Vec2(0, bend->getContentSize().height / 2));
    bone->setDisplay(0, bend);
    bone->showDisplay(0);
    return bend;
}

TowerStalk* TowerStalk::create(const sTowerViewInfo* view) {
    return CreateKind<TowerStalk>(view);
}

bool TowerStalk::init(const sTowerViewInfo* view) {
    m_pStalkParam = dynamic_cast<const sTowerViewInfo::sStalkParamInfo*>(view ? view->pParam.get() : nullptr);
    if (!m_pStalkParam || !TowerGeneral::init(view)) return false;
    m_pStalk = ReplaceWithBendSprite(m_pArmature->getBone(m_pStalkParam->stalkName));
    m_pHeadBone = m_pArmature->getBone(m_pStalkParam->headName);
    if (!m_pStalk || !m_pHeadBone) return false;
    // Saved before BendTowardAim overwrites x and y. Later bends start from this position, so
    // repeated aiming does not add up.
    const engine::BoneData* head = m_pHeadBone->makeOwnBoneData();
    m_vec2HeadPos = Vec2(head->x, head->y);
    return true;
}

void BendTowardAim(BendSprite* stalk, engine::Bone* headBone, Vec2 headPos, float degrees) {
    stalk->SetBendRotation(degrees);
    engine::BoneData* head = headBone->makeOwnBoneData();
    // Opposite skews of equal size turn the bone without shearing it: 90 degrees gives about 1.57
    // and -1.57 radians.
    head->skewX = degrees * kDegToRad;
    head->skewY = -degrees * kDegToRad;
    const Vec2 at = tower_math::Rotate(headPos, -degrees * kDegToRad);
    head->x = at.x;
    head->y = at.y;
    // The pose was written straight into the bone data, so the bone must be told to rebuild its
    // transform.
    headBone->setTransformDirty();
}

void TowerStalk::ShowAim(float degrees) {
    BendTowardAim(m_pStalk, m_pHeadBone, m_vec2HeadPos, degrees);
}

TowerGeneral::sShot TowerStalk::GetShot(const engine::Vec3& point) {
    const float scale = m_pViewInfo->scale;
    sShot shot;
    // The fire point is scaled to the view and then follows the bend, since the armature itself
    // does not turn.
    const Vec2 local =
        tower_math::Rotate(Vec2(point.x * scale, point.y * scale), -m_pStalk->GetBendRotation() * kDegToRad);
    // point.z is in radians. A value of -pi/2 cancels the 90 and shoots along the aim; other
    // values fan the shot away from it.
    shot.dir =
        tower_math::Rotate(m_vec2AimDirection.getNormalized(), -(point.z * kRadToDeg + 90) * kDegToRad);
    shot.base = ToMainLayer(GetArmatureAnchorWorld());
    shot.pos = shot.base + local;
    shot.target =
        GetPosWithinVisibleArea(shot.base + shot.dir * m_vec2AimDirection.length(), shot.dir, shot.pos);
    return shot;
}
