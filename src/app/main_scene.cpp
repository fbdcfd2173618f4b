/*
 * Sets up a scene whose layout serves as the window canvas, with a key listener, the tutorial node
 * and looping background music.
 */
#include "app/main_scene.h"

#include "common/sound_manager.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/ui/layout.h"
#include "tutorial/guid_manager.h"
#include "ui/ui_manager.h"

using namespace engine;

MainScene* MainScene::create() {
    return engine::create<MainScene>();
}

bool MainScene::init() {
    if (!Scene::init()) return false;
    ui::Layout* canvas = ui::Layout::create();
    // The canvas is required, so init fails before the window manager is given a null one.
    if (!canvas) return false;
    addChild(canvas);
    UIManager::GetInstance()->SetCanvas(canvas);
    auto* keys = EventListenerKeyboard::create();
    // Key releases are received but have no effect.
    keys->onKeyReleased = [](EventKeyboard::KeyCode, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // The tutorial node is optional: without it the scene still starts.
    if (GuidManager* guide = GuidManager::create()) addChild(guide);
    SoundManager::GetInstance()->PlayBackMusic("bg", true);
    return true;
}
