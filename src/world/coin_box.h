#pragma once

#include <cstdint>

#include "world/thing.h"

namespace engine {
class Touch;
class Event;
}  // namespace engine

// The invisible source of coins: each click drops a random number of coins at the top of the world, up to
// the scene's coin cap. Clicks come from taps on the battlefield in the player's own world and from the
// auto-click timer in every world (faster in a visited one).
class CoinBox : public Thing {
public:
    static constexpr float kClickCD = 0.2f;

    static CoinBox* create();
    bool init() override;
    int GetType() override { return THING_COIN_BOX; }
    void update(float dt) override;

    virtual void PauseClick() { m_bPauseClick = true; }
    virtual void ResumeClick() { m_bPauseClick = false; }
    virtual void PauseAutoClick() { m_bPauseAutoClick = true; }
    virtual void ResmueAutoClick() { m_bPauseAutoClick = false; }

    // One click; true when coins were dropped.
    bool OnClick();
    int GetClickNum() const { return m_nClickNum; }
    int64_t GetCoinDroppedNum() const { return m_llCoinDroppedNum; }
    // A burst of coins at a point; speedRange and angleRange hold (minimum, maximum), angles in degrees.
    void GenerateCoinAtPos(engine::Vec2 pos, int count, engine::Vec2 speedRange, engine::Vec2 angleRange,
                           int coinID);

    int GetMinCoinID() const { return m_nMinCoinID; }
    int GetMaxCoinID() const { return m_nMaxCoinID; }
    int GetMinNum() const { return m_nMinNum; }
    int GetMaxNum() const { return m_nMaxNum; }
    float GetAutoClickTime() const { return m_fAutoClickTime; }

private:
    bool OnTouchBegan(engine::Touch* touch, engine::Event* event);
    void ListenLevel(const char* event, void (CoinBox::*reread)());
    void ReadBoxLevel();
    void ReadClickLevel();
    void ReadAutoClickLevel();
    engine::Node* CoinLayer();
    // The HUD shakes its panel when a tap finds the field full.
    void ShakeBattlePanel();

    int32_t m_nMinCoinID = 0;
    int32_t m_nMaxCoinID = 0;
    int32_t m_nMinNum = 0;
    int32_t m_nMaxNum = 0;
    float m_fAutoClickTime = 0;
    float m_fAutoClickLeftTime = 0;
    float m_fClickCD = 0;
    bool m_bPauseAutoClick = false;
    bool m_bPauseClick = false;
    int32_t m_nClickNum = 0;
    int64_t m_llCoinDroppedNum = 0;
};
