#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/armature/armature_data.h"
#include "engine/base/ref.h"

namespace engine {

class Armature;
class Bone;

// START exists for completeness but is never delivered: a movement announces only its ends.
enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// The playhead of an armature: plays one movement at a time, poses the bones and sends movement and
// frame events. It advances only through the armature's own update.
class ArmatureAnimation : public Ref {
public:
    using MovementEventCallback =
        std::function<void(Armature*, MovementEventType, const std::string& movementID)>;
    using FrameEventCallback =
        std::function<void(Bone*, const std::string& event, int originFrameIndex, int currentFrameIndex)>;

    static ArmatureAnimation* create(Armature* armature, AnimationData* data);
    bool init(Armature* armature, AnimationData* data);
    ~ArmatureAnimation() override;

    // Starts a movement at frame 0 (also the one playing). durationTo -1: the movement's own blend;
    // loop 0 once, > 0 forever, -1 the movement's flag. An unknown name changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    void stop();
    void pause();
    void resume();
    void setSpeedScale(float speedScale) { _speedScale = speedScale; }
    float getSpeedScale() const { return _speedScale; }

    const std::string& getCurrentMovementID() const { return _movementID; }
    bool isPlaying() const { return _playing && !_paused && !_complete; }
    bool isComplete() const { return _complete; }
    bool isPaused() const { return _paused; }
    bool isLooping() const { return _loop; }
    // The playhead in frames within the current pass.
    float getCurrentFrame() const { return _playhead; }
    AnimationData* getAnimationData() const { return _data; }

    // An empty function clears the callback.
    void setMovementEventCallFunc(MovementEventCallback callback) { _movementCallback = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { _frameCallback = std::move(callback); }

    // Call the callbacks as an update would (tests).
    void debugEmitMovementEvent(MovementEventType type);
    void debugEmitFrameEvent(const std::string& event);

    // Advances the playhead by dt seconds (60 frames a second times both speed factors).
    void update(float dt);

private:
    // Each returns false when the callback interrupted the update (new play, stop, pause, left the tree).
    bool sendFrameEvents(float from, float to, int currentFrame, unsigned generation);
    bool sendMovementEvent(MovementEventType type, unsigned generation);
    bool interrupted(unsigned generation) const;
    void applyPose();

    Armature* _armature = nullptr;  // the owner; not retained
    AnimationData* _data = nullptr;
    MovementData* _movement = nullptr;
    std::string _movementID;
    float _playhead = 0;
    float _speedScale = 1;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    bool _complete = false;
    unsigned _generation = 0;  // counts plays and stops, so callbacks that start another are noticed
    float _blendFrames = 0;
    float _blendElapsed = 0;
    std::vector<FrameData> _blendFrom;  // each bone's tween when the blend began
    std::vector<int> _trackDisplay;     // the display each bone's track last switched to
    MovementEventCallback _movementCallback;
    FrameEventCallback _frameCallback;
};

}  // namespace engine
