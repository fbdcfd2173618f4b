/*
 * Takes the game from launch to the first tap. init shows the logo and schedules one delayed step,
 * which runs the table of set-up steps; if they all succeed, the windows are preloaded, m_bLoaded
 * is set and the logo window gets a message. Until m_bLoaded is set, OnTouchBegan declines every
 * touch. The step is scheduled once, so after a failure the scene stays on the logo.
 */
#include "app/logo_scene.h"

#include <functional>

#include <tinyxml2.h>

#include "app/story_scene.h"
#include "boss/boss_manager.h"
#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/base/log.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/scheduler/scheduler.h"
#include "engine/storage/user_default.h"
#include "online/ad_manager.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "online/energy_manager.h"
#include "online/iap_manager.h"
#include "online/net_manager.h"
#include "online/offline_prize_manager.h"
#include "online/social_manager.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"
#include "world/angle_manager.h"
#include "world/item_manager.h"

using namespace engine;

namespace {

struct StartUpStep {
    const char* name;
    std::function<bool()> setUp;
};

// The managers in the order they depend on each other.
const std::vector<StartUpStep>& StartUpSteps() {
    // Built on the first call and kept from then on. Each lambda fetches its manager when the step
    // runs, so a later run of the chain works on the instances of that moment.
    static const std::vector<StartUpStep> kSteps = {
        {"LocalizeManager", [] { return LocalizeManager::GetInstance()->Create(); }},
        {"DataCenter", [] { return DataCenter::GetInstance()->Create(); }},
        {"SaveDataCenter", [] { return SaveDataCenter::GetInstance()->Create(); }},
        {"SoundManager", [] { return SoundManager::GetInstance()->Create(); }},
        {"ParticleManager",
         [] { return ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"); }},
        {"NetManager", [] { return NetManager::GetInstance()->Create(); }},
        {"ClientManager", [] { return ClientManager::GetInstance()->Create(); }},
        {"AnalyticsManager", [] { return AnalyticsManager::GetInstance()->Create(); }},
        {"SocialManager", [] { return SocialManager::GetInstance()->Create(); }},
        {"ADManager", [] { return ADManager::GetInstance()->Create(); }},
        {"AngleManager", [] { return AngleManager::GetInstance()->Create(); }},
        {"BossManager", [] { return BossManager::GetInstance()->Create(); }},
        {"ItemManager", [] { return ItemManager::GetInstance()->Create(); }},
        {"EnergyManager", [] { return EnergyManager::GetInstance()->Init(); }},
        {"OfflinePrizeManager", [] { return OfflinePrizeManager::GetInstance()->Create(); }},
        {"UIManager", [] { return UIManager::GetInstance()->Create(); }},
        {"IAPManager", [] { return IAPManager::GetInstance()->Create(); }},
    };
    return kSteps;
}

const float kLoadDelay = 0.2f;

}  // namespace

LogoScene* LogoScene::create() {
    return engine::create<LogoScene>();
}

bool LogoScene::init() {
    if (!Scene::init()) return false;
    m_pCanvas = Node::create();
    addChild(m_pCanvas);
    // The window manager is used here before its own Create step, which comes second to last in
    // the chain, so setting a canvas and showing WND_LOGO must not depend on that step.
    UIManager::GetInstance()->SetCanvas(m_pCanvas);
    UIManager::GetInstance()->ShowWndByType(WND_LOGO);

    ReadLoadingRes();

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return OnTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // The whole chain runs inside one scheduler callback and no frame is drawn meanwhile; the
    // delay gives the logo time to appear first.
    scheduleOnce(memberTimer(&LogoScene::OnLoadStep), kLoadDelay);
    return true;
}

// The lists of what could be preloaded; nothing reads them afterwards, and a missing file is no error.
void LogoScene::ReadLoadingRes() {
    std::string text = GetEncFileData("Config/LoadingRes.xml");
    tinyxml2::XMLDocument doc;
    // Empty or malformed text leaves the three lists empty, and init goes on regardless.
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return;
    for (auto* item = doc.RootElement()->FirstChildElement(); item; item = item->NextSiblingElement()) {
        std::string name = item->Name();
        const char* res = item->Attribute("res");
        // The element's name picks the list. A picture or armature without a res attribute still
        // adds an empty string, while a sound is added only with a non-empty id, so readers of the
        // first two lists may meet blanks.
        if (name == "res") {
            m_vecPictures.push_back(res ? res : "");
        } else if (name == "sound") {
            const char* id = item->Attribute("id");
            if (id && *id) m_vecSounds.push_back(id);
        } else if (name == "dragonbone") {
            m_vecArmatures.push_back(res ? res : "");
        }
    }
}

void LogoScene::OnLoadStep(float) {
    if (RunStartUpChain()) OnChainSucceeded();
}

// Nothing is rolled back on failure: if NetManager, the sixth step, returns false, the five
// managers before it stay set up and those from ClientManager on are not touched.
bool LogoScene::RunStartUpChain() {
    for (const StartUpStep& step : StartUpSteps()) {
        if (!step.setUp()) {
            engine::log("%s fail", step.name);
            return false;
        }
    }
    return true;
}

void LogoScene::OnChainSucceeded() {
    UIManager* ui = UIManager::GetInstance();
    // WND_NONE is the end mark of the window types, so the last one preloaded is WND_NONE - 1.
    for (int type = 0; type < WND_NONE; ++type) ui->PreloadWnd(type);
    // Tests the same key as OnTouchBegan, so the comics are loaded ahead just when the tap would
    // lead to the story.
    if (!UserDefault::getInstance()->getBoolForKey(StoryScene::kStoryKey, false)) StoryScene::PreloadComics();
    // Set before the message that brings up the hint, so a tap is accepted once the player is
    // invited to make one.
    m_bLoaded = true;
    ui->OnMsgByType(WND_LOGO, "", 0, 0);
    SoundManager::GetInstance()->PlayBackMusic("bg", true);
}

bool LogoScene::OnTouchBegan(Touch*, Event*) {
    if (!m_bLoaded) return false;
    // A set story key leads straight to the player's own world; otherwise the tap is reported as
    // StartClick and the story scene takes over.
    if (UserDefault::getInstance()->getBoolForKey(StoryScene::kStoryKey, false)) {
        ClientManager::GetInstance()->GoToMyGame();
        return true;
    }
    NetManager::GetInstance()->sendEvent(NET_EVENT_STEP, "StartClick", "1");
    Director::getInstance()->replaceScene(StoryScene::create());
    return true;
}
