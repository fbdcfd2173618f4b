/*
 * Leads a new player through the tutorial, one stored step at a time. A step number selects a row
 * of step data and a pair of functions: updateOnce opens the step's panel and runs its start
 * function, then update runs its frame function until the goal is met. CompleteStep cleans up,
 * stores the next number and may schedule the next start. Steps share one panel pointer, a set of
 * tagged marks, the pointer slots, the mask and several timers and baselines. Goals are read from
 * the game's own counters and records, so a step advances by what the player did, not by which
 * hint was followed.
 */
#include "tutorial/guid_manager.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "app/game_scene.h"
#include "common/custom_events.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "data/scene_config.h"
#include "effects/particle_base.h"
#include "effects/particle_callback_action.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/platform/random_helper.h"
#include "engine/storage/user_default.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "online/energy_manager.h"
#include "panels/build_part.h"
#include "panels/build_tower_part.h"
#include "panels/func_wnd.h"
#include "panels/panel_tools.h"
#include "panels/prize_tips_info.h"
#include "tutorial/guid_mask.h"
#include "tutorial/guid_pointer_info.h"
#include "tutorial/guid_step_info.h"
#include "tutorial/guid_windows.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"
#include "world/base.h"
#include "world/coin.h"
#include "world/coin_box.h"
#include "world/tower_base.h"

using namespace engine;

// Set in init and cleared by onExit or the destructor, in both places only while it still points
// to the same layer.
GuidManager* GuidManager::s_Instance = nullptr;

namespace {

constexpr const char* kStartKey = "GuidStepStart";
constexpr const char* kDoneKey = "TouchScreenAndCollectAnimalDone";
// The tag of the MoveTo inside a named action, by which RunTaggedMove finds it and gives it a new
// target.
constexpr int kMoveTag = 123;
// The tag of the hook inside the bubble's show action that starts the hovering.
constexpr int kBubbleShownTag = 11;
constexpr float kDescStartX = 700;
constexpr float kDescCentreX = 240;
constexpr float kDescFromTop = 110;
constexpr float kPointerDropY = 930;
constexpr float kDropInterval = 0.2f;
constexpr float kTalkInterval = 5.0f;
constexpr float kIdleTapFinger = 3.0f;
constexpr float kIdleTopBubble = 4.5f;
constexpr float kSwipeShowTime = 1.0f;
constexpr float kCapSwipeTime = 4.0f;
constexpr float kBackHintDelay = 5.0f;
constexpr float kSwipeHoleSize = 90;
constexpr int kTowerWithCompany = 201;
constexpr int kFinalTickets = 100;
constexpr const char* kFinalPrizeIcon = "PointPrize1";

// The reward burst when a followed animal is caught.
struct sBurst {
    int step;
    int count;
    int level;
};
// One row per step that follows an animal. Catching the one of step 200, for example, throws out
// 30 animals of level 1.
constexpr sBurst kBursts[] = {{100, 15, 1},  {200, 30, 1},  {900, 35, 2},
                              {1400, 30, 2}, {1800, 20, 3}, {2100, 30, 3}};

// The level of the animal that steps 900, 1400, 1800 and 2100 follow, and its talk.
struct sLevelAnimal {
    int step;
    int level;
    const char* talk;
    bool fingers;
};
constexpr sLevelAnimal kLevelAnimals[] = {
    {900, 2, "CollectBaoYaAniamlTalk", true},
    {1400, 2, "CollectBaoYa2AniamlTalk", true},
    {1800, 3, "CollectBaoZhuAniamlTalk", false},
    {2100, 3, "CollectBaoZhuAniamlTalk2", false},
};

// Null for other steps. FieldTalkKey relies on that to stay silent, while UpdateLevelAnimalStep
// uses the result unchecked, so each step that it serves needs a row in the table.
const sLevelAnimal* FindLevelAnimal(int step) {
    for (const sLevelAnimal& row : kLevelAnimals)
        if (row.step == step) return &row;
    return nullptr;
}

// FieldTalkKey picks an index from 0 to 1, so the range there has to change with the length of
// this list.
const char* const kLandedTalks[] = {"IWorth1Coin", "CollectMe"};
// Picked by index 0 to 2 in GenerateATopAnimalTalkBubble; the range and the list must stay in
// step.
const char* const kTopTalks[] = {"YouClickIJump", "HeyIAmWaiting", "NoClickNoJump"};

SaveDataCenter* Save() {
    return SaveDataCenter::GetInstance();
}

float VisibleHeight() {
    return Director::getInstance()->getVisibleSize().height;
}

// The back button's place in a visited world.
Vec2 BackButtonPlace() {
    return Vec2(437, VisibleHeight() - 50);
}

// A placed tower of the record whose tower row matches.
template <class Match>
bool AnyPlacedTower(Match match) {
    for (const auto& [base, saved] : Save()->GetAllTowerInfo()) {
        const sTowerInfo* tower = DataCenter::GetInstance()->GetTowerInfo(saved.m_nTowerID);
        if (tower && match(*tower)) return true;
    }
    return false;
}

// For n = 3 the key is "guidFlag3". The buffer of 32 characters holds the prefix and any int.
std::string GuidFlagKey(int n) {
    char key[32];
    std::snprintf(key, sizeof key, "guidFlag%d", n);
    return key;
}

void SendToFuncWnd(const char* message) {
    UIManager::GetInstance()->OnMsgByType(WND_FUNC, message, 0, 0);
}

}  // namespace

// ---- storage and creation

GuidManager* GuidManager::create() {
    return engine::create<GuidManager>();
}

// A missing record reads as step 0.
int GuidManager::GetGuidStep() {
    const sGlobalData* record = Save()->GetGlobalData(true, true);
    return record ? record->m_nGuidStep : 0;
}

// Storing the same step again does nothing, so repeated calls cost no save. A real change is
// written to the record and then passed on through the client manager.
void GuidManager::SetGuidStep(int step) {
    sGlobalData* record = Save()->GetGlobalData(false, true);
    if (!record || record->m_nGuidStep == step) return;
    if (record->m_nGuidStep == GUID_STEP_BUY_MORE_BASE) {
        // The player needs tower 201 next: leaving step 1000 never leaves them short of it.
        const sTowerInfo* tower = DataCenter::GetInstance()->GetTowerInfo(kTowerWithCompany);
        // The money is only ever raised here: with a cost of 80, a player holding 50 leaves with
        // 80 and one holding 120 keeps 120. It must happen before the step number is overwritten,
        // because the old number is what selects this case.
        if (tower && record->m_llMoney < tower->cost) record->m_llMoney = tower->cost;
    }
    record->m_nGuidStep = static_cast<int16_t>(step);
    Save()->SaveGlobalData(record, true);
    ClientManager::GetInstance()->SaveData();
}

// These flags live in the local settings and not in the player's record. An unset flag reads as
// false, and nothing here sets one back.
bool GuidManager::GetGuidFlag(int n) {
    return UserDefault::getInstance()->getBoolForKey(GuidFlagKey(n), false);
}

void GuidManager::SetGuidFlag(int n) {
    UserDefault::getInstance()->setBoolForKey(GuidFlagKey(n), true);
}

GuidManager::~GuidManager() {
    // The custom language listener isn't bound to a node, so it has to be taken off by hand or it
    // would call into a deleted layer.
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (m_pLanguageListener) dispatcher->removeEventListener(m_pLanguageListener);
    if (m_pTouchListener) dispatcher->removeEventListener(m_pTouchListener);
    if (s_Instance == this) s_Instance = nullptr;
}

// Returns false when there is nothing left to teach, before the mask, the tips or the listeners
// exist. The instance pointer is already set by then, and the destructor takes it back.
bool GuidManager::init() {
    if (!Layer::init()) return false;
    s_Instance = this;
    UserDefault* settings = UserDefault::getInstance();
    // The settings key makes this event a one-time one: it is written before the event goes out
    // and later starts skip the block, even if the tutorial is over.
    if (settings->getIntegerForKey(kFirstGameKey, 0) == 0) {
        settings->setIntegerForKey(kFirstGameKey, 1);
        AnalyticsManager::GetInstance()->putEvent("enterGame", "temp", "temp");
    }
    if (IsGuidOver()) return false;
    int step = GetGuidStep();
    if (step < GUID_STEP_TOUCH_SCREEN_AND_COLLECT) {
        // Only a fresh record starts the tutorial; any other small value counts as finished.
        SetGuidStep(step == GUID_STEP_NOT_STARTED ? GUID_STEP_TOUCH_SCREEN_AND_COLLECT : GUID_STEP_OVER);
        if (step != GUID_STEP_NOT_STARTED) return false;
    }
    m_pMask = GuidMask::create();
    if (m_pMask) addChild(m_pMask);
    m_pTipsRoot = ui::LayoutLoader::load(kTipsLayout);
    if (m_pTipsRoot) {
        m_pTipsRoot->setContentSize(Director::getInstance()->getVisibleSize());
        ui::LayoutLoader::doLayout(m_pTipsRoot);
        // Drawn at depth 1, above the mask, so the panels stay readable while the rest is
        // darkened.
        addChild(m_pTipsRoot, 1);
    }
    // The layout's panels are all hidden here; updateOnce shows the one that the step needs.
    ShowGuidTips("");
    LocalizeManager::GetInstance()->UpdateAllFont(m_pTipsRoot);

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    m_pTouchListener = EventListenerTouchOneByOne::create();
    // Touches aren't swallowed and OnTouchBegin returns false, so the layer never claims one and
    // the game below receives taps and swipes as usual.
    m_pTouchListener->setSwallowTouches(false);
    m_pTouchListener->onTouchBegan = [this](Touch* touch, Event* event) {
        return OnTouchBegin(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);
    m_pLanguageListener = dispatcher->addCustomEventListener(
        EVENT_LANGUAGE_CHANGE, [this](EventCustom* event) { OnHandleLocalizeEvent(event); });
    // Even a delay of 0 goes through the scheduler, so the first step starts after init has
    // returned and not inside it.
    ScheduleStart(0);
    return true;
}

void GuidManager::onExit() {
    ShowGuidTips("");
    // A layer of a scene that is being replaced leaves the live one of the next scene alone.
    if (s_Instance == this) s_Instance = nullptr;
    // ShowGuidTips with an empty name hides the panels but keeps the pointer, so it is dropped
    // here before the layer leaves the scene.
    m_pCurTips = nullptr;
    Layer::onExit();
}

bool GuidManager::IsGaming() const {
    return GameScene::GetInstance() && ClientManager::GetInstance()->IsSelfGameRunning();
}

bool GuidManager::GuardHolds(const sGuidStepInfo& info) const {
    // Steps marked anyScene also run while the player visits another world; the others stand still
    // until the player's own game runs again.
    return info.anyScene ? GameScene::GetInstance() != nullptr : IsGaming();
}

const sGuidStepInfo* GuidManager::RunningStep() const {
    return FindGuidStep(GetGuidStep());
}

void GuidManager::ScheduleStart(float delay) {
    scheduleOnce([this](float dt) { updateOnce(dt); }, delay, kStartKey);
}

// ---- the step cycle

const GuidManager::sStepLogic GuidManager::kStepLogic[] = {
    {100, &GuidManager::StartTouchAndCollect, &GuidManager::UpdateTouchAndCollect},
    {200, &GuidManager::StartCollectMore, &GuidManager::UpdateCollectMore},
    {300, &GuidManager::StartMoneyStep, &GuidManager::UpdateMoneyStep},
    {400, &GuidManager::StartTowerStep, &GuidManager::UpdateBuildFirstTower},
    {500, &GuidManager::StartHitStep, &GuidManager::UpdateHitStep},
    {600, &GuidManager::StartMoneyStep, &GuidManager::UpdateMoneyStep},
    {700, &GuidManager::StartTalkHidden, &GuidManager::UpdateUpgradeTower},
    {800, &GuidManager::StartMoneyStep, &GuidManager::UpdateMoneyStep},
    {900, nullptr, &GuidManager::UpdateLevelAnimalStep},
    {1000, &GuidManager::StartTowerStep, &GuidManager::UpdateBuyMoreBase},
    {1100, &GuidManager::StartNeedCompany, &GuidManager::UpdateNeedCompany},
    {1200, &GuidManager::StartMoneyStep, &GuidManager::UpdateMoneyStep},
    {1300, &GuidManager::StartTalkHidden, &GuidManager::UpdateUpgradeTech},
    {1400, nullptr, &GuidManager::UpdateLevelAnimalStep},
    {1500, &GuidManager::StartVisitStep, &GuidManager::UpdateVisitStep},
    {1600, &GuidManager::StartBackHintStep, &GuidManager::UpdateBackHintStep},
    {1700, &GuidManager::StartTalkHidden, &GuidManager::UpdateTechStep},
    {1800, nullptr, &GuidManager::UpdateLevelAnimalStep},
    {1900, &GuidManager::StartVisitStep, &GuidManager::UpdateVisitStep},
    {2000, &GuidManager::StartBackHintStep, &GuidManager::UpdateBackHintStep},
    {2100, nullptr, &GuidManager::UpdateLevelAnimalStep},
};

// A step without a row gives null, and both updateOnce and update then do nothing. A new step
// therefore needs a row here as well as in the step data.
const GuidManager::sStepLogic* GuidManager::FindStepLogic(int step) {
    for (const sStepLogic& row : kStepLogic)
        if (row.step == step) return &row;
    return nullptr;
}

void GuidManager::updateOnce(float dt) {
    const sGuidStepInfo* info = RunningStep();
    const sStepLogic* logic = info ? FindStepLogic(info->step) : nullptr;
    if (!logic || !GuardHolds(*info)) return;
    // The sub-state is reset and the panel shown before the start function runs, because that
    // function fills the description through both. The frame function is scheduled last, when the
    // baselines it compares with have been set.
    m_nSubState = 0;
    ShowGuidTips(info->panel);
    if (logic->start) {
        (this->*logic->start)(dt);
    } else {
        SlideInDescription(nullptr);
    }
    scheduleUpdate();
}

void GuidManager::update(float dt) {
    // The step is looked up again on each frame, and a failed guard merely skips the frame. The
    // step's progress is kept and goes on when the guard holds again.
    const sGuidStepInfo* info = RunningStep();
    const sStepLogic* logic = info ? FindStepLogic(info->step) : nullptr;
    if (!logic || !GuardHolds(*info)) return;
    (this->*logic->frame)(dt);
}

// The order matters: EndGuid stops the frame updates and clears the old panel while it is still
// the current one, then the next number is stored, and only then is its start scheduled. A
// negative delay stores the next step without starting it from here.
void GuidManager::CompleteStep(const sGuidStepInfo& info) {
    EndGuid();
    SetGuidStep(info.next);
    if (info.delay >= 0) ScheduleStart(info.delay);
}

void GuidManager::EndGuid() {
    unscheduleUpdate();
    Node* clone = nullptr;
    if (Node* desc = m_pCurTips ? m_pCurTips->getChildByName("DescBg") : nullptr) {
        // The panel is about to be hidden, so a copy of its description box is put on the tips
        // root to play the way out. It starts at the same spot on screen, converted into the
        // root's space.
        clone = ui::Widget::cloneLayoutChild(desc);
        if (clone && m_pTipsRoot) {
            clone->setPosition(m_pTipsRoot->convertToNodeSpace(GuidWindows::WorldPos(desc)));
            m_pTipsRoot->addChild(clone);
            panel_tools::RunNamedAction(clone, "DescBgOutAction");
        }
    }
    for (int mark : {MARK_TAP, MARK_TOUCH, MARK_SWIPE, MARK_WAVE}) RemoveMark(mark);
    RemoveFieldBubbles();
    ShowGuidTips("");
    // The copy is a child of the tips root too, so the call that hides the panels has hidden it as
    // well and it must be shown again.
    if (clone) clone->setVisible(true);
    RemoveAllGuidAnimal();
    if (m_pMask) m_pMask->EndPoint();
}

void GuidManager::ShowGuidTips(const std::string& name) {
    if (!m_pTipsRoot) return;
    for (Node* child : m_pTipsRoot->getChildren()) child->setVisible(false);
    // An empty name leaves the current panel pointer as it was, so marks can still be found on the
    // hidden panel. An unknown name sets it to null, and the helpers then do nothing.
    if (name.empty()) return;
    m_pCurTips = m_pTipsRoot->getChildByName(name);
    if (m_pCurTips) m_pCurTips->setVisible(true);
}

void GuidManager::StartMaskPoint(Vec2 pos, float size) {
    if (m_pMask) m_pMask->StartPoint(pos, size);
}

void GuidManager::EndMaskPoint() {
    if (m_pMask) m_pMask->EndPoint();
}

// Ends a visit step from outside. UpdateVisitStep only moves the hole and never completes its
// step, so without this call the tutorial would stay there. In other steps the call has no effect.
void GuidManager::StealGoldOver() {
    int step = GetGuidStep();
    if (step != GUID_STEP_VISIT_FRIEND1 && step != GUID_STEP_VISIT_FRIEND2) return;
    CompleteStep(*FindGuidStep(step));
}

// ---- description box

std::string GuidManager::DescriptionText() const {
    const sGuidStepInfo* info = RunningStep();
    if (!info) return "";
    bool counted =
        info->step == GUID_STEP_TOUCH_SCREEN_AND_COLLECT || info->step == GUID_STEP_COLLECT_MORE_ANIMAL;
    // Once the count is reached, both counted steps show the same "done" text while the chosen
    // animal is followed, instead of a number left.
    if (counted && m_nSubState > 0) return panel_tools::Localized(kDoneKey);
    switch (info->number) {
        case sGuidStepInfo::COLLECT_LEFT:
            return panel_tools::LocalizedFormat(info->key, {LocalizedArg::Int(m_nCollectLeft)});
        case sGuidStepInfo::HIT_LEFT:
            return panel_tools::LocalizedFormat(info->key, {LocalizedArg::Int(m_nHitLeft)});
        case sGuidStepInfo::MONEY:
            return panel_tools::LocalizedFormat(info->key,
                                                {LocalizedArg::Int(static_cast<int>(info->moneyTarget))});
        case sGuidStepInfo::NONE:
            break;
    }
    return panel_tools::Localized(info->key);
}

void GuidManager::SetDescText(const std::string& text) {
    Node* desc = m_pCurTips ? m_pCurTips->getChildByName("DescBg") : nullptr;
    auto* label = desc ? WndBase::FindWidget<ui::Text>(desc, "DescText") : nullptr;
    if (!label) return;
    label->setString(text);
    // The font is refreshed after the text is set, because it is chosen for the language in use.
    LocalizeManager::GetInstance()->UpdateWidgetsFont(label);
}

void GuidManager::ShowProgress() {
    SetDescText(DescriptionText());
    // The action draws the eye to a changed number, so callers use this only when the text has
    // something new to say and not on each frame.
    if (Node* desc = m_pCurTips ? m_pCurTips->getChildByName("DescBg") : nullptr)
        panel_tools::RunNamedAction(desc, "GuidTestUpdateAction");
}

void GuidManager::SlideInDescription(FiniteTimeAction* then) {
    Node* desc = m_pCurTips ? m_pCurTips->getChildByName("DescBg") : nullptr;
    if (!desc) return;
    Node* parent = desc->getParent();
    // The height is taken from the visible screen and converted into the parent's space. On a
    // screen 800 high the box slides in at 690, from x 700 to x 240.
    float y = parent->convertToNodeSpaceAR(Vec2(0, VisibleHeight() - kDescFromTop)).y;
    desc->stopAllActions();
    desc->setPosition(Vec2(kDescStartX, y));
    SetDescText(DescriptionText());
    RunTaggedMove(desc, "DescBgInAction", Vec2(kDescCentreX, y), then);
}

// Plays a named action with a destination known only at run time. The MoveTo inside it keeps its
// own duration and gets the new target; without such a move the action plays as loaded. If the
// action itself is missing or has no end, the node stays where it is and the follow-up never runs.
void GuidManager::RunTaggedMove(Node* node, const std::string& id, Vec2 target, FiniteTimeAction* then) {
    std::map<int, Action*> tags;
    auto* action = dynamic_cast<FiniteTimeAction*>(ParticleManager::GetInstance()->GeneralAction(id, &tags));
    if (!action) return;
    auto found = tags.find(kMoveTag);
    if (auto* move = found == tags.end() ? nullptr : dynamic_cast<MoveTo*>(found->second))
        move->initWithDuration(move->getDuration(), target);
    node->runAction(then ? Sequence::create(action, then) : static_cast<Action*>(action));
}

// ---- marks on the current panel

Node* GuidManager::Mark(int mark) const {
    // Marks are ordinary children of the current panel, told apart by tag. Changing the panel
    // therefore puts the old panel's marks out of reach, which is why EndGuid removes them before
    // it hides the panel.
    return m_pCurTips ? m_pCurTips->getChildByTag(mark) : nullptr;
}

// Loops because several children may carry the same tag and one removal would leave the rest.
void GuidManager::RemoveMark(int mark) {
    while (Node* node = Mark(mark)) node->removeFromParent();
}

void GuidManager::ShowMark(int mark, bool visible) {
    if (Node* node = Mark(mark)) node->setVisible(visible);
}

Node* GuidManager::AddEffect(const std::string& id, Vec2 pos, int mark) {
    if (!m_pCurTips) return nullptr;
    Node* effect = ParticleManager::GetInstance()->CreateParticle(id);
    if (!effect) return nullptr;
    effect->setPosition(pos);
    // Depth 10 puts effects above the panel's own content.
    m_pCurTips->addChild(effect, 10, mark);
    return effect;
}

// Without the named node the offset alone is returned, as a position in the panel. The finger
// helpers check for the node first and so don't depend on this case.
Vec2 GuidManager::PanelPlace(const std::string& name, Vec2 offset) const {
    Node* place = m_pCurTips ? m_pCurTips->getChildByName(name) : nullptr;
    return place ? place->getPosition() + offset : offset;
}

// The wave and the finger are separate nodes with separate marks. Callers choose the tags, since
// the first step uses another pair than the later ones.
void GuidManager::AddTapFinger(int waveMark, int touchMark) {
    if (!m_pCurTips || !m_pCurTips->getChildByName("FingerPos")) return;
    AddEffect("FingerTouchWave", PanelPlace("FingerPos", Vec2(-22, 20)), waveMark);
    AddEffect("FingerTouch", PanelPlace("FingerPos", Vec2::ZERO), touchMark);
}

void GuidManager::AddSwipeFinger() {
    if (m_pCurTips && m_pCurTips->getChildByName("SwipePos"))
        AddEffect("FingerSwipe", PanelPlace("SwipePos", Vec2::ZERO), MARK_SWIPE);
}

// Templates are part of the layout and would show as bubbles of their own. AddTalkBubble makes its
// copies visible again, so hiding the template doesn't affect them.
void GuidManager::HideTemplates(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (Node* templ = m_pCurTips ? m_pCurTips->getChildByName(name) : nullptr) templ->setVisible(false);
}

// ---- talk bubbles

Node* GuidManager::AddTalkBubble(Node* carrier, const std::string& key, const std::string& templ, Vec2 offset,
                                 bool onPointer) {
    Node* model = m_pCurTips ? m_pCurTips->getChildByName(templ) : nullptr;
    Node* bubble = model && carrier ? ui::Widget::cloneLayoutChild(model) : nullptr;
    if (!bubble) return nullptr;
    // One bubble per animal: a new talk replaces the last.
    carrier->removeChildByTag(kBubbleTag);
    bubble->setVisible(true);
    panel_tools::SetText(WndBase::GetWidgetByName(bubble, "Text"), panel_tools::Localized(key));
    LocalizeManager::GetInstance()->UpdateAllFont(bubble);
    bubble->setPosition(offset);
    // Starts small so that the action can grow it to full size.
    bubble->setScale(0.1f);
    carrier->addChild(bubble, 1, kBubbleTag);
    // Bubbles on field animals play one action. Those on pointers play a show action whose tagged
    // hook starts an endless hover; if the hook isn't found, the bubble appears and doesn't hover.
    if (!onPointer) {
        panel_tools::RunNamedAction(bubble, "AnimalBubbleAction");
        return bubble;
    }
    std::map<int, Action*> tags;
    Action* show = ParticleManager::GetInstance()->GeneralAction("AnimalBubbleActionShow", &tags);
    if (!show) return bubble;
    auto found = tags.find(kBubbleShownTag);
    if (auto* hook = found == tags.end() ? nullptr : dynamic_cast<ParticleCallbackAction*>(found->second)) {
        hook->SetCallback([bubble](int tag) {
            if (tag == kBubbleShownTag) panel_tools::RunNamedAction(bubble, "AnimalBubbleActionHoverRepeat");
        });
    }
    bubble->runAction(show);
    return bubble;
}

// An empty result means that animals don't talk in this step. In the two counted steps the text
// changes from a random remark to an invitation once the sub-state is above 0.
std::string GuidManager::FieldTalkKey() const {
    int step = GetGuidStep();
    if (step == GUID_STEP_TOUCH_SCREEN_AND_COLLECT || step == GUID_STEP_COLLECT_MORE_ANIMAL) {
        if (m_nSubState > 0) return "ClickMeGiveYouSupprise";
        return kLandedTalks[random_int(0, 1)];
    }
    const sLevelAnimal* animal = FindLevelAnimal(step);
    return animal ? animal->talk : "";
}

void GuidManager::GenerateDroppingCoinTalkBubble(Coin* coin) {
    std::string key = FieldTalkKey();
    if (!key.empty()) AddTalkBubble(coin, key, "TalkBg2", Vec2::ZERO, false);
}

void GuidManager::RemoveFieldBubbles() {
    if (GameScene* scene = GameScene::GetInstance())
        for (const auto& [id, coin] : scene->GetAllCoin()) coin->removeChildByTag(kBubbleTag);
}

void GuidManager::TalkOnLandedAnimal(float dt) {
    m_fTalkTime -= dt;
    if (m_fTalkTime > 0) return;
    // The wait starts over even when no animal has landed, so the next try also comes five seconds
    // later and the list isn't built on each frame.
    m_fTalkTime = kTalkInterval;
    std::vector<int> landed;
    for (const auto& [id, coin] : GameScene::GetInstance()->GetAllCoin())
        if (coin->IsLand()) landed.push_back(id);
    if (landed.empty()) return;
    // Shuffling and taking the front gives a random landed animal, so the talk moves around the
    // field.
    std::shuffle(landed.begin(), landed.end(), RandomHelper::getEngine());
    GenerateDroppingCoinTalkBubble(GameScene::GetInstance()->GetCoinByID(landed.front()));
}

void GuidManager::GenerateATopAnimalTalkBubble() {
    Node* model = m_pCurTips ? m_pCurTips->getChildByName("TalkBg1") : nullptr;
    if (!model) return;
    model->setVisible(false);
    Node* bubble = ui::Widget::cloneLayoutChild(model);
    if (!bubble) return;
    // The bubble carries the same mark as the touch finger, so only one of the two is on the panel
    // at a time.
    RemoveMark(MARK_TOUCH);
    bubble->setVisible(true);
    panel_tools::SetText(WndBase::GetWidgetByName(bubble, "Text"),
                         panel_tools::Localized(kTopTalks[random_int(0, 2)]));
    LocalizeManager::GetInstance()->UpdateAllFont(bubble);
    Size size = bubble->getContentSize();
    float width = Director::getInstance()->getVisibleSize().width;
    // Keeps the whole bubble on screen: with a width of 200 on a screen of 480, x lies between 100
    // and 380. A bubble as wide as the screen or wider is centred, since the range would be empty.
    float x = size.width / 2 < width - size.width / 2 ? random_real(size.width / 2, width - size.width / 2)
                                                      : width / 2;
    // Starts just above the visible top edge, out of sight until its action moves it.
    bubble->setPosition(Vec2(x, VisibleHeight() + size.height / 2));
    m_pCurTips->addChild(bubble, 10, MARK_TOUCH);
    panel_tools::RunNamedAction(bubble, "TopBubbleAction");
    m_fIdleTime = 0;
}

// ---- animals to follow and bursts

void GuidManager::StartFollowing(Coin* coin) {
    // The id is kept and not the pointer, because the animal can be removed at any time. The
    // position is kept for the same reason: it is where the burst appears once the animal is gone.
    m_nTalkCoinID = coin->GetID();
    m_vTalkCoinPos = coin->getPosition();
    // Raised by one rather than set, since the counted steps come from sub-state 1 and the
    // level-animal steps from 0.
    ++m_nSubState;
    GenerateDroppingCoinTalkBubble(coin);
    m_fTalkTime = kTalkInterval;
}

// An id that is no longer found means that the animal was caught; the burst appears at its last
// known position and the result is true. Callers must complete the step at once, because another
// call would burst again.
bool GuidManager::FollowAnimal(float dt) {
    Coin* coin = GameScene::GetInstance()->GetCoinByID(m_nTalkCoinID);
    if (!coin) {
        int step = GetGuidStep();
        for (const sBurst& burst : kBursts)
            if (burst.step == step) ExplodeManyAnimalsAtPos(m_vTalkCoinPos, burst.count, burst.level);
        return true;
    }
    m_vTalkCoinPos = coin->getPosition();
    m_fTalkTime -= dt;
    if (m_fTalkTime <= 0) {
        GenerateDroppingCoinTalkBubble(coin);
        m_fTalkTime = kTalkInterval;
    }
    return false;
}

void GuidManager::ExplodeManyAnimalsAtPos(Vec2 pos, int count, int level) {
    GameScene* scene = GameScene::GetInstance();
    CoinBox* box = scene ? scene->GetCoinBox() : nullptr;
    if (box) box->GenerateCoinAtPos(pos + Vec2(0, 20), count, Vec2(500, 600), Vec2(-70, 70), level);
}

// ---- pointers

Node* GuidManager::GetPointer(int slot) const {
    return slot >= 0 && slot < kPointerSlots ? m_arrPointer[slot] : nullptr;
}

// The caller sets m_nPointerSlot first, as DropPointer does; the new animal is stored there so
// that it can be removed later. A slot outside the range leaves it to the panel alone.
void GuidManager::DropAnAnimalOnUI(Vec2 target, FiniteTimeAction* then, bool shortDrop) {
    Node* animal = AddEffect("coin9", Vec2(target.x, kPointerDropY), -1);
    if (!animal) return;
    RunTaggedMove(animal, shortDrop ? "DropAnimalShortOnBtn" : "DropAnimalOnBtn", target, then);
    if (m_nPointerSlot >= 0 && m_nPointerSlot < kPointerSlots) m_arrPointer[m_nPointerSlot] = animal;
}

// AT adds the drop point to the button's position, BELOW and NODE take x from the button and a
// fixed y, and TOP measures y down from the top of the screen. With a height of 800 and a drop
// point of (240, 100), TOP gives y 700. The button must exist for the first three.
Vec2 GuidManager::PointerDropTarget(const sGuidPointerInfo& row, Node* button) const {
    switch (row.drop) {
        case sGuidPointerInfo::AT:
            return m_pCurTips->convertToNodeSpaceAR(GuidWindows::WorldPos(button) + row.dropPoint);
        case sGuidPointerInfo::BELOW:
            return m_pCurTips->convertToNodeSpaceAR(Vec2(GuidWindows::WorldPos(button).x, row.dropPoint.y));
        case sGuidPointerInfo::NODE:
            return m_pCurTips->convertToNodeSpace(Vec2(GuidWindows::WorldPos(button).x, row.dropPoint.y));
        case sGuidPointerInfo::TOP:
            break;
    }
    return m_pCurTips->convertToNodeSpaceAR(Vec2(row.dropPoint.x, VisibleHeight() - row.dropPoint.y));
}

void GuidManager::DropPointer(const sGuidPointerInfo& row) {
    // A filled slot is left alone, so frame functions may call this again and again and still get
    // one animal. A button that isn't there yet also ends the call without a trace, and a later
    // frame tries again.
    if (!m_pCurTips || m_arrPointer[row.slot]) return;
    Node* button = row.button ? GuidWindows::Widget(row.wndType, row.button) : nullptr;
    if (row.button && !button) return;
    m_nPointerSlot = row.slot;
    // The callback keeps the row's address and runs after the drop, so the row must outlive the
    // animation.
    const sGuidPointerInfo* arrived = &row;
    DropAnAnimalOnUI(PointerDropTarget(row, button),
                     CallFunc::create([this, arrived] { OnPointerArrived(*arrived); }), true);
}

void GuidManager::TryDropPointer(const sGuidPointerInfo& row, float dt) {
    if (m_arrPointer[row.slot]) return;
    if (row.button && !GuidWindows::Widget(row.wndType, row.button)) return;
    // The timer runs only while the button exists and the slot is empty. After a drop, the next
    // pointer has to wait at least 0.2 s.
    m_fDropTime -= dt;
    if (m_fDropTime > 0) return;
    DropPointer(row);
    m_fDropTime = kDropInterval;
}

void GuidManager::OnPointerArrived(const sGuidPointerInfo& row) {
    Node* pointer = m_arrPointer[row.slot];
    // The slot may have been emptied while the animal was still falling.
    if (!pointer) return;
    // Direction 0 in a row fits any state of the list. Another value speaks only if the list still
    // has to be turned that way when the animal lands.
    if (row.listDirection == 0 || row.listDirection == m_nListDirection)
        AddTalkBubble(pointer, row.talkKey, "TalkBg" + std::to_string(row.talkTemplate), row.talkOffset,
                      true);
    // Rows without a button give a fixed hole, measured from the top of the screen; a button's own
    // position replaces it.
    Vec2 hole(row.fixedHole.x, VisibleHeight() - row.fixedHole.y);
    if (row.button) {
        Node* button = GuidWindows::Widget(row.wndType, row.button);
        if (!button) return;
        hole = row.drop == sGuidPointerInfo::NODE ? button->convertToWorldSpace(Vec2::ZERO)
                                                  : GuidWindows::WorldPos(button);
    }
    if (!m_pMask) return;
    m_pMask->StartPoint(hole, row.holeSize);
    if (row.maskTarget) m_pMask->m_nCurTarget = row.maskTarget;
}

void GuidManager::RemovePointer(int slot) {
    if (!m_arrPointer[slot]) return;
    m_arrPointer[slot]->removeFromParent();
    m_arrPointer[slot] = nullptr;
    // The hole closes together with the pointer, but only if there was one. Calling this on each
    // frame for an empty slot thus leaves a hole opened by other code untouched.
    EndMask();
}

// Leaves the mask as it is, so callers that also want the hole gone close it themselves.
void GuidManager::RemoveAllGuidAnimal() {
    for (Node*& pointer : m_arrPointer) {
        if (pointer) pointer->removeFromParent();
        pointer = nullptr;
    }
}

// The slot-0 pointer on the HUD's function button while the HUD is shown.
void GuidManager::UpdateFuncBtnPointer(float dt) {
    if (GuidWindows::IsShown(WND_BATTLE)) {
        if (const sGuidPointerInfo* row = FindGuidPointer(GetGuidStep(), 0)) TryDropPointer(*row, dt);
    } else {
        RemovePointer(0);
    }
}

// ---- holes and fingers

void GuidManager::EndMask() {
    if (m_pMask) m_pMask->EndPoint();
}

// Ties the hole to the swipe finger: it opens when the finger is visible, follows its animation on
// each frame and closes when the finger is hidden or removed.
void GuidManager::SwipeSpotlight() {
    if (!m_pMask) return;
    Node* swipe = Mark(MARK_SWIPE);
    if (!swipe || !swipe->isVisible()) {
        if (m_pMask->IsShow()) m_pMask->EndPoint();
        return;
    }
    Vec2 point = GuidWindows::WorldPos(swipe) + Vec2(0, 16);
    if (!m_pMask->IsShow()) m_pMask->StartPoint(point, kSwipeHoleSize);
    m_pMask->MovePoint(point);
}

void GuidManager::CloseWindowSpotlight() {
    // Opens only when no hole is shown, so it doesn't replace a hole that is already guiding the
    // player elsewhere.
    if (m_pMask && !m_pMask->IsShow()) m_pMask->StartPoint(Vec2(435, VisibleHeight() - 55), 70);
}

// May be called on each frame. The hole is opened again only when it was closed or belonged to
// another target; otherwise it is moved if asked, so its opening doesn't restart all the time.
void GuidManager::HoleOn(int target, float size, Vec2 pos, bool move) {
    if (!m_pMask) return;
    if (!m_pMask->IsShow() || m_pMask->m_nCurTarget != target) {
        m_pMask->StartPoint(pos, size);
        m_pMask->m_nCurTarget = target;
    } else if (move) {
        m_pMask->MovePoint(pos);
    }
}

void GuidManager::UpdateSwipeClickFinger(float dt) {
    GameScene* scene = GameScene::GetInstance();
    CoinBox* box = scene->GetCoinBox();
    // A grown drop count shows that the player is active, so the tap hint goes away and its idle
    // time starts over.
    if (box && box->GetCoinDroppedNum() > m_nDroppedBase) {
        m_nDroppedBase = static_cast<int32_t>(box->GetCoinDroppedNum());
        m_fIdleTime = 0;
        RemoveMark(MARK_TAP);
        RemoveMark(MARK_TOUCH);
    }
    if (scene->GetCurCoinNum() < scene->GetMaxCoinNum()) {
        if (Mark(MARK_SWIPE)) {
            m_fSwipeShowTime += dt;
            // Below the cap the swipe finger stays for one more second and then goes, so it
            // doesn't vanish with the first animal collected.
            if (m_fSwipeShowTime >= kSwipeShowTime) RemoveMark(MARK_SWIPE);
            m_fCapTime = 0;
        }
        m_fIdleTime += dt;
        // The tap hint waits for three idle seconds. MARK_TOUCH stands for the pair here, so a
        // second one isn't added while it is present.
        if (m_fIdleTime >= kIdleTapFinger && !Mark(MARK_TOUCH)) AddTapFinger(MARK_TAP, MARK_TOUCH);
    } else {
        if (!Mark(MARK_SWIPE)) {
            // A full field calls for collecting and not for more taps: after four seconds counted
            // at the cap the swipe finger appears, and the tap hint is removed at once.
            m_fCapTime += dt;
            if (m_fCapTime >= kCapSwipeTime) AddSwipeFinger();
        }
        RemoveMark(MARK_TAP);
        RemoveMark(MARK_TOUCH);
        m_fSwipeShowTime = 0;
        m_fIdleTime = 0;
    }
    // The hints point at the field, so they go while the HUD is hidden, and the zeroed timers make
    // them wait their full time again afterwards.
    if (!GuidWindows::IsShown(WND_BATTLE)) {
        for (int mark : {MARK_TAP, MARK_TOUCH, MARK_SWIPE}) RemoveMark(mark);
        m_fSwipeShowTime = m_fCapTime = m_fIdleTime = 0;
    }
}

void GuidManager::ShowControlTowerHand() {
    GameScene* scene = GameScene::GetInstance();
    // MARK_TAP doubles as the sign that the hand is already there, so repeated calls add one hand
    // only.
    if (!m_pCurTips || Mark(MARK_TAP) || !scene || scene->GetAllTower().empty()) return;
    Node* tower = scene->GetAllTower().begin()->second;
    AddEffect("FingerPressThenMove",
              m_pCurTips->convertToNodeSpaceAR(GuidWindows::WorldPos(tower)) + Vec2(20, 10), MARK_TAP);
}

void GuidManager::HideControlTowerHand() {
    RemoveMark(MARK_TAP);
}

// ---- events

void GuidManager::OnHandleLocalizeEvent(EventCustom*) {
    if (!m_pTipsRoot || !IsGaming() || GetGuidStep() == GUID_STEP_OVER) return;
    // Fonts first for the whole layout, then the description is built again, since its text was
    // made in the old language.
    LocalizeManager::GetInstance()->UpdateAllFont(m_pTipsRoot);
    if (m_pCurTips && m_pCurTips->getChildByName("DescBg")) SetDescText(DescriptionText());
}

bool GuidManager::OnTouchBegin(Touch*, Event*) {
    return false;
}

void GuidManager::OnGuidEvent(EventCustom*) {}

// ---- step starts

void GuidManager::StartTouchAndCollect(float) {
    GameScene* scene = GameScene::GetInstance();
    CoinBox* box = scene->GetCoinBox();
    // The game's counters are running totals, so the step keeps their values at its start and
    // measures the difference.
    m_nClickBase = box ? box->GetClickNum() : 0;
    m_nClickLeft = 5;
    m_nCollectBase = static_cast<int32_t>(scene->GetCollectedCoinNum());
    m_nCollectLeft = 10;
    // The finger waits until the box has slid in. It takes WAVE and TAP as its marks here because
    // TOUCH belongs to the bubble at the top of the screen in this step.
    SlideInDescription(CallFunc::create([this] { AddTapFinger(MARK_WAVE, MARK_TAP); }));
    GenerateATopAnimalTalkBubble();
}

void GuidManager::StartCollectMore(float) {
    m_nCollectBase = static_cast<int32_t>(GameScene::GetInstance()->GetCollectedCoinNum());
    m_nCollectLeft = 10;
    SlideInDescription(CallFunc::create([] {}));
}

void GuidManager::StartMoneyStep(float) {
    // The money at the start is the mark to beat; UpdateMoneyStep counts only an amount above it
    // as progress.
    m_llMoneyBase = Save()->GetMoney();
    SlideInDescription(nullptr);
}

void GuidManager::StartTowerStep(float) {
    SlideInDescription(nullptr);
    HideTemplates({"TalkBg2"});
}

void GuidManager::StartHitStep(float) {
    GameScene* scene = GameScene::GetInstance();
    m_nHitBase = static_cast<int32_t>(scene->GetHitCoinNum());
    m_nHitLeft = 3;
    m_fIdleTime = 0;
    // Animals dropped before the step began don't count as activity in UpdateSwipeClickFinger.
    m_nDroppedBase = scene->GetCoinBox() ? static_cast<int32_t>(scene->GetCoinBox()->GetCoinDroppedNum()) : 0;
    SlideInDescription(nullptr);
}

void GuidManager::StartNeedCompany(float) {
    SlideInDescription(nullptr);
    HideTemplates({"TalkBg2", "TalkBg3", "TalkBg1"});
}

void GuidManager::StartTalkHidden(float) {
    SlideInDescription(nullptr);
    HideTemplates({"TalkBg2"});
}

void GuidManager::StartVisitStep(float) {
    SlideInDescription(nullptr);
    // The player is asked to visit now, so neither the cooldown nor an empty energy bar may stand
    // in the way. Energy is filled only when there is less than one unit.
    GuidWindows::ClearRandVisitCooldown();
    EnergyManager* energy = EnergyManager::GetInstance();
    if (energy->GetCurEnergyUnitNum() < 1) energy->FillSomeEnergyNow(1);
}

void GuidManager::StartBackHintStep(float dt) {
    StartTalkHidden(dt);
    m_fBackHintDelay = kBackHintDelay;
}

// ---- step frames

void GuidManager::UpdateTouchAndCollect(float dt) {
    // Runs before the sub-state check, so the hole follows the swipe finger in both halves of the
    // step.
    SwipeSpotlight();
    if (m_nSubState > 0) {
        UpdateFollowSubStates(dt, false);
        return;
    }
    GameScene* scene = GameScene::GetInstance();
    bool tapsDone = false;
    if (CoinBox* box = scene->GetCoinBox()) {
        // Taps left of the five: with a base of 12 and 14 taps now, three are left. Each new tap
        // resets the idle time and removes the bubble at the top.
        int left = m_nClickBase + 5 - box->GetClickNum();
        if (left > 0 && left < m_nClickLeft) {
            m_nClickLeft = left;
            m_fIdleTime = 0;
            RemoveMark(MARK_TOUCH);
        } else if (left > 0) {
            m_fIdleTime += dt;
            // After 4.5 s without a tap a new bubble appears, and the call also resets the idle
            // time, so the next one waits just as long.
            if (m_fIdleTime >= kIdleTopBubble) GenerateATopAnimalTalkBubble();
        }
        tapsDone = left <= 0;
    }
    TalkOnLandedAnimal(dt);
    int left = m_nCollectBase + 10 - static_cast<int32_t>(scene->GetCollectedCoinNum());
    // Both goals must be met. Collecting ten animals isn't enough while taps are missing, and
    // without a coin box the taps never count as done.
    if (left <= 0 && tapsDone) {
        m_nSubState = 1;
        for (int mark : {MARK_TAP, MARK_TOUCH, MARK_WAVE}) RemoveMark(mark);
        ShowProgress();
        return;
    }
    // The number is redrawn only when it falls, so the text action plays once per change and not
    // on each frame.
    if (left > 0 && left < m_nCollectLeft) {
        m_nCollectLeft = left;
        ShowProgress();
    }
    bool hud = GuidWindows::IsShown(WND_BATTLE);
    // With the HUD hidden the marks are only made invisible, so they can return in the same state.
    // The swipe finger has priority over the tap finger, which is removed for good once the field
    // is full.
    if (!hud) {
        for (int mark : {MARK_TAP, MARK_WAVE, MARK_SWIPE}) ShowMark(mark, false);
    } else if (Mark(MARK_SWIPE)) {
        ShowMark(MARK_SWIPE, true);
    } else if (scene->GetCurCoinNum() < scene->GetMaxCoinNum()) {
        ShowMark(MARK_TAP, true);
        ShowMark(MARK_WAVE, true);
    } else {
        RemoveMark(MARK_TAP);
        RemoveMark(MARK_WAVE);
        AddSwipeFinger();
    }
}

void GuidManager::UpdateCollectMore(float dt) {
    SwipeSpotlight();
    if (m_nSubState > 0) {
        UpdateFollowSubStates(dt, true);
        return;
    }
    TalkOnLandedAnimal(dt);
    int left = m_nCollectBase + 10 - static_cast<int32_t>(GameScene::GetInstance()->GetCollectedCoinNum());
    // Reaching the count doesn't end the step: sub-state 1 first has an animal chosen and followed
    // by UpdateFollowSubStates.
    if (left <= 0) {
        m_nSubState = 1;
        RemoveMark(MARK_TOUCH);
        RemoveMark(MARK_SWIPE);
        ShowProgress();
        return;
    }
    if (left < m_nCollectLeft) {
        m_nCollectLeft = left;
        ShowProgress();
        m_fIdleTime = 0;
        RemoveMark(MARK_TOUCH);
    }
    UpdateSwipeClickFinger(dt);
}

// Steps 100 and 200 once counted: choose the animal (the first landed, else the first), then follow it.
void GuidManager::UpdateFollowSubStates(float dt, bool ownFingers) {
    if (ownFingers) {
        UpdateSwipeClickFinger(dt);
    } else {
        UpdateSwipeFingerWhileFollowing();
    }
    GameScene* scene = GameScene::GetInstance();
    if (m_nSubState == 1) {
        const auto& coins = scene->GetAllCoin();
        // With an empty field the choice is put off to a later frame, and the sub-state stays at
        // 1.
        if (coins.empty()) return;
        auto landed = std::find_if(coins.begin(), coins.end(),
                                   [](const auto& entry) { return entry.second->IsLand(); });
        StartFollowing(landed != coins.end() ? landed->second : coins.begin()->second);
        return;
    }
    if (FollowAnimal(dt)) CompleteStep(*RunningStep());
}

void GuidManager::UpdateSwipeFingerWhileFollowing() {
    if (!GuidWindows::IsShown(WND_BATTLE)) {
        ShowMark(MARK_SWIPE, false);
        return;
    }
    // While an animal is followed in step 100 the swipe finger is kept on screen and not tied to
    // idle time, because catching that animal is all that is left to do.
    if (!Mark(MARK_SWIPE)) AddSwipeFinger();
    ShowMark(MARK_SWIPE, true);
}

void GuidManager::UpdateMoneyStep(float dt) {
    const sGuidStepInfo& info = *RunningStep();
    // Only these two money steps let the hole follow the swipe finger; in the step towards 100 the
    // hole points at an open window's corner instead.
    if (info.step == GUID_STEP_COIN_REACH_60 || info.step == GUID_STEP_COIN_REACH_80) SwipeSpotlight();
    int64_t money = Save()->GetMoney();
    if (money >= info.moneyTarget) {
        CompleteStep(info);
        return;
    }
    // The base moves up with each gain and never down, so money spent and earned back isn't
    // greeted as progress until it passes the highest amount seen.
    if (money > m_llMoneyBase) {
        m_llMoneyBase = money;
        ShowProgress();
        m_fIdleTime = 0;
    }
    if (info.step == GUID_STEP_COIN_REACH_100) {
        if (!GuidWindows::IsShown(WND_FUNC) && !GuidWindows::IsShown(WND_SOCIAL)) {
            if (m_pMask && m_pMask->IsShow()) EndMask();
        } else {
            CloseWindowSpotlight();
        }
    }
    UpdateSwipeClickFinger(dt);
}

void GuidManager::UpdateBuildFirstTower(float dt) {
    // The tower on the field is the goal, however the player got there, so it is checked before
    // any hint is updated.
    if (!GameScene::GetInstance()->GetAllTower().empty()) {
        CompleteStep(*RunningStep());
        return;
    }
    UpdateFuncBtnPointer(dt);
    bool func = GuidWindows::IsShown(WND_FUNC);
    bool build = GuidWindows::IsFuncPartShown(FUNC_PART_BUILD);
    if (build && GuidWindows::IsBuildSubPartShown(BUILD_SUB_UNLOCK_BASE)) {
        // The second pointer belongs to the unlock panel: the player needs a free base before the
        // build list can appear.
        TryDropPointer(*FindGuidPointer(GUID_STEP_BUILD_FIRST_TOWER, 1), dt);
    } else {
        RemovePointer(1);
    }
    if (!func) {
        // The flag makes each message go out once per change of view. When the window closes the
        // bubble is told to hide, and the next opening of the list sends it again.
        if (m_bBubbleMsgSent) {
            SendToFuncWnd("HideBuildTowerTalkBubble");
            m_bBubbleMsgSent = false;
            EndMask();
        }
    } else if (build && GuidWindows::IsBuildSubPartShown(BUILD_SUB_BUILD_TOWER)) {
        if (!m_bBubbleMsgSent) {
            SendToFuncWnd("ShowBuildTowerTalkBubble");
            m_bBubbleMsgSent = true;
            StartMaskPoint(Vec2(240, 450), 120);
            // Target 1 marks this hole as the build list's own, so the last check of this
            // function, which closes holes of target 0, leaves it open.
            if (m_pMask) m_pMask->m_nCurTarget = 1;
        }
    } else if (m_bBubbleMsgSent) {
        m_bBubbleMsgSent = false;
        EndMask();
    }
    bool social = GuidWindows::IsShown(WND_SOCIAL);
    if (social) CloseWindowSpotlight();
    if (func && !build) {
        // The window is open on another tab, so the hole marks a fixed place near the bottom left
        // until the build tab is shown.
        if (m_pMask && !m_pMask->IsShow()) StartMaskPoint(Vec2(63, 33), 103);
        return;
    }
    if (!social && m_pMask && m_pMask->m_nCurTarget == 0 && m_pMask->IsShow()) EndMask();
}

void GuidManager::UpdateHitStep(float dt) {
    GameScene* scene = GameScene::GetInstance();
    // With a base of 7 hits and 9 now, one is left of the three.
    int left = m_nHitBase + 3 - static_cast<int32_t>(scene->GetHitCoinNum());
    if (left <= 0) {
        CompleteStep(*RunningStep());
        return;
    }
    if (left < m_nHitLeft) {
        m_nHitLeft = left;
        ShowProgress();
        RemoveMark(MARK_TAP);
    }
    UpdateSwipeClickFinger(dt);
    if (!GuidWindows::IsShown(WND_BATTLE)) RemoveMark(MARK_TAP);
    bool window = GuidWindows::IsShown(WND_FUNC) || GuidWindows::IsShown(WND_SOCIAL);
    // A window covering the field gets the hole in its corner, unless the prize card lies on top;
    // then the swipe finger decides again.
    if (window && !GuidWindows::IsShown(WND_PRIZE_TIPS)) {
        CloseWindowSpotlight();
        return;
    }
    SwipeSpotlight();
}

void GuidManager::UpdateUpgradeTower(float dt) {
    // A placed tower beyond the first level of its chain proves that an upgrade was made.
    if (AnyPlacedTower([](const sTowerInfo& tower) { return !tower.first; })) {
        SendToFuncWnd("HideUpgradeTowerTalkBubble");
        CompleteStep(*RunningStep());
        return;
    }
    UpdateFuncBtnPointer(dt);
    if (GuidWindows::IsFuncPartShown(FUNC_PART_BUILD) &&
        GuidWindows::IsBuildSubPartShown(BUILD_SUB_UPGRADE_TOWER)) {
        if (!m_bBubbleMsgSent) {
            SendToFuncWnd("ShowUpgradeTowerTalkBubble");
            m_bBubbleMsgSent = true;
            StartMaskPoint(Vec2(350, 440), 160);
        }
    } else if (GuidWindows::IsShown(WND_FUNC)) {
        // On another view of the window the flag is taken back without a hide message, so
        // returning to the upgrade panel sends the show message and opens the hole again.
        m_bBubbleMsgSent = false;
        EndMask();
    } else if (m_bBubbleMsgSent) {
        SendToFuncWnd("HideUpgradeTowerTalkBubble");
        m_bBubbleMsgSent = false;
        EndMask();
    }
}

void GuidManager::UpdateLevelAnimalStep(float dt) {
    const sGuidStepInfo& info = *RunningStep();
    // Used without a check: the step table routes only steps with a row in kLevelAnimals here.
    const sLevelAnimal& animal = *FindLevelAnimal(info.step);
    GameScene* scene = GameScene::GetInstance();
    if (m_nSubState == 0) {
        const auto& coins = scene->GetAllCoin();
        if (coins.empty()) return;
        if (animal.fingers) UpdateSwipeClickFinger(dt);
        for (const auto& [id, coin] : coins) {
            // Waits for an animal of the wanted level, level 2 in step 900 for example, and takes
            // the first one found. Until then the step stays in sub-state 0.
            if (coin->GetCoinCurLevel() != animal.level) continue;
            StartFollowing(coin);
            break;
        }
        return;
    }
    if (animal.fingers) UpdateSwipeClickFinger(dt);
    if (!FollowAnimal(dt)) return;
    if (info.step == GUID_STEP_COLLECT_BAO_ZHU2) {
        FinishFinalStep();
    } else {
        CompleteStep(info);
    }
}

// The last step's end: the tickets and their card, and the tutorial is over.
void GuidManager::FinishFinalStep() {
    // The frame updates are stopped first, so the prize can't be given twice. The step is set to
    // over at the end, and no further start is scheduled.
    EndGuid();
    Save()->AddTicket(kFinalTickets);
    UIManager* windows = UIManager::GetInstance();
    windows->ShowWndByType(WND_PRIZE_TIPS);
    sPrizeTipsInfo card;
    card.m_nPrizeType = PRIZE_POINT;
    card.m_strIcon = kFinalPrizeIcon;
    card.m_llNum = kFinalTickets;
    // The card must be on screen before it is told its content, and the local struct is passed by
    // address for the length of the call.
    windows->OnMsgByType(WND_PRIZE_TIPS, "", &card);
    SetGuidStep(GUID_STEP_OVER);
}

void GuidManager::UpdateBuyMoreBase(float dt) {
    // The starting base counts too, so two unlocked bases mean that one was bought.
    if (Save()->GetBaseUnlockNum() >= 2) {
        CompleteStep(*RunningStep());
        return;
    }
    UpdateFuncBtnPointer(dt);
    if (!GuidWindows::IsShown(WND_FUNC)) {
        // The hide message goes out once, when the window closes with the bubble still on.
        if (m_bLockingBubbleSent) {
            m_bLockingBubbleSent = false;
            SendToFuncWnd("HideLockingCellBubble");
        }
        RemovePointer(1);
        return;
    }
    bool build = GuidWindows::IsFuncPartShown(FUNC_PART_BUILD);
    if (!build || !GuidWindows::IsBuildSubPartShown(BUILD_SUB_UNLOCK_BASE)) {
        RemovePointer(1);
        SendToFuncWnd("ShowLockingCellBubble");
        m_bLockingBubbleSent = true;
    } else {
        TryDropPointer(*FindGuidPointer(GUID_STEP_BUY_MORE_BASE, 1), dt);
        SendToFuncWnd("HideLockingCellBubble");
        m_bLockingBubbleSent = false;
    }
    // On a tab other than the build tab the bubble just asked for is withdrawn in the same frame,
    // so it remains only on the build tab while an unlocked base is selected there.
    if (!build && m_bLockingBubbleSent) SendToFuncWnd("HideLockingCellBubble");
}

void GuidManager::UpdateNeedCompany(float dt) {
    GameScene* scene = GameScene::GetInstance();
    for (const auto& [id, thing] : scene->GetAllTower()) {
        auto* tower = dynamic_cast<TowerBase*>(thing);
        if (tower && tower->GetInfo() && tower->GetInfo()->type == TOWER_STALK) {
            // The restriction on the build list is lifted before the step ends; otherwise no later
            // frame of this step would do it.
            SendToFuncWnd("EndCanOnlyBuildLanHua");
            CompleteStep(*RunningStep());
            return;
        }
    }
    // The free unlocked bases choose the way: with exactly one the player is led to build, with
    // none to sell first, and with two or more, or with no tower at all, the guide steps back.
    int freeBases = 0;
    for (const auto& [id, base] : scene->GetAllBase())
        if (base->IsUnLock() && !base->GetTower()) ++freeBases;
    if (scene->GetAllTower().empty() || freeBases >= 2) {
        RemovePointer(0);
        RemovePointer(2);
        UpdateSwipeClickFinger(dt);
        RemovePointer(1);
        m_nListDirection = 0;
        SendToFuncWnd("EndCanOnlyBuildLanHua");
    } else if (freeBases == 1) {
        RemovePointer(0);
        RemovePointer(2);
        UpdateSwipeClickFinger(dt);
        UpdateNeedCompanyBuild(dt);
    } else {
        UpdateNeedCompanySell(dt);
    }
}

// One free base: build tower 201 there, guided along the build list.
void GuidManager::UpdateNeedCompanyBuild(float) {
    if (!GuidWindows::IsFuncPartShown(FUNC_PART_BUILD) ||
        !GuidWindows::IsBuildSubPartShown(BUILD_SUB_BUILD_TOWER)) {
        // The pointer tells that guiding was under way, so leaving the list lifts the restriction
        // once and not on each frame.
        if (m_arrPointer[1]) {
            SendToFuncWnd("EndCanOnlyBuildLanHua");
            RemovePointer(1);
        }
        return;
    }
    SendToFuncWnd("StartCanOnlyBuildLanHua");
    BuildTowerPart* list = GuidWindows::TowerList();
    if (!list) return;
    // While the list is still gliding to an item its index isn't final, so -1 is used and no arrow
    // is chosen yet.
    int wanted = list->IsCenteringItem() ? -1 : list->GetItemByTowerID(kTowerWithCompany);
    int current = list->GetCurItemIndex();
    // A list without tower 201, or one still centring, gets no pointer.
    int direction = wanted < 0 ? 0 : wanted == current ? 1 : current < wanted ? 2 : 3;
    // With the wanted item at 3 and the current one at 1 the direction is 2 and the right button
    // is pointed at; from 4 it is 3 and the left one. A change of direction removes the old
    // pointer first, since DropPointer ignores a filled slot.
    if (direction != m_nListDirection) RemovePointer(1);
    m_nListDirection = direction;
    if (direction < 2) {
        RemovePointer(1);
        return;
    }
    const sGuidPointerInfo* row =
        FindGuidPointer(GUID_STEP_NEED_COMPANY, 1, direction == 2 ? "RightBtn" : "LeftBtn");
    if (row) DropPointer(*row);
}

// No free base: sell a tower to make room.
void GuidManager::UpdateNeedCompanySell(float dt) {
    for (int mark : {MARK_TAP, MARK_TOUCH, MARK_SWIPE}) RemoveMark(mark);
    if (!GuidWindows::IsShown(WND_BATTLE)) {
        RemovePointer(0);
        m_bSelectBaseSent = false;
    } else {
        UpdateFuncBtnPointer(dt);
        // Sent once per visit to the HUD, so the function window opens on a base that can be sold;
        // hiding the HUD arms it again.
        if (!m_bSelectBaseSent) {
            SendToFuncWnd("SelectBaseWithPlant");
            m_bSelectBaseSent = true;
        }
    }
    // The pointer on the panel gives way while the confirm window is open, so it doesn't cover the
    // question.
    if (GuidWindows::IsFuncPartShown(FUNC_PART_BUILD) &&
        GuidWindows::IsBuildSubPartShown(BUILD_SUB_UPGRADE_TOWER) && !GuidWindows::IsShown(WND_CONFIRM)) {
        DropPointer(*FindGuidPointer(GUID_STEP_NEED_COMPANY, 2));
    } else {
        RemovePointer(2);
    }
    RemovePointer(1);
    SendToFuncWnd("EndCanOnlyBuildLanHua");
}

void GuidManager::UpdateUpgradeTech(float dt) {
    if (Save()->GetTechUpgradedNum(TECH_BOX) >= 1) {
        CompleteStep(*RunningStep());
        return;
    }
    if (!GuidWindows::IsShown(WND_BATTLE)) {
        RemovePointer(0);
    } else {
        // Back on the HUD, the pointers dropped inside the window are stale. They are removed
        // once, and the cleared flags let them drop again at the next opening.
        if (m_bTechItemPointer || m_bTechTabPointer) {
            RemoveAllGuidAnimal();
            m_bTechItemPointer = m_bTechTabPointer = false;
            EndMask();
        }
        m_nPointerSlot = 0;
        TryDropPointer(*FindGuidPointer(GUID_STEP_UPGRADE_TECH, 0), dt);
    }
    if (!GuidWindows::IsShown(WND_FUNC)) return;
    // The tab button until the technology tab shows, then the fixed point of the list.
    bool tab = GuidWindows::IsFuncPartShown(FUNC_PART_TECH);
    // The two references name the flag of the view now shown and that of the other one. A switch
    // of tab finds current false, which clears the old pointer and hole; afterwards exactly one
    // flag is set, so the clearing isn't repeated on each frame.
    bool& current = tab ? m_bTechItemPointer : m_bTechTabPointer;
    bool& other = tab ? m_bTechTabPointer : m_bTechItemPointer;
    m_nPointerSlot = tab ? 1 : 2;
    if (!current) {
        RemoveAllGuidAnimal();
        EndMask();
    }
    TryDropPointer(*FindGuidPointer(GUID_STEP_UPGRADE_TECH, m_nPointerSlot), dt);
    current = true;
    other = false;
}

void GuidManager::UpdateVisitStep(float) {
    // In another world the hole leads first to the way to steal and then to the theft itself. It
    // closes while the theft runs, and StealGoldOver ends the step.
    if (!ClientManager::GetInstance()->IsSelfGameRunning()) {
        if (!GuidWindows::IsShown(WND_FRIEND_BATTLE)) return;
        if (!GuidWindows::IsStealPartShown()) {
            if (Node* node = GuidWindows::VisitGuideNode()) HoleOn(1, 110, GuidWindows::WorldPos(node), true);
        } else if (GuidWindows::IsStealing()) {
            EndMask();
        } else if (Node* node = GuidWindows::StealGuideNode()) {
            HoleOn(2, 220, GuidWindows::WorldPos(node), true);
        }
        return;
    }
    // At home the path goes from the HUD's social button to the friends tab and on to a fixed
    // place in its list. Each stage has its own target number, so HoleOn opens a new hole at each
    // change.
    if (GuidWindows::IsShown(WND_BATTLE)) {
        if (Node* button = GuidWindows::Widget(WND_BATTLE, "SocialBtn"))
            HoleOn(1, 85, GuidWindows::WorldPos(button), true);
    } else if (GuidWindows::IsShown(WND_SOCIAL)) {
        if (!GuidWindows::IsFriendsTabShown()) {
            if (Node* node = GuidWindows::SocialGuideNode())
                HoleOn(2, 110, GuidWindows::WorldPos(node), true);
        } else {
            HoleOn(3, 116, Vec2(95, VisibleHeight() - 480), false);
        }
    } else {
        EndMask();
    }
}

void GuidManager::UpdateBackHintStep(float dt) {
    const sGuidStepInfo& info = *RunningStep();
    // One function serves two steps: one waits for a technology upgrade, the other for a placed
    // tower of type 2 beyond its first level. Both are goals at home, so in the visited world the
    // hint points to the way back.
    bool done = info.step == GUID_STEP_UPGRADE_TECH2
                    ? Save()->GetTechUpgradedNum(TECH_CLICK_POWER) >= 1
                    : AnyPlacedTower([](const sTowerInfo& tower) { return tower.type == 2 && !tower.first; });
    if (done) {
        CompleteStep(info);
        return;
    }
    if (ClientManager::GetInstance()->IsSelfGameRunning() || !GuidWindows::IsShown(WND_FRIEND_BATTLE)) return;
    if (!GuidWindows::IsStealPartShown()) {
        // The delay runs only while the steal part is hidden, so the player can look around for
        // five seconds before being shown the way back.
        m_fBackHintDelay -= dt;
        if (m_fBackHintDelay > 0) {
            EndMask();
        } else {
            HoleOn(2, 70, BackButtonPlace(), false);
        }
    } else if (GuidWindows::IsShown(WND_PRIZE_TIPS)) {
        EndMask();
    } else {
        HoleOn(1, 70, BackButtonPlace(), false);
    }
    // HoleOn is called above without moving, so this line keeps an open hole on the button's
    // present place.
    if (m_pMask && (m_pMask->m_nCurTarget == 1 || m_pMask->m_nCurTarget == 2))
        m_pMask->MovePoint(BackButtonPlace());
}

void GuidManager::UpdateTechStep(float) {
    // This step has no pointer or finger; the description alone explains it, and the first upgrade
    // of that technology ends it.
    if (Save()->GetTechUpgradedNum(TECH_MAX_SCENE_COIN) >= 1) CompleteStep(*RunningStep());
}
