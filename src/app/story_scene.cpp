/*
 * Plays the comic segment by segment. StartSegment plays a segment's own movement, whose end
 * reaches OnSegmentFinished; that stores the number and opens the taps, and the next tap in
 * OnTouchBegan clears the pictures and starts the following segment or leaves for the player's
 * world. Sounds started by frame events are remembered by id, so that the tap can stop them.
 */
#include "app/story_scene.h"

#include "common/sound_manager.h"
#include "common/tools.h"
#include "engine/app/director.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/storage/user_default.h"
#include "online/client_manager.h"
#include "online/net_manager.h"
#include "ui/ui_manager.h"

using namespace engine;

namespace {

struct ComicSegment {
    const char* armature;
    const char* file;
    bool hasCloudLoop;  // a second copy behind plays "yun" once the segment has finished
};

const ComicSegment kSegments[] = {
    {"12-28manhua1", "Image/Story/12-28manhua1/12-28manhua1.ExportJson", true},
    {"12-29manhua2", "Image/Story/12-29manhua2/12-29manhua2.ExportJson", false},
    {"12-30manhua-3", "Image/Story/12-30manhua-3/12-30manhua-3.ExportJson", true},
    {"12-29manhua-4", "Image/Story/12-29manhua-4/12-29manhua-4.ExportJson", false},
};
// Has to match the rows of kSegments: it decides which tap is the last one, and segment n is read
// from row n - 1.
const int kSegmentCount = 4;
const float kDesignHeight = 900.0f;
const float kIdleTick = 0.2f;

bool IsFinishEvent(MovementEventType type) {
    return type == MovementEventType::COMPLETE || type == MovementEventType::LOOP_COMPLETE;
}

}  // namespace

StoryScene* StoryScene::create() {
    return engine::create<StoryScene>();
}

StoryScene::~StoryScene() {
    UserDefault::getInstance()->setBoolForKey(kStoryKey, true);
}

void StoryScene::PreloadComics() {
    for (const ComicSegment& segment : kSegments) {
        ArmatureDataManager::getInstance()->addArmatureFileInfo(segment.file);
    }
}

bool StoryScene::init() {
    if (!Scene::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    Vec2 centre(win.width / 2, win.height / 2);
    // Only the height counts, so the picture keeps its proportions: a window 720 high gives 720 /
    // 900 = 0.8.
    float scale = win.height / kDesignHeight;
    m_pBackNode = Node::create();
    m_pFrontNode = Node::create();
    for (Node* node : {m_pBackNode, m_pFrontNode}) {
        node->setPosition(centre);
        node->setScale(scale);
        addChild(node);
    }
    StartSegment(1);

    // Added after the comic nodes, so that the story window with its skip button lies above the
    // pictures.
    m_pCanvas = Node::create();
    addChild(m_pCanvas);
    UIManager::GetInstance()->SetCanvas(m_pCanvas);
    UIManager::GetInstance()->ShowWndByType(WND_STORY);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return OnTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    schedule([](float) {}, kIdleTick, "storyTick");
    SoundManager::GetInstance()->StopBackMusic();
    return true;
}

void StoryScene::StartSegment(int segment) {
    // Taps stay closed until OnSegmentFinished; m_nSegment keeps the previous number meanwhile.
    m_bTapAllowed = false;
    const ComicSegment& comic = kSegments[segment - 1];
    Armature* armature = Armature::create(comic.armature);
    if (!armature) {
        // Without its picture the segment has nothing to wait for: the next tap moves on.
        OnSegmentFinished(segment, nullptr);
        return;
    }
    m_pFrontNode->addChild(armature);
    ArmatureAnimation* animation = armature->getAnimation();
    animation->setMovementEventCallFunc(
        [this, segment](Armature* source, MovementEventType type, const std::string& movement) {
            // The name test matters because the idle loop "xunhuan" reports its loop ends to this
            // same handler. Without it each loop would finish the segment again and add another
            // cloud copy behind.
            if (IsFinishEvent(type) && movement == "zhengchang") OnSegmentFinished(segment, source);
        });
    animation->setFrameEventCallFunc(
        [this](Bone*, const std::string& text, int, int) { OnFrameEvent(text); });
    animation->play("zhengchang", -1, 0);
}

void StoryScene::OnSegmentFinished(int segment, Armature* armature) {
    m_nSegment = segment;
    m_bTapAllowed = true;
    if (!armature) return;
    armature->getAnimation()->play("xunhuan", -1, 1);
    const ComicSegment& comic = kSegments[segment - 1];
    if (!comic.hasCloudLoop) return;
    if (Armature* back = Armature::create(comic.armature)) {
        m_pBackNode->addChild(back);
        back->getAnimation()->play("yun", -1, 1);
    }
}

void StoryScene::OnFrameEvent(const std::string& text) {
    // The event text is a comma list, so "a,b" plays two effects and stores two ids.
    for (const std::string& id : Func_Split(text, ',')) {
        m_vecAudioIDs.push_back(SoundManager::GetInstance()->PlayEffect(id));
    }
}

void StoryScene::StopSegmentSounds() {
    for (int audioId : m_vecAudioIDs) SoundManager::GetInstance()->StopEffect(audioId);
    m_vecAudioIDs.clear();
}

bool StoryScene::OnTouchBegan(Touch*, Event*) {
    // The touch is claimed even while taps are closed, and the listener swallows it, so it goes no
    // further.
    if (!m_bTapAllowed) return true;
    StopSegmentSounds();
    // After segment 2 this reports "2" and starts segment 3.
    if (m_nSegment >= 1 && m_nSegment < kSegmentCount) {
        NetManager::GetInstance()->sendEvent(NET_EVENT_STEP, "StoryClick", std::to_string(m_nSegment));
        m_pBackNode->removeAllChildren();
        m_pFrontNode->removeAllChildren();
        StartSegment(m_nSegment + 1);
    } else if (m_nSegment == kSegmentCount) {
        NetManager::GetInstance()->sendEvent(NET_EVENT_STEP, "StoryClick", "4");
        // No segment starts after this, so the taps stay closed and a second tap cannot call
        // GoToMyGame again.
        m_bTapAllowed = false;
        ClientManager::GetInstance()->GoToMyGame();
    }
    return true;
}
