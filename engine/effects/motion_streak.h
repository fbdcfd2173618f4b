#pragma once

#include <deque>
#include <string>

#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace engine {

class Texture2D;

// A fading trail behind a moving head: the node's position is the head; while running, each update
// appends a point when the head moved at least minSeg since the last point and drops points older than
// fade seconds. Points are in the streak's parent space, as the position is; the colour is the node's.
class MotionStreak : public Node {
public:
    // One point laid along the trail.
    struct Point {
        Vec2 position;
        float age;  // seconds since the point was laid
    };

    // Null when the texture file is missing.
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& texturePath);
    bool init(float fade, float minSeg, float stroke, const Color3B& color, const std::string& texturePath);
    ~MotionStreak() override;
    std::string getDescription() const override { return "MotionStreak"; }

    void onEnter() override;
    void update(float dt) override;
    // The trail, oldest point first, in the streak's own space, as wide as the stroke.
    void draw(DrawRecorder& recorder) override;

    // Clears the trail.
    void reset() { _points.clear(); }
    size_t getPointCount() const { return _points.size(); }
    const std::deque<Point>& getPoints() const { return _points; }

    void setFastMode(bool fastMode) { _fastMode = fastMode; }
    bool isFastMode() const { return _fastMode; }
    float getFade() const { return _fade; }
    float getMinSeg() const { return _minSeg; }
    float getStroke() const { return _stroke; }
    Texture2D* getTexture() const { return _texture; }

private:
    float _fade = 0;
    float _minSeg = 0;
    float _stroke = 0;
    Texture2D* _texture = nullptr;
    bool _fastMode = false;
    std::deque<Point> _points;  // oldest first
};

}  // namespace engine
