/*
 * Moves a playhead through one movement, poses the bones from its keyframe tracks and reports
 * events. play records the current tweens as the start of a blend, and update then advances the
 * playhead, applies the pose and only afterwards runs callbacks. A callback may start another
 * movement, stop, pause or take the armature out of the scene, so a generation number taken before
 * the callbacks tells update when to give up. The armature must have its bones before play, as the
 * blend and display lists are indexed like its bone list.
 */
#include "engine/armature/armature_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/armature.h"

namespace engine {

namespace {

constexpr float kFramesPerSecond = 60;
constexpr int kNoTrackDisplay = -2;

FrameData lerp(const FrameData& from, const FrameData& to, float t) {
    // Starting from a copy of the target keeps its frame and display fields, which are not
    // interpolated.
    FrameData result = to;
    result.x = from.x + (to.x - from.x) * t;
    result.y = from.y + (to.y - from.y) * t;
    result.skewX = from.skewX + (to.skewX - from.skewX) * t;
    result.skewY = from.skewY + (to.skewY - from.skewY) * t;
    result.scaleX = from.scaleX + (to.scaleX - from.scaleX) * t;
    result.scaleY = from.scaleY + (to.scaleY - from.scaleY) * t;
    return result;
}

// The track's pose at frame: linear between keyframes, held before the first and after the last.
FrameData sampleTrack(const std::vector<FrameData>& keys, float frame) {
    // The track must not be empty; applyPose checks that first.
    if (frame <= keys.front().frame) return keys.front();
    if (frame >= keys.back().frame) return keys.back();
    size_t next = 1;
    while (keys[next].frame <= frame) ++next;
    const FrameData& a = keys[next - 1];
    const FrameData& b = keys[next];
    // Keys sharing a frame are skipped together by the loop above, so the divisor is never zero.
    // From x 0 at frame 0 to x 20 at frame 10, frame 4 gives t 0.4 and x 8.
    return lerp(a, b, (frame - a.frame) / static_cast<float>(b.frame - a.frame));
}

// The display the track asks for at frame: the last switch reached, else the first one; -2 for none.
int trackDisplayAt(const std::vector<FrameData>& keys, float frame) {
    int display = kNoTrackDisplay;
    for (const FrameData& key : keys) {
        if (!key.switchesDisplay) continue;
        // The first switch is taken even ahead of its frame. With switches to 1 at frame 10 and to
        // 0 at frame 20, frames 5 and 15 give 1 and frame 20 gives 0.
        if (display != kNoTrackDisplay && key.frame > frame) break;
        display = key.display;
    }
    return display;
}

}  // namespace

ArmatureAnimation* ArmatureAnimation::create(Armature* armature, AnimationData* data) {
    return engine::create<ArmatureAnimation>(armature, data);
}

bool ArmatureAnimation::init(Armature* armature, AnimationData* data) {
    if (!armature || !data) return false;
    _armature = armature;
    _data = data;
    _data->retain();
    return true;
}

ArmatureAnimation::~ArmatureAnimation() {
    _data->release();
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    MovementData* movement = _data->getMovement(movementName);
    if (!movement) return;
    // Raised so that an update whose callback called play stops sending events of the old
    // movement.
    ++_generation;
    _movement = movement;
    _movementID = movementName;
    _playhead = 0;
    _loop = loop < 0 ? movement->loop : loop > 0;
    _playing = true;
    _paused = false;
    _complete = false;
    _blendFrames = static_cast<float>(durationTo < 0 ? movement->durationTo : durationTo);
    _blendElapsed = 0;
    const Vector<Bone*>& bones = _armature->getBones();
    _blendFrom.clear();
    // The blend starts from what the bones show now, even in the middle of an earlier blend.
    for (Bone* bone : bones) _blendFrom.push_back(bone->getTween());
    // Forgetting the last switches makes the new movement apply its display even if the number is
    // the same as before.
    _trackDisplay.assign(bones.size(), kNoTrackDisplay);
    applyPose();
}

void ArmatureAnimation::stop() {
    ++_generation;
    // The playhead and pose stay where they are; resume alone does not restart a stopped movement,
    // play does.
    _playing = false;
}

void ArmatureAnimation::pause() {
    _paused = true;
}

void ArmatureAnimation::resume() {
    _paused = false;
}

void ArmatureAnimation::update(float dt) {
    if (!_movement || !isPlaying()) return;
    const float duration = static_cast<float>(_movement->duration);
    const float from = _playhead;
    // A negative step counts as zero, so the playhead never runs backwards.
    const float to = from + std::max(0.0f, dt * kFramesPerSecond * _movement->scale * _speedScale);
    // Blend time is counted in scaled frames, so at double speed a blend takes half the time.
    _blendElapsed += to - from;

    // Settle the new state first, so callbacks see where the playhead ended.
    int passes = 0;
    float rest = to;
    // One long step can cross several ends. At frame 28 of 30, a dt of 0.1 adds 6 frames: 34
    // becomes one pass and a rest of 4. The events sent are those in [28, 30), then LOOP_COMPLETE,
    // then those in [0, 4).
    while (_loop && rest >= duration) {
        rest -= duration;
        ++passes;
    }
    const bool completes = !_loop && to >= duration;
    _playhead = _loop ? rest : std::min(to, duration);
    _complete = completes;
    applyPose();

    const unsigned generation = _generation;
    const int currentFrame = static_cast<int>(std::floor(_playhead));
    float passStart = from;
    for (int pass = 0; pass < passes; ++pass) {
        // When a callback interrupts, the remaining events of this step are dropped, not
        // postponed, because the playhead has already moved past them.
        if (!sendFrameEvents(passStart, duration, currentFrame, generation)) return;
        if (!sendMovementEvent(MovementEventType::LOOP_COMPLETE, generation)) return;
        passStart = 0;
    }
    if (!sendFrameEvents(passStart, _loop ? rest : std::min(to, duration), currentFrame, generation)) return;
    if (completes) sendMovementEvent(MovementEventType::COMPLETE, generation);
}

bool ArmatureAnimation::sendFrameEvents(float from, float to, int currentFrame, unsigned generation) {
    MovementData* movement = _movement;
    for (const FrameEventData& event : movement->events) {
        if (event.frame < from) continue;
        // The range excludes its end, so an event exactly there waits for the next range and is
        // not sent twice. Breaking out early relies on the events being in frame order.
        if (event.frame >= to) break;
        // A copy, because the callback may replace or clear _frameCallback while it is running.
        FrameEventCallback callback = _frameCallback;
        if (!callback) continue;
        Bone* bone = event.bone.empty() ? nullptr : _armature->getBone(event.bone);
        // An event with no bone name or an unknown one is given the first bone; null is passed
        // only when there are no bones.
        if (!bone && !_armature->getBones().empty()) bone = _armature->getBones().front();
        callback(bone, event.name, event.frame, currentFrame);
        if (interrupted(generation)) return false;
    }
    return true;
}

bool ArmatureAnimation::sendMovementEvent(MovementEventType type, unsigned generation) {
    MovementEventCallback callback = _movementCallback;
    if (!callback) return true;
    // Copied because a callback that calls play overwrites _movementID.
    std::string movementID = _movementID;
    callback(_armature, type, movementID);
    return !interrupted(generation);
}

bool ArmatureAnimation::interrupted(unsigned generation) const {
    // Pausing does not raise the generation, so it is tested separately; a pause undone within the
    // same callback does not count.
    return generation != _generation || _paused || !_armature->isRunning();
}

void ArmatureAnimation::debugEmitMovementEvent(MovementEventType type) {
    _armature->retain();
    MovementEventCallback callback = _movementCallback;
    if (callback) callback(_armature, type, std::string(_movementID));
    // Released last, as the callback may have dropped the armature's other owners and this object
    // with them.
    _armature->release();
}

void ArmatureAnimation::debugEmitFrameEvent(const std::string& event) {
    _armature->retain();
    FrameEventCallback callback = _frameCallback;
    const Vector<Bone*>& bones = _armature->getBones();
    int frame = static_cast<int>(std::floor(_playhead));
    if (callback) callback(bones.empty() ? nullptr : bones.front(), event, frame, frame);
    _armature->release();
}

void ArmatureAnimation::applyPose() {
    const Vector<Bone*>& bones = _armature->getBones();
    // A blend of 10 frames after 4 elapsed frames gives 0.4; a length of 0 skips blending.
    const float blend = _blendFrames > 0 ? std::min(1.0f, _blendElapsed / _blendFrames) : 1.0f;
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone* bone = bones.at(i);
        auto track = _movement->tracks.find(bone->getName());
        bool animated = track != _movement->tracks.end() && !track->second.empty();
        // A bone without keyframes gets the neutral offsets, so it eases back to its set-up pose.
        FrameData pose = animated ? sampleTrack(track->second, _playhead) : FrameData();
        bone->setTween(blend < 1 ? lerp(_blendFrom[i], pose, blend) : pose);
        if (!animated) continue;
        int display = trackDisplayAt(track->second, _playhead);
        // Only a change in the track's choice reaches the bone, so a display set by other code
        // stays until the next switch.
        if (display != kNoTrackDisplay && display != _trackDisplay[i]) {
            _trackDisplay[i] = display;
            bone->showDisplay(display);
        }
    }
}

}  // namespace engine
