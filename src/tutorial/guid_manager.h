#pragma once

#include <cstdint>
#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/layer.h"

namespace engine {
class Event;
class EventCustom;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class FiniteTimeAction;
class Touch;
}  // namespace engine

class Coin;
class GameScene;
class GuidMask;
struct sGuidStepInfo;
struct sGuidPointerInfo;

// Tutorial steps kept in the player record; every value from GUID_STEP_OVER up means the tutorial is over.
enum eGuidStep {
    GUID_STEP_NOT_STARTED = 0,
    GUID_STEP_TOUCH_SCREEN_AND_COLLECT = 100,
    GUID_STEP_COLLECT_MORE_ANIMAL = 200,
    GUID_STEP_COIN_REACH_60 = 300,
    GUID_STEP_BUILD_FIRST_TOWER = 400,
    GUID_STEP_TOUCH_TOWER_AND_HIT = 500,
    GUID_STEP_COIN_REACH_80 = 600,
    GUID_STEP_UPGRADE_TOWER = 700,
    GUID_STEP_COIN_REACH_100 = 800,
    GUID_STEP_COLLECT_BAO_YA = 900,
    GUID_STEP_BUY_MORE_BASE = 1000,
    GUID_STEP_NEED_COMPANY = 1100,
    GUID_STEP_COIN_REACH_250 = 1200,
    GUID_STEP_UPGRADE_TECH = 1300,
    GUID_STEP_COLLECT_BAO_YA2 = 1400,
    GUID_STEP_VISIT_FRIEND1 = 1500,
    GUID_STEP_UPGRADE_TECH2 = 1600,
    GUID_STEP_UPGRADE_TECH3 = 1700,
    GUID_STEP_COLLECT_BAO_ZHU = 1800,
    GUID_STEP_VISIT_FRIEND2 = 1900,
    GUID_STEP_UPGRADE_LAN_GUA_TOWER = 2000,
    GUID_STEP_COLLECT_BAO_ZHU2 = 2100,
    GUID_STEP_OVER = 2200,
};

// The first-play tutorial: the battle scene's top layer while the tutorial is not over, in the own world and
// in a visited one. It keeps the step in the player record, starts each step shortly after the last, shows
// the step's tip panel with its sliding description box, points at buttons with dropped animals, fingers,
// talk bubbles and the mask's hole, and checks every frame whether the step is done. It never takes a touch:
// it only watches the game's counters and windows and draws over them.
class GuidManager : public engine::Layer {
public:
    static constexpr const char* kTipsLayout = "UI/GuidTips.csb";
    static constexpr const char* kFirstGameKey = "firstGame";
    enum eMark { MARK_TAP = 1, MARK_TOUCH = 2, MARK_SWIPE = 10, MARK_WAVE = 20 };
    static const int kPointerSlots = 3;
    // Tag of a talk bubble on an animal of the field or on a pointer.
    static const int kBubbleTag = 7020;

    // The tutorial layer of a new battle scene; null once the tutorial is over.
    static GuidManager* create();
    // The live layer; null without one.
    static GuidManager* GetInstance() { return s_Instance; }
    static int GetGuidStep();
    // Stores the step and uploads the record; leaving step 1000 raises the money to tower 201's cost.
    static void SetGuidStep(int step);
    static bool IsGuidOver() { return GetGuidStep() >= GUID_STEP_OVER; }
    static bool GetGuidFlag(int n);
    static void SetGuidFlag(int n);

    ~GuidManager() override;
    bool init() override;
    void onExit() override;
    void update(float dt) override;

    // The stored step's start: panel, description box and the step's own set-up, then the frames run.
    virtual void updateOnce(float dt);
    // The base grid's hole over its locked-base bubble, and its end.
    virtual void StartMaskPoint(engine::Vec2 pos, float size);
    virtual void EndMaskPoint();
    // A steal in a visited world has finished: it ends steps 1500 and 1900.
    virtual void StealGoldOver();

    // The step is over: the description box slides out, the panels hide, pointers, fingers, bubbles and the
    // hole go.
    void EndGuid();
    void ShowGuidTips(const std::string& name);
    // A battle scene shows the player's own world.
    bool IsGaming() const;
    // The reward burst of animals of the level at a point of the battle field.
    void ExplodeManyAnimalsAtPos(engine::Vec2 pos, int count, int level);
    void RemoveAllGuidAnimal();
    void ShowControlTowerHand();
    void HideControlTowerHand();
    // The tap finger while idle below the coin cap, the swipe finger at the cap.
    void UpdateSwipeClickFinger(float dt);
    // The running step's talk bubble on an animal of the field.
    void GenerateDroppingCoinTalkBubble(Coin* coin);
    // Drops a pointer animal onto a point of the current panel into slot m_nPointerSlot; then runs after it.
    void DropAnAnimalOnUI(engine::Vec2 target, engine::FiniteTimeAction* then, bool shortDrop);
    // A bubble of the animal waiting above the top edge.
    void GenerateATopAnimalTalkBubble();
    void OnHandleLocalizeEvent(engine::EventCustom* event);
    bool OnTouchBegin(engine::Touch* touch, engine::Event* event);
    void OnGuidEvent(engine::EventCustom* event);

    GuidMask* GetMask() const { return m_pMask; }
    engine::Node* GetTipsRoot() const { return m_pTipsRoot; }
    engine::Node* GetCurTips() const { return m_pCurTips; }
    int GetSubState() const { return m_nSubState; }
    // The id of the animal the step follows (0: none yet).
    int32_t GetFollowedCoinID() const { return m_nTalkCoinID; }
    engine::Node* GetPointer(int slot) const;

private:
    using StepLogic = void (GuidManager::*)(float dt);
    struct sStepLogic {
        int step;
        StepLogic start;
        StepLogic frame;
    };
    static const sStepLogic kStepLogic[];
    static const sStepLogic* FindStepLogic(int step);

    // The step's guard: the own world, or any battle scene for the steps that go on in a visited world.
    bool GuardHolds(const sGuidStepInfo& info) const;
    // The step is done: EndGuid, store the next step and schedule its start.
    void CompleteStep(const sGuidStepInfo& info);
    void ScheduleStart(float delay);
    const sGuidStepInfo* RunningStep() const;

    // Description box.
    std::string DescriptionText() const;
    void SetDescText(const std::string& text);
    void ShowProgress();
    void SlideInDescription(engine::FiniteTimeAction* then);
    void RunTaggedMove(engine::Node* node, const std::string& id, engine::Vec2 target,
                       engine::FiniteTimeAction* then);

    // Marks on the current panel.
    engine::Node* Mark(int mark) const;
    void RemoveMark(int mark);
    void ShowMark(int mark, bool visible);
    engine::Node* AddEffect(const std::string& id, engine::Vec2 pos, int mark);
    engine::Vec2 PanelPlace(const std::string& name, engine::Vec2 offset) const;
    void AddTapFinger(int waveMark, int touchMark);
    void AddSwipeFinger();
    void HideTemplates(std::initializer_list<const char*> names);

    // Talk bubbles.
    engine::Node* AddTalkBubble(engine::Node* carrier, const std::string& key, const std::string& templ,
                                engine::Vec2 offset, bool onPointer);
    std::string FieldTalkKey() const;
    void RemoveFieldBubbles();
    void TalkOnLandedAnimal(float dt);

    // Animals to follow.
    void StartFollowing(Coin* coin);
    // True once the followed animal has left the field.
    bool FollowAnimal(float dt);

    // Pointers.
    engine::Vec2 PointerDropTarget(const sGuidPointerInfo& row, engine::Node* button) const;
    void DropPointer(const sGuidPointerInfo& row);
    void TryDropPointer(const sGuidPointerInfo& row, float dt);
    void OnPointerArrived(const sGuidPointerInfo& row);
    void RemovePointer(int slot);
    void UpdateFuncBtnPointer(float dt);

    // Holes.
    void SwipeSpotlight();
    void CloseWindowSpotlight();
    void HoleOn(int target, float size, engine::Vec2 pos, bool move);
    void EndMask();

    // Step starts and frames.
    void StartTouchAndCollect(float dt);
    void StartCollectMore(float dt);
    void StartMoneyStep(float dt);
    void StartTowerStep(float dt);
    void StartHitStep(float dt);
    void StartNeedCompany(float dt);
    void StartTalkHidden(float dt);
    void StartVisitStep(float dt);
    void StartBackHintStep(float dt);
    void UpdateTouchAndCollect(float dt);
    void UpdateCollectMore(float dt);
    void UpdateFollowSubStates(float dt, bool ownFingers);
    void UpdateSwipeFingerWhileFollowing();
    void UpdateMoneyStep(float dt);
    void UpdateBuildFirstTower(float dt);
    void UpdateHitStep(float dt);
    void UpdateUpgradeTower(float dt);
    void UpdateLevelAnimalStep(float dt);
    void UpdateBuyMoreBase(float dt);
    void UpdateNeedCompany(float dt);
    void UpdateNeedCompanyBuild(float dt);
    void UpdateNeedCompanySell(float dt);
    void UpdateUpgradeTech(float dt);
    void UpdateVisitStep(float dt);
    void UpdateBackHintStep(float dt);
    void UpdateTechStep(float dt);
    void FinishFinalStep();

    static GuidManager* s_Instance;

    GuidMask* m_pMask = nullptr;
    engine::Node* m_pTipsRoot = nullptr;
    engine::Node* m_pCurTips = nullptr;
    int32_t m_nSubState = 0;
    int32_t m_nClickBase = 0;
    int32_t m_nClickLeft = 0;
    int32_t m_nCollectBase = 0;
    int32_t m_nCollectLeft = 0;
    int64_t m_llMoneyBase = 0;
    int32_t m_nHitBase = 0;
    int32_t m_nHitLeft = 0;
    float m_fIdleTime = 0;
    float m_fTalkTime = 0;
    int32_t m_nTalkCoinID = 0;
    engine::Vec2 m_vTalkCoinPos;
    engine::Node* m_arrPointer[kPointerSlots] = {};
    bool m_bBubbleMsgSent = false;
    float m_fDropTime = 0.2f;
    int32_t m_nPointerSlot = 0;
    bool m_bTechItemPointer = false;
    bool m_bTechTabPointer = false;
    int32_t m_nDroppedBase = 0;
    int32_t m_nListDirection = 0;
    float m_fSwipeShowTime = 0;
    float m_fCapTime = 0;
    bool m_bLockingBubbleSent = false;
    float m_fBackHintDelay = 0;
    engine::EventListenerCustom* m_pLanguageListener = nullptr;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
    bool m_bSelectBaseSent = false;
};
