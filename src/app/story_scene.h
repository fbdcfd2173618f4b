#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace engine {
class Armature;
class Event;
class Node;
class Touch;
}  // namespace engine

// The intro comic: four segments, each played once and then idling until a tap moves on; the last tap (or
// the skip button of the story window) goes to the player's own world. Leaving the scene by any way stores
// that the comic has been shown.
class StoryScene : public engine::Scene {
public:
    // Stored setting: the comic has been shown.
    static constexpr const char* kStoryKey = "story";

    static StoryScene* create();
    ~StoryScene() override;
    bool init() override;

    // Loads the four comic armature files into the armature cache.
    static void PreloadComics();

    // The last segment (1-4) whose own movement has finished; 0 before the first.
    int GetSegment() const { return m_nSegment; }
    bool IsTapAllowed() const { return m_bTapAllowed; }
    engine::Node* GetBackNode() const { return m_pBackNode; }
    engine::Node* GetFrontNode() const { return m_pFrontNode; }

private:
    // Creates the segment's armature on the front node and plays it once.
    void StartSegment(int segment);
    void OnSegmentFinished(int segment, engine::Armature* armature);
    void OnFrameEvent(const std::string& text);
    bool OnTouchBegan(engine::Touch* touch, engine::Event* event);
    void StopSegmentSounds();

    engine::Node* m_pBackNode = nullptr;
    engine::Node* m_pFrontNode = nullptr;
    engine::Node* m_pCanvas = nullptr;
    int m_nSegment = 0;
    bool m_bTapAllowed = false;
    std::vector<int> m_vecAudioIDs;
};
