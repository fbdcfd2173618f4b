/*
 * Turns taps and a repeating timer into coins on the scene's coin layer. Creation reads the id
 * range, the coins per click and the timer interval from the data tables for the world being
 * shown, and level events reread them in the player's own world. Taps pass a cooldown and timer
 * ticks do not, but both end in one click routine that cuts a random number to the room left under
 * the coin cap. Bursts at a point bypass that cap and both counters.
 */
#include "world/coin_box.h"

#include <algorithm>
#include <cstdlib>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "common/custom_events.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/platform/random_helper.h"
#include "online/client_manager.h"
#include "online/net_manager.h"
#include "tutorial/guid_manager.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"
#include "world/coin.h"

using engine::Vec2;

namespace {

// Five extra clicks a second while another player's world is shown.
constexpr float kVisitExtraClicks = 5.0f;
constexpr float kVisitIdleInterval = 0.2f;

sGlobalData* ShownRecord() {
    return ClientManager::GetInstance()->GetCurSceneUserGlobalData();
}

}  // namespace

CoinBox* CoinBox::create() {
    return engine::create<CoinBox>();
}

bool CoinBox::init() {
    if (!Thing::init()) return false;
    const sGlobalData* record = ShownRecord();
    if (!record) return false;
    DataCenter* tables = DataCenter::GetInstance();
    const sBoxInfo* box = tables->GetBoxInfo(record->m_nBoxLevel, record->m_nSceneLevel);
    const sClickPowerInfo* power =
        tables->GetClickPowerInfo(record->m_nClickPowerLevel, record->m_nSceneLevel);
    if (!box || !power) return false;
    m_nMinCoinID = box->coinMinLevel;
    m_nMaxCoinID = box->coinMaxLevel;
    m_nMinNum = power->minNum;
    m_nMaxNum = power->maxNum;
    // The auto-click record is optional: without it the interval stays 0 and the timer in the
    // player's own world rests until a level event sets one.
    if (const sAutoClickInfo* autoClick =
            tables->GetAutoClickInfo(record->m_nAutoClickLevel, record->m_nSceneLevel)) {
        m_fAutoClickTime = m_fAutoClickLeftTime = autoClick->time;
    }

    const bool ownWorld = ClientManager::GetInstance()->IsSelfGameRunning();
    // A visited world gets no tap listener, only a faster timer. Rates are added, not times: an
    // interval of 1 s plus 5 clicks a second gives 6, so 1 / 6 or about 0.17 s. The test for 0
    // keeps the division valid.
    if (!ownWorld) {
        // The first click still waits the unchanged time.
        m_fAutoClickTime =
            m_fAutoClickTime <= 0 ? kVisitIdleInterval : 1 / (1 / m_fAutoClickTime + kVisitExtraClicks);
    } else {
        auto* touch = engine::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return OnTouchBegan(t, e); };
        touch->onTouchEnded = [](engine::Touch*, engine::Event*) {};
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    }
    ListenLevel(EVENT_BOX_LEVEL_CHANGE, &CoinBox::ReadBoxLevel);
    ListenLevel(EVENT_CLICK_LEVEL_CHANGE, &CoinBox::ReadClickLevel);
    ListenLevel(EVENT_AUTO_CLICK_LEVEL_CHANGE, &CoinBox::ReadAutoClickLevel);
    scheduleUpdate();
    return true;
}

// Whose world is shown is tested when the event arrives, not here. In a visited world the values
// from init stay, as a reread would put the plain table time over the sped-up interval. The lambda
// holds a raw this, so the listener must not outlive the box.
void CoinBox::ListenLevel(const char* event, void (CoinBox::*reread)()) {
    m_vecListener.push_back(
        getEventDispatcher()->addCustomEventListener(event, [this, reread](engine::EventCustom*) {
            if (ClientManager::GetInstance()->IsSelfGameRunning()) (this->*reread)();
        }));
}

void CoinBox::ReadBoxLevel() {
    const sGlobalData* record = ShownRecord();
    if (const sBoxInfo* box =
            DataCenter::GetInstance()->GetBoxInfo(record->m_nBoxLevel, record->m_nSceneLevel)) {
        m_nMinCoinID = box->coinMinLevel;
        m_nMaxCoinID = box->coinMaxLevel;
    }
}

void CoinBox::ReadClickLevel() {
    const sGlobalData* record = ShownRecord();
    if (const sClickPowerInfo* power =
            DataCenter::GetInstance()->GetClickPowerInfo(record->m_nClickPowerLevel, record->m_nSceneLevel)) {
        m_nMinNum = power->minNum;
        m_nMaxNum = power->maxNum;
    }
}

void CoinBox::ReadAutoClickLevel() {
    const sGlobalData* record = ShownRecord();
    if (const sAutoClickInfo* autoClick =
            DataCenter::GetInstance()->GetAutoClickInfo(record->m_nAutoClickLevel, record->m_nSceneLevel)) {
        // The running countdown is left alone: with 1.5 s to go and a new interval of 1 s, the
        // next click still comes after 1.5 s.
        m_fAutoClickTime = autoClick->time;
    }
}

engine::Node* CoinBox::CoinLayer() {
    auto* world = static_cast<GameWorldLayer*>(GameScene::GetInstance()->GetLayer(SCENE_LAYER_WORLD));
    auto* main = world ? static_cast<GameMainLayer*>(world->GetLayer(WORLD_LAYER_MAIN)) : nullptr;
    return main ? main->GetLayer(MAIN_LAYER_COIN) : nullptr;
}

bool CoinBox::OnClick() {
    if (m_bPauseClick) return false;
    const float draw = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
    // The + 1 gives the maximum as wide a share as the other numbers: for 2 to 4, a draw of 0.5
    // gives 0.5 * 3 + 2 = 3.5, cut to 3.
    int n = static_cast<int>(draw * static_cast<float>(m_nMaxNum - m_nMinNum + 1) +
                             static_cast<float>(m_nMinNum));
    GameScene* scene = GameScene::GetInstance();
    n = std::min(n, scene->GetMaxCoinNum() - scene->GetCurCoinNum());
    // Counted before the test for room, so a click on a full field still counts.
    ++m_nClickNum;
    engine::Node* layer = CoinLayer();
    if (n <= 0 || !layer) return false;
    for (int i = 0; i < n; ++i) {
        if (Coin* coin = Coin::create(m_nMinCoinID, m_nMaxCoinID)) layer->addChild(coin);
    }
    m_llCoinDroppedNum += n;
    return true;
}

void CoinBox::update(float dt) {
    if (m_fAutoClickTime > 0 && !m_bPauseAutoClick) {
        m_fAutoClickLeftTime -= dt;
        if (m_fAutoClickLeftTime <= 0) {
            OnClick();
            // Restarts from the full interval with no carry-over, so a long frame gives one click,
            // not several.
            m_fAutoClickLeftTime = m_fAutoClickTime;
        }
    }
    m_fClickCD -= dt;
}

bool CoinBox::OnTouchBegan(engine::Touch*, engine::Event*) {
    GameScene* scene = GameScene::GetInstance();
    // Comes before the cooldown test, so a tap that is too early still shakes the panel of a full
    // field.
    if (scene->GetCurCoinNum() >= scene->GetMaxCoinNum()) ShakeBattlePanel();
    if (m_fClickCD > 0) return false;
    m_fClickCD = kClickCD;
    OnClick();
    const sGlobalData* own = SaveDataCenter::GetInstance()->GetGlobalData(true);
    if (own && own->m_nGuidStep == GUID_STEP_TOUCH_SCREEN_AND_COLLECT)
        NetManager::GetInstance()->sendEvent(NET_EVENT_COUNT, "ClickNum", "1");
    return false;
}

void CoinBox::ShakeBattlePanel() {
    UIManager::GetInstance()->OnMsgByType(WND_BATTLE, "", 0, 0);
}

void CoinBox::GenerateCoinAtPos(Vec2 pos, int count, Vec2 speedRange, Vec2 angleRange, int coinID) {
    engine::Node* layer = CoinLayer();
    if (!layer) return;
    for (int i = 0; i < count; ++i) {
        Coin* coin = Coin::create(coinID, m_nMaxCoinID);
        if (!coin) continue;
        layer->addChild(coin);
        coin->setPosition(pos);
        coin->SetCanBeCatchDelay(1.0f);
        const float speed = speedRange.x + engine::rand_0_1() * (speedRange.y - speedRange.x);
        const float degrees = angleRange.x + engine::rand_0_1() * (angleRange.y - angleRange.x);
        // 0 degrees is straight up and positive angles turn counter-clockwise, so a range of (-30,
        // 30) makes a fan centred on the vertical.
        const Vec2 velocity =
            Vec2(0, 1).rotateByAngle(Vec2::ZERO, degrees * static_cast<float>(M_PI) / 180.0f);
        coin->SetSpeed(velocity * speed, false);
    }
}
