/*
 * Dims the screen through an inverted clipping node, so the stencil's shape is the part left
 * undimmed. StartPoint stores place and size, plays the hole and schedules the frame update, which
 * replays it until EndPoint hides the node and stops both. Each play starts again from the stored
 * place and size.
 */
#include "tutorial/guid_mask.h"

#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/render/clipping_node.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

constexpr float kStartScale = 10.0f;
constexpr float kShrinkTime = 0.3f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalfTime = 0.5f;

// The picture, or an empty sprite when the picture is missing: the mask keeps its state without drawing.
Sprite* PictureOrEmpty(const char* path) {
    Sprite* sprite = Sprite::create(path);
    return sprite ? sprite : Sprite::create();
}

}  // namespace

GuidMask* GuidMask::create() {
    return engine::create<GuidMask>();
}

bool GuidMask::init() {
    if (!Node::init()) return false;
    m_nCurTarget = 0;
    m_pClipping = ClippingNode::create();
    m_pBg = PictureOrEmpty(kBgPicture);
    m_pStencil = PictureOrEmpty(kHolePicture);
    if (!m_pClipping || !m_pBg || !m_pStencil) return false;
    m_pBg->setScale(kBgScale);
    m_pBg->setOpacity(kBgOpacity);
    m_pClipping->addChild(m_pBg);
    m_pClipping->setStencil(m_pStencil);
    m_pClipping->setInverted(true);
    m_pClipping->setAlphaThreshold(0.0f);
    m_fSize = 0;
    m_fReplayTime = 0;
    addChild(m_pClipping);
    // Starts the mask hidden; EndPoint uses m_pStencil, so it must come after the pictures are
    // made.
    EndPoint();
    return true;
}

void GuidMask::StartPoint(Vec2 pos, float size) {
    setVisible(true);
    m_vPos = pos;
    m_fSize = size;
    PlayAction();
    m_fReplayTime = 0;
    scheduleUpdate();
}

void GuidMask::MovePoint(Vec2 pos) {
    // Stored as well as applied, because the next replay puts the stencil back at m_vPos.
    m_vPos = pos;
    m_pStencil->setPosition(pos);
}

void GuidMask::EndPoint() {
    setVisible(false);
    m_pStencil->stopAllActions();
    m_nCurTarget = 0;
    unscheduleUpdate();
}

void GuidMask::PlayAction() {
    // The endless pulse of the last play would otherwise keep changing the scale during the new
    // shrink.
    m_pStencil->stopAllActions();
    m_pStencil->setScale(kStartScale);
    m_pStencil->setPosition(m_vPos);
    // Size 85 gives 0.85: the hole shrinks from 10 to 0.85, then swings between 1.02 and 0.85.
    float scale = m_fSize / 100.0f;
    Sprite* stencil = m_pStencil;
    // The pulse never ends, so a callback starts it once the shrink is done. Scale is captured by
    // value and stays that of this play.
    auto pulse = [stencil, scale] {
        stencil->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(kPulseHalfTime, scale * kPulseScale), ScaleTo::create(kPulseHalfTime, scale))));
    };
    m_pStencil->runAction(Sequence::create(ScaleTo::create(kShrinkTime, scale), CallFunc::create(pulse)));
}

void GuidMask::update(float dt) {
    if (!isVisible()) return;
    m_fReplayTime += dt;
    if (m_fReplayTime < kReplayTime) return;
    m_fReplayTime = 0;
    PlayAction();
}
