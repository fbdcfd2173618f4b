/*
 * Plays a record's frames on one inner sprite. init makes the sprite from the first frame, builds
 * an animation when there are two or more, and calls Restart, which runs the animation followed by
 * a step that reports the pass. Event texts take another path: they travel in the frames' user
 * info, come back through a custom event listener and go out through OnEvent.
 */
#include "effects/particle_fram.h"

#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/effects/animate.h"
#include "engine/effects/animation.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"

using namespace engine;

ParticleFram* ParticleFram::Create(sFramParticleInfo* info) {
    return engine::create<ParticleFram>(info);
}

ParticleFram::~ParticleFram() {
    // The listener's function captures this effect, so it must not outlast it.
    if (m_pListener) getEventDispatcher()->removeEventListener(m_pListener);
    if (m_pAnimation) m_pAnimation->release();
}

namespace {

Sprite* PictureOf(const sFramParticleInfo& info, const std::string& res) {
    return info.IsFromPlist() ? Sprite::createWithSpriteFrameName(res) : Sprite::create(res);
}

}  // namespace

bool ParticleFram::init(sFramParticleInfo* info) {
    if (!info || info->m_vecFrams.empty() || !Node::init()) return false;
    // Frame names are looked up in the cache, so the list has to be loaded before the first
    // picture is made.
    if (info->IsFromPlist()) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(info->m_strRes);
    m_pSprite = PictureOf(*info, info->m_vecFrams.front().m_strRes);
    if (!m_pSprite) return false;
    m_pInfo = info;
    HoldInfo(info);
    // BuildAnimation reads m_pInfo, which is why that is set first. With one frame the animation
    // stays null, and Restart then runs nothing and reports nothing.
    if (info->m_vecFrams.size() >= 2 && !BuildAnimation()) return false;

    PlaceInner(m_pSprite, *info);
    addChild(m_pSprite);
    const Size& size = m_pSprite->getContentSize();
    // The scale sits on the sprite, so this node's size has to include it: a 100 by 50 picture
    // scaled by (2, 0.5) gives 200 by 25.
    setContentSize(Size(size.width * info->m_vScale.x, size.height * info->m_vScale.y));
    Restart();
    return true;
}

bool ParticleFram::BuildAnimation() {
    Vector<AnimationFrame*> frames;
    for (const sFramParticleInfo::sFramInfo& fram : m_pInfo->m_vecFrams) {
        // A frame whose picture is missing is left out of the animation.
        Sprite* picture = PictureOf(*m_pInfo, fram.m_strRes);
        if (!picture) continue;
        ValueMap userInfo;
        if (m_pInfo->m_bHasEvent && !fram.m_strEvent.empty()) userInfo["event"] = Value(fram.m_strEvent);
        frames.pushBack(AnimationFrame::create(picture->getSpriteFrame(), 1.0f, userInfo));
    }
    // Each frame lasts one unit of m_fRate seconds, so six frames at 1/6 take one second. The
    // animation plays once; Restart does the repeating, so that each pass can report.
    m_pAnimation = Animation::create(frames, m_pInfo->m_fRate, 1);
    if (!m_pAnimation) return false;
    m_pAnimation->retain();
    if (m_pInfo->m_bHasEvent) {
        m_pListener = getEventDispatcher()->addCustomEventListener(
            AnimationFrameDisplayedEvent::NAME,
            [this](EventCustom* event) { OnFrameDisplayed(event->getUserData()); });
    }
    return true;
}

void ParticleFram::OnFrameDisplayed(void* data) {
    const auto* shown = static_cast<const AnimationFrameDisplayedEvent*>(data);
    // The event name is shared by other animated sprites; the target tells whether this effect's
    // own sprite showed the frame.
    if (!shown || shown->target != m_pSprite || !shown->userInfo) return;
    auto it = shown->userInfo->find("event");
    if (it == shown->userInfo->end()) return;
    // The callback gets a changeable string, so it is given a copy and the frame's user info stays
    // as it was.
    std::string text = it->second.asString();
    OnEvent(text);
}

void ParticleFram::Restart() {
    // Without this a second pass would run beside the first and report twice.
    m_pSprite->stopAllActions();
    if (!m_pAnimation) return;
    bool loop = m_pInfo->m_bLoop;
    bool deleteSelf = m_pInfo->m_bDeleteSelf;
    auto* pass = CallFunc::create([this, loop, deleteSelf] {
        // Only a non-looping effect removes itself. The record starts with both flags true, so
        // deleteSelf has no effect while loop is on.
        ReportMovement(loop ? MOVEMENT_LOOP_COMPLETE : MOVEMENT_COMPLETE, !loop && deleteSelf);
    });
    auto* once = Sequence::create(Animate::create(m_pAnimation), pass, nullptr);
    m_pSprite->runAction(loop ? static_cast<Action*>(RepeatForever::create(once)) : once);
}

void ParticleFram::setAnchorPoint(const Vec2& anchor) {
    if (m_pSprite) m_pSprite->setAnchorPoint(anchor);
}

void ParticleFram::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (m_pSprite) m_pSprite->setOpacity(opacity);
}

void ParticleFram::setColor(const Color3B& color) {
    Node::setColor(color);
    if (m_pSprite) m_pSprite->setColor(color);
}
