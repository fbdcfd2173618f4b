#pragma once

#include <functional>
#include <string>

#include "engine/ui/texture_slot.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A bar with a ball the finger drags along it. A touch sets the percent from its position across the bar and
// raises ON_PERCENTAGE_CHANGED when the value changed; setPercent never raises it. Touch-enabled from
// creation; its size follows the bar picture once that loads.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED };
    using EventCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    bool init() override;
    std::string getDescription() const override;
    void draw(DrawRecorder& recorder) override;

    void loadBarTexture(const std::string& path);
    void loadProgressBarTexture(const std::string& path) { _progressBar.load(path); }
    void loadSlidBallTextureNormal(const std::string& path) { _ballNormal.load(path); }
    void loadSlidBallTexturePressed(const std::string& path) { _ballPressed.load(path); }
    void loadSlidBallTextureDisabled(const std::string& path) { _ballDisabled.load(path); }
    const TextureSlot& getBarTexture() const { return _bar; }
    const TextureSlot& getProgressBarTexture() const { return _progressBar; }
    const TextureSlot& getBallNormalTexture() const { return _ballNormal; }
    const TextureSlot& getBallPressedTexture() const { return _ballPressed; }
    const TextureSlot& getBallDisabledTexture() const { return _ballDisabled; }

    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    // An empty function detaches the listener.
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    // As if the user dragged the ball to the percent: sets it and raises the event when it changed.
    void simulateDragToPercent(int percent);

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    bool getAdaptedSize(Size* size) const override;
    void onPressedAt(const Vec2& world) override;

private:
    TextureSlot _bar;
    TextureSlot _progressBar;
    TextureSlot _ballNormal;
    TextureSlot _ballPressed;
    TextureSlot _ballDisabled;
    int _percent = 0;
    EventCallback _eventCallback;
};

}  // namespace engine::ui
