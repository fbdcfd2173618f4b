/*
 * Builds towers by id and carries the work their kinds share: aiming by touch, the aim ray,
 * effects tied to frame events, and saving the aim. CreateTower goes from the tower id to its view
 * and on to a row of the kind table; SetUpArmature gives a kind its collider, armature, bone table
 * and callbacks. A drag runs through AimTouchBegan, AimTouchMoved and AimTouchEnded, with
 * SetAimDirection storing the aim and moving the ray. Bone tables are shared by towers of the same
 * armature name, while shown effects and aim nodes belong to one tower, which releases them.
 */
#include "world/tower_base.h"

#include <algorithm>
#include <cmath>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "common/sound_manager.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "data/scene_config.h"
#include "data/tower_config.h"
#include "data/tower_save_info.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "effects/running_wrap_node.h"
#include "engine/app/director.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/armature/bone.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/events/touch.h"
#include "engine/scene/sprite.h"
#include "online/client_manager.h"
#include "world/base.h"
#include "world/collider_shape.h"
#include "world/items/item_base.h"
#include "world/tower_cannon.h"
#include "world/tower_eat_in_out.h"
#include "world/tower_general.h"
#include "world/tower_lightning.h"
#include "world/tower_stalk.h"

using engine::Node;
using engine::Vec2;

// Map elements keep their address when others are added, which lets towers hold plain pointers
// into these tables.
std::map<std::string, TowerBase::sFireFrameInfo> TowerBase::s_mapFireFrameInfo;
std::map<std::string, TowerBase::sEffectFrameInfo> TowerBase::s_mapEffectFrameInfo;

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr int kBoneSlots = 10;

// Wraps the static create of a class in one common signature, so that it fits the table below
// although the classes return their own types.
template <class Tower>
TowerBase* Make(const sTowerViewInfo* view) {
    return Tower::create(view);
}

template <class Tower>
Node* Preview(const sTowerViewInfo* view) {
    return Tower::CreatePreview(view);
}

// The tower classes and their previews by view type.
struct sTowerKind {
    int type;
    TowerBase* (*create)(const sTowerViewInfo*);
    Node* (*preview)(const sTowerViewInfo*);
};

// A new kind needs a row here; without one, both CreateTower and CreatePreview return null for its
// views.
const sTowerKind kTowerKinds[] = {
    {TOWER_GENERAL, Make<TowerGeneral>, Preview<TowerGeneral>},
    {TOWER_STALK, Make<TowerStalk>, Preview<TowerStalk>},
    {TOWER_EAT_IN_OUT, Make<TowerEatInOut>, Preview<TowerEatInOut>},
    {TOWER_LIGHTNING, Make<TowerLightning>, Preview<TowerLightning>},
    {TOWER_CANNON, Make<TowerCannon>, Preview<TowerCannon>},
};

// Accepts null, so callers can pass on the result of a view lookup unchecked.
const sTowerKind* KindOf(const sTowerViewInfo* view) {
    if (!view) return nullptr;
    for (const sTowerKind& kind : kTowerKinds) {
        if (kind.type == view->type) return &kind;
    }
    return nullptr;
}

}  // namespace

namespace tower_math {

// Turning (0, 1) by a quarter turn gives (-1, 0).
Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The swapped arguments measure from the y axis, clockwise: (0, 1) gives 0, (1, 0) gives 90 and
// (-1, 0) gives -90.
float DegreesFromUp(Vec2 v) {
    return std::atan2(v.x, v.y) * kRadToDeg;
}

float UnsignedDegrees(Vec2 a, Vec2 b) {
    const float la = a.length(), lb = b.length();
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    const float c = std::max(-1.0f, std::min(1.0f, a.dot(b) / (la * lb)));
    return std::acos(c) * kRadToDeg;
}

}  // namespace tower_math

TowerBase* TowerBase::CreateTower(int towerID) {
    const sTowerInfo* tower = DataCenter::GetInstance()->GetTowerInfo(towerID);
    if (!tower) return nullptr;
    const sTowerKind* kind = KindOf(DataCenter::GetInstance()->GetTowerViewInfo(tower->towerViewID));
    if (!kind) return nullptr;
    TowerBase* made = kind->create(DataCenter::GetInstance()->GetTowerViewInfo(tower->towerViewID));
    // The id arrives after the kind's create has finished, so GetTowerID still gives 0 during
    // set-up.
    if (made) made->SetTowerID(towerID);
    return made;
}

Node* TowerBase::CreatePreview(int viewID) {
    const sTowerViewInfo* view = DataCenter::GetInstance()->GetTowerViewInfo(viewID);
    const sTowerKind* kind = KindOf(view);
    return kind ? kind->preview(view) : nullptr;
}

// Effects and aim nodes may hang on nodes other than the tower, so they would stay on screen if
// not taken off here. The reference held by the tower keeps the pointers valid even when their
// parent has dropped them.
TowerBase::~TowerBase() {
    for (auto& shown : m_mapEffect) {
        for (Node* effect : shown.second) {
            effect->removeFromParent();
            effect->release();
        }
    }
    for (Node* aim : {m_pAimPoint, m_pAimRay}) {
        if (!aim) continue;
        aim->removeFromParent();
        aim->release();
    }
}

// Thing::init runs before the view is checked, so a null view still uses up an id. The record is
// kept by pointer and must outlive the tower.
bool TowerBase::init(const sTowerViewInfo* view) {
    if (!Thing::init() || !view) return false;
    m_pViewInfo = view;
    return true;
}

bool TowerBase::SetAimDirection(Vec2 direction) {
    if (!m_bCanChangeAim) return false;
    m_vec2AimDirection = direction;
    UpdateAimEffectPos();
    return true;
}

// Both points are in world space: with the anchor at (300, 100), a target at (300, 500) gives the
// direction (0, 400).
void TowerBase::SetAimTargetWorldPos(Vec2 worldPos) {
    if (!m_bCanChangeAim) return;
    SetAimDirection(worldPos - convertToWorldSpace(getAnchorPointInPoints()));
}

// Goes through SetAimDirection, so a locked aim stays as it is; so does the aim of a base without
// a saved tower.
void TowerBase::SetAimTargetToSaveTarget() {
    if (!m_pBase || !m_pBase->GetInfo()) return;
    if (sTowerSaveInfo* saved =
            ClientManager::GetInstance()->GetCurSceneUserTowerByBaseID(m_pBase->GetInfo()->id)) {
        SetAimDirection(saved->m_vec2AimDirection);
    }
}

// Negative delays become 0, and a null record leaves the current ones alone.
void TowerBase::SetTowerContext(sTowerSaveInfo* save) {
    if (!save) return;
    m_fStartDelay = std::max(0.0f, save->m_fStartDelay);
    m_fEndDelay = std::max(0.0f, save->m_fEndDelay);
}

// Reads the view record, so the tower must have been set up with one.
Vec2 TowerBase::GetCenterPos() {
    return getPosition() + Vec2(0, m_pViewInfo->collider.size.height / 2);
}

bool TowerBase::IsContainPoint(Vec2 screenPoint) {
    // A copy of the record's box, shifted to the tower's place on screen; the shared record stays
    // untouched.
    engine::Rect box = m_pViewInfo->collider;
    box.origin = box.origin + GetScreenOrigin();
    return box.containsPoint(screenPoint);
}

// Attached items are held by thing id, so those that have left the scene are skipped even if
// RemoveItem was not called for them.
bool TowerBase::HasItemType(int type) {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return false;
    for (const auto& entry : m_mapItem) {
        auto* item = dynamic_cast<ItemBase*>(scene->GetThing(entry.first));
        if (item && item->GetInfo() && item->GetInfo()->m_nType == type) return true;
    }
    return false;
}

// One event may drive several entries: an entry with its flag unset hides its particle, the others
// show theirs at their bone. Entries whose bone is not in the armature's table are passed over.
void TowerBase::TriggerEffectEvent(const std::string& frameEvent, Node* parent) {
    for (const sTowerViewInfo::sEffectInfo& entry : m_pViewInfo->effectList) {
        if (entry.frameEvent != frameEvent) continue;
        if (!entry.flag) {
            HideEffect(entry.particle);
            continue;
        }
        if (!m_pEffectFrameInfo) continue;
        auto point = m_pEffectFrameInfo->mapPoint.find(entry.bone);
        if (point == m_pEffectFrameInfo->mapPoint.end()) continue;
        const sEffectFrameInfo::sPoint& p = point->second;
        Vec2 at;
        float degrees = 0;
        GetEffectPlace(p, at, degrees);
        ShowEffect(entry.particle, parent, at, Vec2(p.scaleX, p.scaleY), degrees);
    }
}

// The bone's angle is in radians and the effect's in degrees, a quarter turn further on: 0 becomes
// 90, and about 1.57 becomes 180.
void TowerBase::GetEffectPlace(const sEffectFrameInfo::sPoint& point, Vec2& at, float& degrees) {
    at = Vec2(point.x, point.y);
    degrees = point.rotation * kRadToDeg + 90;
}

void TowerBase::ShowEffect(const std::string& id, Node* parent, Vec2 pos, Vec2 scale, float degrees) {
    ParticleBase* effect = ParticleManager::GetInstance()->CreateParticle(id);
    if (!effect || !parent) return;
    effect->setScale(scale.x, scale.y);
    effect->setPosition(pos);
    effect->setRotation(degrees);
    parent->addChild(effect, 9999);
    // Retained so that HideEffect and the destructor can still use the pointer if the parent lets
    // go of the effect first. Showing the same id again adds a further entry.
    effect->retain();
    m_mapEffect[id].push_back(effect);
}

void TowerBase::HideEffect(const std::string& id) {
    auto shown = m_mapEffect.find(id);
    if (shown == m_mapEffect.end()) return;
    for (Node* effect : shown->second) {
        effect->removeFromParent();
        effect->release();
    }
    m_mapEffect.erase(shown);
}

// The aim nodes are made at the first showing and afterwards just switched on and off. Both aim
// types 0 and 1 have a ray, and type 1 adds a particle at the target.
void TowerBase::SetAimEffectVisible(bool visible) {
    if (visible && !m_pAimRay && (m_pViewInfo->aimType == 0 || m_pViewInfo->aimType == 1)) {
        Node* layer = GetMainSubLayer(MAIN_LAYER_EFFECT);
        engine::Sprite* tile = engine::Sprite::create("Image/Tower/aimRay.png");
        m_pAimRay = RunningWrapNode::create(tile, 100, false, engine::Size(8, 1860));
        if (m_pAimRay) {
            m_pAimRay->retain();
            // Anchored at its bottom centre, the ray turns about its start and grows away from it.
            m_pAimRay->setAnchorPoint(Vec2(0.5f, 0));
            if (layer) layer->addChild(m_pAimRay);
        }
        if (m_pViewInfo->aimType == 1) {
            m_pAimPoint = ParticleManager::GetInstance()->CreateParticle("PointAim");
            if (m_pAimPoint) {
                m_pAimPoint->retain();
                m_pAimPoint->setScale(0.7f);
                if (layer) layer->addChild(m_pAimPoint);
            }
        }
    }
    for (Node* aim : {m_pAimPoint, m_pAimRay}) {
        if (aim) aim->setVisible(visible);
    }
    // Must follow the loop above, because UpdateAimEffectPos does nothing while the ray is hidden.
    if (visible) UpdateAimEffectPos();
}

void TowerBase::UpdateAimEffectPos() {
    if (!m_pAimRay || !m_pAimRay->isVisible()) return;
    const Vec2 towerPos = getPosition();
    Vec2 target = GetAimTargetPos();
    const Vec2 offset = m_pViewInfo->aimOffset;
    // The start offset turns with the aim.
    const float aimRadians = -tower_math::DegreesFromUp(m_vec2AimDirection) / kRadToDeg;
    const Vec2 start = towerPos + tower_math::Rotate(offset, aimRadians);
    if (m_pViewInfo->aimType == 1) {
        float height = 1;
        // A target nearer than the offset would lie behind the ray's start. With the tower at
        // (100, 100), offset (0, 50), aim straight up and target (100, 130), the target moves to
        // the start (100, 150) and the ray shrinks to height 1.
        if (target.distance(towerPos) < offset.length()) {
            target = start;
        } else {
            height = std::max(1.0f, target.distance(start));
        }
        m_pAimRay->setPosition(start);
        // Equal points have no direction, so the ray keeps its last rotation.
        if (target != start) m_pAimRay->setRotation(tower_math::DegreesFromUp(target - start));
        m_pAimRay->setContentSize(engine::Size(8, height));
        if (m_pAimPoint) m_pAimPoint->setPosition(target);
        return;
    }
    // With the target below the tower, the ray stays where it was last placed.
    if (towerPos.y > target.y) return;
    m_pAimRay->setPosition(start);
    m_pAimRay->setRotation(tower_math::DegreesFromUp(target - towerPos));
}

// Cuts at the top first and then at the sides, since the point found at the top may still be too
// far out. With no scroll, a 640 by 960 screen, start (320, 100) and direction (1, 1), the point
// (1320, 1100) becomes (1150, 930) and then (610, 390).
Vec2 TowerBase::GetPosWithinVisibleArea(Vec2 pos, Vec2 dir, Vec2 start) {
    dir = dir.getNormalized();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    Vec2 scroll;
    if (GameScene* scene = GameScene::GetInstance()) {
        if (Node* world = scene->GetLayer(SCENE_LAYER_WORLD)) scroll = world->getPosition();
    }
    const float top = visible.height - scroll.y - 30;
    if (pos.y > top) {
        pos.y = top;
        if (dir.y != 0) pos.x = dir.x / dir.y * (pos.y - start.y) + start.x;
    }
    const float left = 30 - scroll.x, right = visible.width - scroll.x - 30;
    if (pos.x < left || pos.x > right) {
        const float edge = pos.x < left ? left : right;
        pos.x = edge;
        // For a nearly vertical direction the division would blow up, so y is left as it is.
        if (std::fabs(dir.x) > 0.001f) {
            pos.y = dir.y / dir.x * (edge - start.x) + start.y;
            pos.y = std::max(start.y, std::min(visible.height - 20, pos.y));
        }
    }
    return pos;
}

void TowerBase::PlaySoundEffect(int index) {
    if (index < 0 || index >= static_cast<int>(m_pViewInfo->sound.size())) return;
    SoundManager::GetInstance()->PlayEffect(m_pViewInfo->sound[index]);
}

// Uses find, not the index operator, which would insert an empty entry and make ReadFrameInfo take
// the name as already read.
const TowerBase::sFireFrameInfo* TowerBase::GetFireFrameInfo(const std::string& armature) {
    auto found = s_mapFireFrameInfo.find(armature);
    return found == s_mapFireFrameInfo.end() ? nullptr : &found->second;
}

const TowerBase::sEffectFrameInfo* TowerBase::GetEffectFrameInfo(const std::string& armature) {
    auto found = s_mapEffectFrameInfo.find(armature);
    return found == s_mapEffectFrameInfo.end() ? nullptr : &found->second;
}

void TowerBase::ReadFrameInfo(const std::string& name, Node* node) {
    auto* armature = static_cast<engine::Armature*>(node);
    // Both tables are filled together, so the one check serves for both. The entry is made even
    // when no bone is found, and the armature is not searched again; slot numbers may have gaps.
    if (!s_mapFireFrameInfo.count(name)) {
        sFireFrameInfo& fire = s_mapFireFrameInfo[name];
        sEffectFrameInfo& effect = s_mapEffectFrameInfo[name];
        for (int i = 1; i <= kBoneSlots; ++i) {
            const std::string slot = std::to_string(i);
            if (engine::Bone* bone = armature->getBone("pos" + slot)) {
                const engine::BoneData* data = bone->getBoneData();
                fire.mapPoint["pos" + slot] = engine::Vec3(data->x, data->y, data->skewX);
            }
            if (engine::Bone* bone = armature->getBone("effect" + slot)) {
                const engine::BoneData* data = bone->getBoneData();
                effect.mapPoint["effect" + slot] = {data->x, data->y, data->scaleX, data->scaleY,
                                                    data->skewX};
            }
        }
    }
    m_pEffectFrameInfo = &s_mapEffectFrameInfo[name];
}

Node* TowerBase::GetMainLayer() {
    GameScene* scene = GameScene::GetInstance();
    auto* world = scene ? static_cast<GameWorldLayer*>(scene->GetLayer(SCENE_LAYER_WORLD)) : nullptr;
    return world ? world->GetLayer(WORLD_LAYER_MAIN) : nullptr;
}

Node* TowerBase::GetMainSubLayer(int index) {
    auto* main = static_cast<GameMainLayer*>(GetMainLayer());
    return main ? main->GetLayer(index) : nullptr;
}

// Without a battle scene the point comes back unchanged.
Vec2 TowerBase::ToMainLayer(Vec2 worldPos) {
    Node* main = GetMainLayer();
    return main ? main->convertToNodeSpace(worldPos) : worldPos;
}

// An existing record keeps its tower id, delays and word parameter, so only the aim differs in
// what is passed on. A base without a record gets one with this tower's id and no delays.
void TowerBase::SaveAim() {
    if (!m_bSaveAimTarget || !m_pBase || !m_pBase->GetInfo()) return;
    if (!ClientManager::GetInstance()->IsSelfGameRunning()) return;
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    const int baseID = m_pBase->GetInfo()->id;
    if (sTowerSaveInfo* saved = saves->GetTowerInfoByBaseID(baseID)) {
        sTowerSaveInfo::sWordParam word = saved->m_sWordParam;
        saves->SetTowerInfo(baseID, saved->m_nTowerID, m_vec2AimDirection, saved->m_fStartDelay,
                            saved->m_fEndDelay, &word);
    } else {
        saves->SetTowerInfo(baseID, m_nTowerID, m_vec2AimDirection, 0, 0, nullptr);
    }
}

void TowerBase::ListenAimTouches(const std::function<bool(engine::Touch*)>& began,
                                 const std::function<void(engine::Touch*)>& moved,
                                 const std::function<void(engine::Touch*)>& ended) {
    if (!ClientManager::GetInstance()->IsSelfGameRunning()) return;
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [began](engine::Touch* t, engine::Event*) { return began(t); };
    touch->onTouchMoved = [moved](engine::Touch* t, engine::Event*) { moved(t); };
    touch->onTouchEnded = [ended](engine::Touch* t, engine::Event*) { ended(t); };
    // A cancelled touch goes to the same handler as an ended one, so a drag in progress is always
    // closed.
    touch->onTouchCancelled = [ended](engine::Touch* t, engine::Event*) { ended(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
}

bool TowerBase::AimTouchBegan(engine::Touch* touch, int32_t& touchID) {
    // A touchID of 1 or more means a drag is under way, so a second finger is refused.
    if (touchID >= 1 || !m_bCanChangeAim || !isVisible() || !IsContainPoint(touch->getLocation()))
        return false;
    touchID = touch->getID();
    SetAimEffectVisible(true);
    return true;
}

void TowerBase::AimTouchMoved(engine::Touch* touch, int32_t touchID, Vec2 anchorWorld) {
    if (touch->getID() != touchID) return;
    // 25 is 5 pixels squared: a move of (3, 3) from the start leaves the aim alone, while (3, 4)
    // changes it. This keeps a plain tap from altering the aim.
    if (touch->getLocation().distanceSquared(touch->getStartLocation()) < 25) return;
    SetAimDirection(touch->getLocation() - anchorWorld);
}

void TowerBase::AimTouchEnded(engine::Touch* touch, int32_t& touchID) {
    if (touch->getID() != touchID) return;
    // Frees the tower for the next AimTouchBegan; the end of another finger's touch has already
    // been turned away.
    touchID = 0;
    SaveAim();
    SetAimEffectVisible(false);
}

// With the range (-60, 60), (1, 1) gives 45, and (-1, 0) gives -90, which is clamped to -60. The
// direction (1, -1) gives 135 and is refused; degrees then holds that unclamped angle, so use it
// only after true.
bool TowerBase::ClampAimAngle(Vec2& direction, Vec2 range, float& degrees) {
    if (direction == Vec2::ZERO) direction = Vec2(0, 150);
    degrees = 90 - std::atan2(direction.y, direction.x) * kRadToDeg;
    if (degrees >= 90) return false;
    degrees = std::max(range.x, std::min(range.y, degrees));
    return true;
}

// Inverse of the angle computed in ClampAimAngle: 0 degrees with length 150 gives (0, 150), and 90
// gives (150, 0).
Vec2 TowerBase::AimOfAngle(float degrees, float length) {
    const float up = (90 - degrees) / kRadToDeg;
    return Vec2(std::cos(up), std::sin(up)) * length;
}

// The file has to be registered first, because the armature is then created by its name alone.
engine::Armature* TowerBase::LoadArmature(const std::string& res) {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("Image/Tower/" + res + "/" + res +
                                                                    ".ExportJson");
    return engine::Armature::create(res);
}

Node* TowerBase::CreateArmaturePreview(const sTowerViewInfo* view, const std::string& res, bool anchor) {
    engine::Armature* armature = LoadArmature(res);
    if (!armature) return nullptr;
    armature->getAnimation()->play("idle", -1, 1);
    armature->setScale(view->scale);
    if (anchor) armature->setAnchorPoint(view->anchorPoint);
    return armature;
}

// The armature parameter is the caller's own pointer and is set before DoAnchor runs, so an
// override can already work on it. The callbacks come last, when the effect table they may need is
// in place.
bool TowerBase::SetUpArmature(const std::string& res, engine::Armature*& armature,
                              const MovementCallback& movement, const FrameCallback& frame) {
    AddCollider(ColliderBox::Create(m_pViewInfo->collider));
    armature = LoadArmature(res);
    if (!armature) return false;
    armature->setScale(m_pViewInfo->scale);
    addChild(armature);
    DoAnchor();
    ReadFrameInfo(res, armature);
    armature->getAnimation()->setMovementEventCallFunc(movement);
    armature->getAnimation()->setFrameEventCallFunc(frame);
    return true;
}

void TowerBase::AnchorArmature(engine::Armature* armature) {
    const Vec2 before = armature->getAnchorPointInPoints();
    armature->setAnchorPoint(m_pViewInfo->anchorPoint);
    // The shift in points caused by the new anchor: for a 100 by 200 armature going from (0.5,
    // 0.5) to (0.5, 0.25) it is (0, 50).
    m_vec2AnchorOffset = before - armature->getAnchorPointInPoints();
}
