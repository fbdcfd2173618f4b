/*
 * Runs one flying angel as a state machine: SetState stores the new state and calls its entry
 * function, update watches timers and running actions to choose the next one, and taps push it
 * into the hurt or the prize state. Flights are engine actions; the fly-in and the wandering moves
 * carry kMoveTag, and their end is noticed by that tag no longer running. Targets are picked in
 * screen space and become layer positions by subtracting the world layer's position. AngleManager
 * supplies the settings and hears from OnDestroy when the angel ends, after which SetState, update
 * and OnHurt do nothing.
 */
#include "world/angle.h"

#include <map>
#include <new>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "common/custom_events.h"
#include "data/data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_jump_bezier.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/app/director.h"
#include "engine/app/gl_view.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/events/touch.h"
#include "engine/platform/random_helper.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "online/analytics_manager.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"
#include "world/angle_manager.h"
#include "world/collider_shape.h"

using engine::Vec2;

namespace {

const float kFirstLingerTime = 300;
// Seconds between two checks, while the angel stays, of how far the world has scrolled.
const float kCheckInterval = 2.0f;
const float kFingerX = 35;
const Vec2 kFingerPos(kFingerX, -30);
const Vec2 kTalkPos(0, 83);
const int kFlyLoops = 9999;
// Each coordinate of a curve's two control points shifts by up to this much either way, so flights
// on the same configured curve differ.
const float kControlJitter = 50;
const int kTalkChance = 61;  // of 101

// Seconds to cover a distance; a speed of 0 arrives at once.
float TravelTime(float distance, float speed) {
    // 600 points at speed 120 take 5 seconds. A negative speed also gives 0, so no duration is
    // negative.
    return speed > 0 ? distance / speed : 0;
}

// A named action tree and its retargeted action; null when the tree is not configured.
engine::FiniteTimeAction* BuildTree(const std::string& id, engine::Action** tagged) {
    // GeneralAction gets this map to fill by tag, which lets the caller reach one inner action and
    // give it a new goal before the whole tree runs.
    std::map<int, engine::Action*> tags;
    auto* tree =
        dynamic_cast<engine::FiniteTimeAction*>(ParticleManager::GetInstance()->GeneralAction(id, &tags));
    // A tree without kTreeTag is still returned, with *tagged null; the fly-in and the wander then
    // use a plain move instead.
    auto found = tags.find(Angle::kTreeTag);
    *tagged = found == tags.end() ? nullptr : found->second;
    return tree;
}

}  // namespace

Angle* Angle::create(sAngleInfo* info) {
    auto* angel = new (std::nothrow) Angle();
    if (!angel) return nullptr;
    // init can fail only before EnterFlyIn has put the angel into a layer, so this delete leaves
    // no layer with a dead child.
    if (!angel->init(info)) {
        delete angel;
        return nullptr;
    }
    angel->autorelease();
    return angel;
}

Vec2 Angle::WorldOffset() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetLayer(SCENE_LAYER_WORLD)->getPosition() : Vec2::ZERO;
}

// Asked at init and again at each hurt, so the first angel gets its 300 seconds back with a hit
// for as long as the manager's flag is set.
float Angle::FullLingerTime() const {
    return AngleManager::GetInstance()->IsTheFirstAngle() ? kFirstLingerTime : m_pInfo->m_fLingerTime;
}

bool Angle::init(sAngleInfo* info) {
    if (!info || !GameScene::GetInstance() || !Thing::init()) return false;
    // Both info pointers must be set before SetState below, because EnterFlyIn already reads the
    // speed and the target areas.
    m_pInfo = info;
    m_pAppearInfo = AngleManager::GetInstance()->GetAngleAppearInfo();
    m_fLingerTime = FullLingerTime();
    m_nHP = info->m_nMaxTouchNum;
    m_fHurtCD = info->m_fTouchCD;
    SetUpPicture();
    SetState(ANGLE_FLY_IN);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return OnTouchBegin(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { OnTouchEnd(touch); };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { m_nTouchID = -1; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    scheduleUpdate();
    if (m_pArmature) {
        // The end of the attack animation reported here is the way out of ANGLE_HURT; update has
        // no case for that state.
        m_pArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
                OnAniMovementEvent(armature, type, name);
            });
        m_pArmature->getAnimation()->play("fly", -1, kFlyLoops);
    }
    if (AngleManager::GetInstance()->IsTheFirstAngle())
        if (engine::Node* finger = ParticleManager::GetInstance()->CreateParticle("FingerTouch")) {
            finger->setPosition(kFingerPos);
            addChild(finger, 0, kFingerTag);
        }
    // EnterFlyIn has already called UpdateDirection, when the hint and the bubble did not exist
    // yet; the updates during the fly-in turn them to the right side.
    SetUpTalkTips();
    return true;
}

void Angle::SetUpPicture() {
    const std::string& res = m_pInfo->m_strRes;
    // Without a resource name there is neither collider nor picture, which is why the other
    // methods test m_pArmature before using it.
    if (res.empty()) return;
    m_rectCollider = m_pInfo->m_rectCollider;
    AddCollider(ColliderBox::Create(m_rectCollider));
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("Image/Angle/" + res + "/" + res +
                                                                    ".ExportJson");
    m_pArmature = engine::Armature::create(res);
    if (!m_pArmature) return;
    // The negative x scale mirrors the picture inside the angel, so the node's own x scale of 1 is
    // the one for flying right.
    m_pArmature->setScale(-0.5f, 0.5f);
    addChild(m_pArmature);
    m_size = m_pArmature->getContentSize();
}

// The bubble is a copy of the HUD's; without the HUD's there is none.
void Angle::SetUpTalkTips() {
    engine::Node* source = UIManager::GetInstance()->GetWidgetByName(WND_BATTLE, "TalkBg");
    m_pTalkTips = source ? engine::ui::Widget::cloneLayoutChild(source) : nullptr;
    if (!m_pTalkTips) return;
    m_pTalkTips->setVisible(false);
    m_pTalkTips->setPosition(kTalkPos);
    addChild(m_pTalkTips, 0, kTalkTag);
    m_pTalkText = WndBase::FindWidget<engine::ui::Text>(m_pTalkTips, "Text");
}

bool Angle::IsContainPoint(Vec2 screenPoint) {
    engine::Rect box = m_rectCollider;
    // Works on a copy, so the configured box stays relative to the angel and is only shifted,
    // never changed.
    box.origin += GetScreenOrigin();
    return box.containsPoint(screenPoint);
}

// Flying in, dropping the present and changing level refuse hits, so a tap cannot break off those
// sequences. In the other states only the cooldown counts.
bool Angle::CanAttack() {
    const bool busy = m_nState == ANGLE_FLY_IN || m_nState == ANGLE_DROP_PRESENT || m_nState == ANGLE_CHANGE;
    return !busy && m_fHurtCD <= 0;
}

Vec2 Angle::GetTargetPos() {
    const engine::Rect& area = m_nRangeIndex == 0 ? m_pAppearInfo->m_rectRange0 : m_pAppearInfo->m_rectRange1;
    engine::Director* director = engine::Director::getInstance();
    const float visible = director->getVisibleSize().height;
    // Without a view the design height equals the visible one, which makes the scale 1.
    const float design =
        director->getOpenGLView() ? director->getOpenGLView()->getDesignResolutionSize().height : visible;
    // With a visible height of 768 and a design height of 640 the scale is 1.2, so an area from y
    // 300 to 400 becomes 360 to 480. The x range is not scaled.
    const float scale = design > 0 ? visible / design : 1;
    return Vec2(engine::random_real(area.getMinX(), area.getMaxX()),
                engine::random_real(area.getMinY() * scale, area.getMaxY() * scale));
}

void Angle::UpdateDirection() {
    // A target straight above or below counts as left, since the difference must exceed the small
    // threshold to face right.
    const float facing = m_vecMoveTarget.x - getPositionX() > 1e-7f ? 1.0f : -1.0f;
    setScaleX(facing);
    if (engine::Node* finger = getChildByTag(kFingerTag)) {
        // The hint inherits the angel's mirroring, so the same sign is applied twice: -1 times -1
        // gives an unmirrored picture, and x -35 inside a mirrored parent shows at +35.
        finger->setScaleX(facing);
        finger->setPositionX(kFingerX * facing);
    }
    if (m_pTalkTips) m_pTalkTips->setScaleX(facing);
}

void Angle::SetState(int state) {
    using Entry = void (Angle::*)();
    // Indexed by the state's value, so the order must match eAngleState; a new state needs its
    // entry at the same position.
    static const Entry kEntries[] = {&Angle::EnterFlyIn, &Angle::EnterWander,  &Angle::EnterStay,
                                     &Angle::EnterHurt,  &Angle::EnterFlyAway, &Angle::EnterDropPresent,
                                     &Angle::EnterChange};
    // Setting the current state again is not filtered out: wandering after wandering relies on its
    // entry running anew.
    if (m_bDestroyed || state < 0 || state >= static_cast<int>(std::size(kEntries))) return;
    m_nState = state;
    const Entry entry = kEntries[static_cast<size_t>(state)];
    (this->*entry)();
}

void Angle::EnterFlyIn() {
    auto* world = static_cast<GameWorldLayer*>(GameScene::GetInstance()->GetLayer(SCENE_LAYER_WORLD));
    auto* main = static_cast<GameMainLayer*>(world->GetLayer(WORLD_LAYER_MAIN));
    // The angel adds itself to its layer here, and a node can have only one parent, so this state
    // is for init alone.
    main->GetLayer(MAIN_LAYER_ANGLE)->addChild(this);
    const Vec2 offset = WorldOffset();
    const bool fromLeft = engine::random_int(0, 100) <= 50;
    m_nRangeIndex = fromLeft ? 0 : 1;
    const Vec2 target = GetTargetPos();
    const Vec2 destination = target - offset;
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // Starts 20 points beyond the screen edge, at the target's height. With a world offset of -300
    // and a width of 960 the left start is x 280 and the right one 1280.
    const Vec2 start(fromLeft ? -offset.x - 20 : width - offset.x + 20, destination.y);
    // Kept in screen space, so that UpdateStay can later tell how far the world has scrolled away
    // from it.
    m_vecTargetScreenPos = target;
    setPosition(start);
    const float duration = TravelTime(start.distance(destination), m_pInfo->m_fSpeed);
    engine::Action* tagged = nullptr;
    engine::FiniteTimeAction* tree =
        BuildTree(fromLeft ? "AngleFlyInLefttoRight" : "AngleFlyInRighttoLeft", &tagged);
    // The configured tree keeps its other effects, while its tagged move gets the real duration
    // and destination.
    if (auto* move = dynamic_cast<engine::MoveTo*>(tagged)) {
        move->initWithDuration(duration, destination);
    } else {
        tree = engine::MoveTo::create(duration, destination);
    }
    // IsMoving and EnterHurt find the flight by this tag; untagged, it would count as finished on
    // the next update.
    tree->setTag(kMoveTag);
    runAction(tree);
    m_vecMoveTarget = destination;
    m_vecStartPos = start;
    UpdateDirection();
}

void Angle::EnterWander() {
    const Vec2 target = GetTargetPos();
    m_vecTargetScreenPos = target;
    m_vecStartPos = getPosition();
    const Vec2 destination = target - WorldOffset();
    // The curve and the fallback are both relative moves, so they take the difference and not the
    // destination.
    const Vec2 delta = destination - m_vecStartPos;
    const bool angry = m_fAngryTime > 0;
    const float duration = TravelTime(delta.length(), angry ? m_pInfo->m_fAngrySpeed : m_pInfo->m_fSpeed);
    if (m_pArmature) m_pArmature->getAnimation()->setSpeedScale(angry ? 2.0f : 1.0f);
    const char* name = delta.getNormalized().x >= 0 ? "AngleMoveLefttoRight%d" : "AngleMoveRighttoLeft%d";
    char id[32];
    // Picks one of three configured curves for the direction. The longest id has 21 characters and
    // fits the buffer.
    std::snprintf(id, sizeof id, name, engine::random_int(1, 3));
    engine::Action* tagged = nullptr;
    engine::FiniteTimeAction* tree = BuildTree(id, &tagged);
    if (auto* curve = dynamic_cast<engine::BezierBy*>(tagged)) {
        engine::BezierConfig config = curve->getBezierConfig();
        // Only the end point is replaced; the control points keep their configured offsets plus
        // the random shift.
        config.endPosition = delta;
        for (Vec2* control : {&config.controlPoint_1, &config.controlPoint_2})
            *control += Vec2(engine::random_real(-kControlJitter, kControlJitter),
                             engine::random_real(-kControlJitter, kControlJitter));
        curve->initWithDuration(duration, config);
        // The outer action has a duration of its own, which must match the one just given to the
        // curve inside it.
        tree->setDuration(duration);
    } else {
        tree = engine::MoveBy::create(duration, delta);
    }
    tree->setTag(kMoveTag);
    runAction(tree);
    m_vecMoveTarget = destination;
    UpdateDirection();
    HideTalkTips();
}

void Angle::EnterStay() {
    // Restarted with each stay, so the first scroll check comes a full interval after the arrival.
    m_fCheckTime = kCheckInterval;
    m_fStayTime = engine::random_real(m_pAppearInfo->m_fStayTimeMin, m_pAppearInfo->m_fStayTimeMax);
    ShowTalkTips();
    UpdateDirection();
}

void Angle::EnterHurt() {
    // Plays once without looping; its end calls OnAniMovementEvent, which returns the angel to
    // flight.
    if (m_pArmature) m_pArmature->getAnimation()->play("attack", -1, 0);
    m_fHurtCD = m_pInfo->m_fTouchCD;
    // A hit that does not finish the angel refills its linger time, so tapping prolongs the visit
    // as well as starting the angry phase.
    m_fLingerTime = FullLingerTime();
    m_fAngryTime = m_pInfo->m_fAngryTime;
    stopAllActionsByTag(kMoveTag);
    HideTalkTips();
}

void Angle::EnterFlyAway() {
    const engine::Size world = GameScene::GetInstance()->GetWorldSize();
    // Lies 200 points past the world's far corner, so the flight leaves the world before it ends.
    const Vec2 destination(world.width + 200, world.height + 200);
    const float duration = TravelTime(getPosition().distance(destination), m_pInfo->m_fSpeed);
    // Two ways lead to the end: update calls OnDestroy once the angel is outside the world, this
    // callback does at the destination. OnDestroy ignores the second call.
    runAction(engine::Sequence::create(engine::MoveTo::create(duration, destination),
                                       engine::CallFunc::create([this] { OnDestroy(); }), nullptr));
    m_vecMoveTarget = destination;
    UpdateDirection();
    HideTalkTips();
}

void Angle::EnterDropPresent() {
    DispatchCustomEvent(EVENT_ANGLE_DROP_PRESENT, &m_pInfo->m_nLevel);
    AnalyticsManager::GetInstance()->putEvent("angle", "die", std::to_string(m_pInfo->m_nLevel));
    stopAllActions();
    // Scaling from the current sign keeps the facing: an angel at -1 goes to -1.3 and then -0.5,
    // without flipping over.
    const float sx = getScaleX();
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, sx * 1.3f, 1.3f),
                                       engine::ScaleTo::create(0.2f, sx * 0.5f, 0.5f),
                                       engine::CallFunc::create([this] {
                                           OnDestroy();
                                           UIManager::GetInstance()->ShowWndByType(WND_ANGEL_PRIZE);
                                       }),
                                       nullptr));
    HideTalkTips();
}

void Angle::EnterChange() {
    // A replacement made by UpgradeAngle has just begun its fly-in, which has to stop so that it
    // changes on the old angel's spot.
    stopAllActions();
    setScaleX(1);
    engine::Action* tagged = nullptr;
    engine::FiniteTimeAction* tree = BuildTree("AngleChange", &tagged);
    // A null tree would end the argument list before the callback, and the angel would never get
    // to wander.
    if (!tree) tree = engine::DelayTime::create(0);
    runAction(engine::Sequence::create(tree, engine::CallFunc::create([this] { SetState(ANGLE_WANDER); }),
                                       nullptr));
    HideTalkTips();
}

bool Angle::IsMoving() const {
    return getNumberOfRunningActionsByTag(kMoveTag) > 0;
}

void Angle::update(float dt) {
    if (m_bDestroyed) return;
    // The cooldown runs in every state, while linger and angry time run only in wandering and
    // staying.
    if (m_fHurtCD > 0) m_fHurtCD -= dt;
    switch (m_nState) {
        case ANGLE_FLY_IN:
            UpdateDirection();
            if (IsMoving()) return;
            // The fly-in ended in the area on its own side, so the first wander crosses to the
            // other: index 0 becomes 1.
            m_nRangeIndex = 1 - m_nRangeIndex;
            SetState(ANGLE_WANDER);
            DispatchCustomEvent(EVENT_ANGLE_APPEAR, &m_pInfo->m_nLevel);
            return;
        case ANGLE_WANDER:
            return UpdateWander(dt);
        case ANGLE_STAY:
            return UpdateStay(dt);
        case ANGLE_FLY_AWAY:
            UpdateDirection();
            if (IsInWorld()) return;
            AnalyticsManager::GetInstance()->putEvent("angle", "flyaway", std::to_string(m_pInfo->m_nLevel));
            OnDestroy();
            return;
        default:
            return;  // the running action or animation moves the angel on
    }
}

void Angle::UpdateWander(float dt) {
    m_fAngryTime -= dt;
    m_fLingerTime -= dt;
    // The linger time is tested first, so it ends a move under way as well as an angry flight.
    if (m_fLingerTime < 0) {
        m_fLingerTime = 0;
        SetState(ANGLE_FLY_AWAY);
    } else if (IsMoving()) {
        UpdateDirection();
    } else if (m_fAngryTime <= 0) {
        SetState(ANGLE_STAY);
    } else {
        m_nRangeIndex = 1 - m_nRangeIndex;  // an angry angel does not stop
        SetState(ANGLE_WANDER);
    }
}

void Angle::UpdateStay(float dt) {
    m_fAngryTime -= dt;
    m_fStayTime -= dt;
    m_fLingerTime -= dt;
    // Leaves before the stay time and the scroll check are looked at, so neither can start another
    // wander.
    if (m_fLingerTime <= 0) return SetState(ANGLE_FLY_AWAY);
    UpdateDirection();
    if (m_fStayTime <= 0) {
        m_nRangeIndex = 1 - m_nRangeIndex;
        return SetState(ANGLE_WANDER);
    }
    // Example: a target at screen x 400 with offset -100 is layer x 500. Once the offset is -103
    // it is 503, and the squared distance of 9 starts a new wander. The range index stays, so the
    // area does too.
    m_fCheckTime -= dt;
    if (m_fCheckTime > 0) return;
    m_fCheckTime = kCheckInterval;
    // The world has scrolled by 3 points or more: move again, toward the same area.
    if ((m_vecTargetScreenPos - WorldOffset()).distanceSquared(getPosition()) >= 9) SetState(ANGLE_WANDER);
}

void Angle::OnAniMovementEvent(engine::Armature*, engine::MovementEventType type, const std::string& name) {
    const bool ended =
        type == engine::MovementEventType::COMPLETE || type == engine::MovementEventType::LOOP_COMPLETE;
    // Flying reports loop ends too, hence the name test. The state test keeps a late attack event
    // from pulling the angel out of its prize sequence.
    if (m_nState == ANGLE_DROP_PRESENT || !ended || name != "attack") return;
    SetState(m_fLingerTime < 0 ? ANGLE_FLY_AWAY : ANGLE_WANDER);
    // The attack animation has replaced the flying one, so flying must be started again.
    if (m_pArmature) m_pArmature->getAnimation()->play("fly", -1, kFlyLoops);
}

bool Angle::OnTouchBegin(engine::Touch* touch) {
    if (m_bDestroyed || UIManager::GetInstance()->IsWndVisible(WND_FUNC)) return false;
    // A touch that begins outside clears an earlier one, so a reused id cannot land a hit.
    m_nTouchID = IsContainPoint(touch->getLocation()) ? touch->getID() : -1;
    return true;
}

void Angle::OnTouchEnd(engine::Touch* touch) {
    // The cooldown is tested at release, not at the press: a finger that went down during the
    // cooldown can still hit if it lifts afterwards.
    const bool hit = touch->getID() == m_nTouchID && IsContainPoint(touch->getLocation()) && CanAttack();
    m_nTouchID = -1;
    if (hit) OnHurt(1);
}

void Angle::OnHurt(int damage) {
    if (m_bDestroyed) return;
    // The first hit shows that the player knows what to do, so the finger hint goes.
    removeChildByTag(kFingerTag);
    // Keeps a further hit from dropping the present twice. With 3 points and damage 1, two hits
    // hurt and the third drops it.
    if (m_nHP <= 0) return;
    m_nHP -= damage;
    SetState(m_nHP < 1 ? ANGLE_DROP_PRESENT : ANGLE_HURT);
}

void Angle::ShowTalkTips() {
    if (!m_pTalkTips || m_pTalkTips->isVisible() || m_fAngryTime > 0) return;
    // The draw has 101 outcomes: 0 to 60 show the bubble, 61 to 100 leave it hidden.
    if (engine::random_int(0, 100) >= kTalkChance) return;
    m_pTalkTips->setVisible(true);
    // This also resets the x scale to 1; EnterStay calls UpdateDirection afterwards, which
    // restores the facing.
    m_pTalkTips->setScale(1.0f, 0.2f);
    m_pTalkTips->stopAllActions();
    if (engine::Action* act = ParticleManager::GetInstance()->GeneralAction("AngleTipsAct", nullptr))
        m_pTalkTips->runAction(act);
    if (!m_pTalkText) return;
    const std::string key = "FirstAngleTips" + std::to_string(engine::random_int(1, 5));
    m_pTalkText->setString(DataCenter::GetInstance()->GetStringResInfo(key));
    LocalizeManager::GetInstance()->UpdateAllFont(m_pTalkText);
}

void Angle::HideTalkTips() {
    if (m_pTalkTips) m_pTalkTips->setVisible(false);
}

void Angle::OnDestroy() {
    if (m_bDestroyed) return;
    // Must come before the runAction below, or it would stop the removal as well.
    stopAllActions();
    m_bDestroyed = true;
    AngleManager::GetInstance()->OnAngleDestroy();
    // Removal waits for the action system because OnDestroy is called from the angel's own update
    // and action callbacks, which still use the object after it returns.
    runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::RemoveSelf::create(), nullptr));
}
