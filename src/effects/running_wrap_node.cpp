/*
 * Scrolls a row of equal tiles behind a stencil. init builds the row and keeps it in a deque
 * sorted by position; update shifts every tile and then moves at most one from the end that runs
 * out to the end where a gap opens. The sprites are reused, so their number stays fixed after
 * init.
 */
#include "effects/running_wrap_node.h"

#include "engine/render/clipping_node.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_2d.h"

using namespace engine;

RunningWrapNode* RunningWrapNode::create(Sprite* tile, float speed, bool horizontal, Size clip) {
    if (!tile) return nullptr;
    return engine::create<RunningWrapNode>(tile, speed, horizontal, clip);
}

RunningWrapNode::~RunningWrapNode() {
    if (m_pTile) m_pTile->release();
}

bool RunningWrapNode::init(Sprite* tile, float speed, bool horizontal, Size clip) {
    if (!Node::init()) return false;
    m_bHorizontal = horizontal;
    // A tile without length would never fill the clip.
    float tileLength = Length(tile);
    if (tileLength <= 0.0f) return false;
    m_pTile = tile;
    // Balanced by the release in the destructor, which acts only if this point was reached.
    m_pTile->retain();
    m_vVelocity = horizontal ? Vec2(speed, 0.0f) : Vec2(0.0f, speed);
    m_pStencil = LayerColor::create(Color4B(255, 0, 0, 255), clip.width, clip.height);
    m_pClipping = ClippingNode::create(m_pStencil);

    float clipLength = horizontal ? clip.width : clip.height;
    // Covers the clip with spare tiles: for a clip of 100 and tiles of 30 the limit is 5.33, so n
    // runs from 0 to 5 and six tiles start at -30 to 120.
    for (int n = 0; n < clipLength / tileLength + 2; ++n) {
        Sprite* piece = Sprite::createWithSpriteFrame(tile->getSpriteFrame());
        if (!piece) return false;
        if (piece->getTexture()) piece->getTexture()->setAntiAliasTexParameters();
        piece->setAnchorPoint(horizontal ? Vec2(0.0f, 0.5f) : Vec2(0.5f, 0.0f));
        PlaceAlong(piece, (n - 1) * tileLength);
        m_pClipping->addChild(piece);
        m_deqTiles.push_back(piece);
    }
    m_pClipping->setAnchorPoint(horizontal ? Vec2(0.0f, 0.5f) : Vec2(0.5f, 0.0f));
    addChild(m_pClipping);
    setContentSize(clip);
    scheduleUpdate();
    return true;
}

void RunningWrapNode::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The stencil is null until init has created it; an earlier call sizes only the node.
    if (m_pStencil) m_pStencil->setContentSize(size);
}

float RunningWrapNode::Along(const Sprite* tile) const {
    return m_bHorizontal ? tile->getPositionX() : tile->getPositionY();
}

float RunningWrapNode::Length(const Sprite* tile) const {
    return m_bHorizontal ? tile->getContentSize().width : tile->getContentSize().height;
}

void RunningWrapNode::PlaceAlong(Sprite* tile, float at) const {
    tile->setPosition(m_bHorizontal ? Vec2(at, 0.0f) : Vec2(0.0f, at));
}

void RunningWrapNode::update(float dt) {
    for (Sprite* tile : m_deqTiles) tile->setPosition(tile->getPosition() + m_vVelocity * dt);
    float speed = m_bHorizontal ? m_vVelocity.x : m_vVelocity.y;
    float visible = m_bHorizontal ? getContentSize().width : getContentSize().height;
    Sprite* first = m_deqTiles.front();
    Sprite* last = m_deqTiles.back();
    if (speed >= 0.0f) {
        // The gap opening at the start is filled by the last tile.
        if (Along(first) < 0.0f) return;
        m_deqTiles.pop_back();
        // With the first tile at 2 and a length of 30, the last one goes to -28 and the row stays
        // closed.
        PlaceAlong(last, Along(first) - Length(last));
        m_deqTiles.push_front(last);
    } else {
        // The mirrored case: the first tile is moved only once the row's end has come inside the
        // visible length.
        if (Along(last) + Length(last) > visible) return;
        m_deqTiles.pop_front();
        PlaceAlong(first, Along(last) + Length(last));
        m_deqTiles.push_back(first);
    }
}
