#include "state_dump.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "output_path.h"

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/logo_scene.h"
#include "app/main_scene.h"
#include "app/mid_scene.h"
#include "app/reset_scene.h"
#include "app/story_scene.h"
#include "boss/boss.h"
#include "boss/boss_events.h"
#include "boss/boss_manager.h"
#include "common/custom_events.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/app/gl_view.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scheduler/scheduler.h"
#include "online/client_manager.h"
#include "online/energy_manager.h"
#include "panels/build_part.h"
#include "panels/formation_wnd.h"
#include "panels/func_wnd.h"
#include "panels/ui_remind_manager.h"
#include "tutorial/guid_manager.h"
#include "tutorial/guid_mask.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"
#include "world/angle.h"
#include "world/angle_manager.h"
#include "world/base.h"
#include "world/coin.h"
#include "world/coin_box.h"
#include "world/tower_base.h"

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

template <class T>
const T& FieldAt(const sGlobalData& record, const sGlobalDataField& field, int index) {
    const char* base = reinterpret_cast<const char*>(&record) + field.m_nMemberOffset;
    return reinterpret_cast<const T*>(base)[index];
}

// JSON has no NaN or infinity: such a number is written as null.
void WriteNumber(Writer& out, double value) {
    if (std::isfinite(value)) {
        out.Double(value);
    } else {
        out.Null();
    }
}

void WriteFieldValue(Writer& out, const sGlobalData& record, const sGlobalDataField& field, int index) {
    switch (field.m_eKind) {
        case sGlobalDataField::INT32:
            out.Int(FieldAt<int32_t>(record, field, index));
            break;
        case sGlobalDataField::INT64:
            out.Int64(FieldAt<int64_t>(record, field, index));
            break;
        case sGlobalDataField::FLOAT:
            WriteNumber(out, FieldAt<float>(record, field, index));
            break;
        case sGlobalDataField::INT16:
            out.Int(FieldAt<int16_t>(record, field, index));
            break;
    }
}

void WriteRecord(Writer& out, const sGlobalData& record) {
    int count = 0;
    const sGlobalDataField* fields = GetGlobalDataFields(count);
    out.StartObject();
    for (int i = 0; i < count; ++i) {
        const sGlobalDataField& field = fields[i];
        out.Key(field.m_szName);
        if (field.m_nCount == 1) {
            WriteFieldValue(out, record, field, 0);
            continue;
        }
        out.StartArray();
        for (int item = 0; item < field.m_nCount; ++item) WriteFieldValue(out, record, field, item);
        out.EndArray();
    }
    out.EndObject();
}

// One layout of placed-tower records, by base: the field's or a formation slot's.
void WriteTowers(Writer& out, const std::map<int, sTowerSaveInfo>& layout) {
    out.StartArray();
    for (const auto& entry : layout) {
        const sTowerSaveInfo& tower = entry.second;
        out.StartObject();
        out.Key("base");
        out.Int(entry.first);
        out.Key("m_nSaveType");
        out.Int(tower.m_nSaveType);
        out.Key("m_nTowerID");
        out.Int(tower.m_nTowerID);
        out.Key("m_vec2AimDirection");
        out.StartArray();
        WriteNumber(out, tower.m_vec2AimDirection.x);
        WriteNumber(out, tower.m_vec2AimDirection.y);
        out.EndArray();
        out.Key("m_fStartDelay");
        WriteNumber(out, tower.m_fStartDelay);
        out.Key("m_fEndDelay");
        WriteNumber(out, tower.m_fEndDelay);
        out.Key("m_sWordParam");
        out.StartObject();
        out.Key("m_nWordIndex");
        out.Int(tower.m_sWordParam.m_nWordIndex);
        out.EndObject();
        out.EndObject();
    }
    out.EndArray();
}

const char* SceneName(engine::Scene* scene) {
    if (!scene) return "";
    if (dynamic_cast<GameScene*>(scene)) return "GameScene";
    if (dynamic_cast<LogoScene*>(scene)) return "LogoScene";
    if (dynamic_cast<StoryScene*>(scene)) return "StoryScene";
    if (dynamic_cast<MidScene*>(scene)) return "MidScene";
    if (dynamic_cast<ResetScene*>(scene)) return "ResetScene";
    if (dynamic_cast<MainScene*>(scene)) return "MainScene";
    return "Scene";
}

// What the battle on screen counted: coins the box dropped, coins the finger caught, coins hit.
void WriteBattle(Writer& out) {
    GameScene* scene = GameScene::GetInstance();
    CoinBox* box = scene ? scene->GetCoinBox() : nullptr;
    out.StartObject();
    out.Key("coinsDropped");
    out.Int64(box ? box->GetCoinDroppedNum() : 0);
    out.Key("coinsCollected");
    out.Int64(scene ? scene->GetCollectedCoinNum() : 0);
    out.Key("coinsHit");
    out.Int64(scene ? scene->GetHitCoinNum() : 0);
    out.Key("coinsOnScreen");
    out.Int(scene ? scene->GetCurCoinNum() : 0);
    out.EndObject();
}

// Which windows are shown, and in the function window which tab and which build panel (-1: none).
void WriteUi(Writer& out) {
    UIManager* windows = UIManager::GetInstance();
    out.StartObject();
    out.Key("visibleWindows");
    out.StartArray();
    for (int type = 0; type < WND_NONE; ++type) {
        if (windows->IsWndVisible(type)) out.Int(type);
    }
    out.EndArray();
    auto* func = dynamic_cast<FuncWnd*>(windows->GetWndByType(WND_FUNC));
    bool open = func && windows->IsWndVisible(WND_FUNC);
    int tab = -1;
    int buildSub = -1;
    for (int i = 0; open && i < FuncWnd::kTabCount; ++i) {
        if (func->IsPartVisible(i)) tab = i;
    }
    for (int i = BUILD_SUB_BUILD_TOWER; open && i <= BUILD_SUB_UNLOCK_BASE; ++i) {
        if (func->IsBuildPartSubPartVisible(i)) buildSub = i;
    }
    out.Key("funcTab");
    out.Int(tab);
    out.Key("buildSubPart");
    out.Int(buildSub);
    out.EndObject();
}

// What the boss fight showed during the run: every state a boss entered, in order, and the kinds of the
// skill balls and objects that were on the field.
struct sBossSeen {
    std::vector<int> states;
    std::set<int> skillKinds;
};
sBossSeen& BossSeen() {
    static sBossSeen seen;
    return seen;
}

void WriteInts(Writer& out, const std::vector<int>& values) {
    out.StartArray();
    for (int value : values) out.Int(value);
    out.EndArray();
}

// The running stage, its flow state, each boss on the field and what was seen; the windows on screen.
void WriteBoss(Writer& out) {
    BossManager* manager = BossManager::GetInstance();
    GameScene* scene = GameScene::GetInstance();
    out.StartObject();
    out.Key("stage");
    out.Int(manager->GetCurBossStageID());
    out.Key("fightState");
    out.Int(manager->GetState());
    out.Key("bosses");
    out.StartArray();
    for (const auto& entry : manager->GetAllBoss()) {
        auto* boss = scene ? static_cast<Boss*>(scene->GetThing(entry.first)) : nullptr;
        if (!boss) continue;
        out.StartObject();
        out.Key("kind");
        out.Int(boss->GetInfo() ? boss->GetInfo()->m_nType : 0);
        out.Key("state");
        out.Int(boss->GetState());
        out.Key("hp");
        out.Int(boss->GetCurHP(0));
        out.Key("timeLeft");
        out.Double(boss->GetLingerTimeLeft());
        out.EndObject();
    }
    out.EndArray();
    out.Key("statesSeen");
    WriteInts(out, BossSeen().states);
    out.Key("skillKindsSeen");
    WriteInts(out, std::vector<int>(BossSeen().skillKinds.begin(), BossSeen().skillKinds.end()));
    out.Key("windows");
    std::vector<int> shown;
    for (int type = 0; type < WND_NONE; ++type)
        if (UIManager::GetInstance()->IsWndVisible(type)) shown.push_back(type);
    WriteInts(out, shown);
    out.EndObject();
}

// Who the player is on the server, without the login id, key or social id.
void WriteAccount(Writer& out) {
    const sAccountInfo* account = SaveDataCenter::GetInstance()->GetAccountInfo();
    out.StartObject();
    out.Key("m_nUserID");
    out.Int(account->m_nUserID);
    out.Key("m_strName");
    out.String(account->m_strName.c_str());
    out.Key("m_nLikeNum");
    out.Int(account->m_nLikeNum);
    out.Key("m_nInviteNum");
    out.Int(account->m_nInviteNum);
    out.EndObject();
}

void WriteOnline(Writer& out) {
    out.StartObject();
    out.Key("loggedIn");
    out.Bool(ClientManager::GetInstance()->IsLogin());
    out.Key("worldUserID");
    out.Int(ClientManager::GetInstance()->GetCurGameUserID());
    out.Key("energy");
    out.Int(EnergyManager::GetInstance()->GetCurEnergyUnitNum());
    out.EndObject();
}

// The angel on screen: its state, whether a tap counts now, and where it is in frame pixels (origin top
// left, as the input script's taps).
void WriteAngel(Writer& out) {
    Angle* angel = AngleManager::GetInstance()->GetCurrentAngle();
    out.StartObject();
    out.Key("onScreen");
    out.Bool(angel != nullptr);
    if (angel && angel->getParent()) {
        out.Key("state");
        out.Int(angel->GetState());
        out.Key("canAttack");
        out.Bool(angel->CanAttack());
        const engine::Vec2 at = angel->getParent()->convertToWorldSpace(angel->getPosition());
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        const engine::Size frame = view->getFrameSize();
        const engine::Size visible = view->getVisibleSize();
        out.Key("frameX");
        WriteNumber(out, at.x * frame.width / visible.width);
        out.Key("frameY");
        WriteNumber(out, frame.height - at.y * frame.height / visible.height);
    }
    out.EndObject();
}

// A design point (origin bottom left) in frame pixels (origin top left), as the input and screenshots give
// them.
engine::Vec2 ToFrame(engine::Vec2 point) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return point;
    const engine::Size frame = view->getFrameSize();
    const engine::Size visible = view->getVisibleSize();
    return engine::Vec2(point.x * frame.width / visible.width,
                        frame.height - point.y * frame.height / visible.height);
}

void WritePoint(Writer& out, engine::Vec2 point) {
    out.StartArray();
    WriteNumber(out, point.x);
    WriteNumber(out, point.y);
    out.EndArray();
}

// The widgets the tutorial points at, as [left, top, width, height] in frame pixels while they and their
// window are shown.
void WriteGuideWidgets(Writer& out) {
    const std::pair<int, const char*> widgets[] = {
        {WND_BATTLE, "FuncBtn"},  {WND_BATTLE, "SocialBtn"},       {WND_FUNC, "UnlockBtn"},
        {WND_FUNC, "RightBtn"},   {WND_FUNC, "LeftBtn"},           {WND_FUNC, "SellTowerBtn"},
        {WND_FUNC, "techSelect"}, {WND_FRIEND_BATTLE, "StealBtn"},
    };
    UIManager* windows = UIManager::GetInstance();
    out.StartObject();
    for (const auto& [type, name] : widgets) {
        engine::Node* widget = windows->IsWndVisible(type) ? windows->GetWidgetByName(type, name) : nullptr;
        bool shown = widget != nullptr;
        for (engine::Node* node = widget; shown && node; node = node->getParent()) shown = node->isVisible();
        if (!shown) continue;
        const engine::Size size = widget->getContentSize();
        engine::Vec2 a = ToFrame(widget->convertToWorldSpace(engine::Vec2::ZERO));
        engine::Vec2 b = ToFrame(widget->convertToWorldSpace(engine::Vec2(size.width, size.height)));
        out.Key(name);
        out.StartArray();
        for (float value :
             {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)})
            WriteNumber(out, value);
        out.EndArray();
    }
    out.EndObject();
}

// The animal the step follows, in frame pixels, while it is on the field (null otherwise), for a script to
// put a finger on it.
void WriteFollowed(Writer& out, const GuidManager& guide) {
    GameScene* scene = GameScene::GetInstance();
    Coin* coin = scene && guide.GetFollowedCoinID() ? scene->GetCoinByID(guide.GetFollowedCoinID()) : nullptr;
    if (coin && coin->getParent()) {
        WritePoint(out, ToFrame(coin->getParent()->convertToWorldSpace(coin->getPosition())));
    } else {
        out.Null();
    }
}

// The tutorial: the stored step and, while its layer lives, the step's phase, the tip panel on screen, the
// mask's hole (centre and size in frame pixels, seconds since it last shrank in) and the pointer animals of
// the three slots (null: empty), with the animal the step follows.
void WriteGuide(Writer& out) {
    out.StartObject();
    out.Key("step");
    out.Int(GuidManager::GetGuidStep());
    GuidManager* guide = GuidManager::GetInstance();
    out.Key("layer");
    out.Bool(guide != nullptr);
    if (guide) {
        out.Key("subState");
        out.Int(guide->GetSubState());
        engine::Node* panel = guide->GetCurTips();
        out.Key("panel");
        out.String(panel && panel->isVisible() ? panel->getName().c_str() : "");
        if (GuidMask* mask = guide->GetMask()) {
            const float scale = ToFrame(engine::Vec2(1, 0)).x - ToFrame(engine::Vec2::ZERO).x;
            out.Key("mask");
            out.StartObject();
            out.Key("shown");
            out.Bool(mask->IsShow());
            out.Key("centre");
            WritePoint(out, ToFrame(mask->GetPoint()));
            out.Key("size");
            WriteNumber(out, mask->GetSize() * scale);
            out.Key("target");
            out.Int(mask->m_nCurTarget);
            out.Key("age");
            WriteNumber(out, mask->GetReplayTime());
            out.EndObject();
        }
        out.Key("pointers");
        out.StartArray();
        for (int slot = 0; slot < GuidManager::kPointerSlots; ++slot) {
            engine::Node* pointer = guide->GetPointer(slot);
            if (pointer) {
                WritePoint(out, ToFrame(pointer->getParent()->convertToWorldSpace(pointer->getPosition())));
            } else {
                out.Null();
            }
        }
        out.EndArray();
        out.Key("followed");
        WriteFollowed(out, *guide);
    }
    out.Key("widgets");
    WriteGuideWidgets(out);
    out.EndObject();
}

// The three formation slots as stored, each a layout like "towers".
void WriteFormations(Writer& out) {
    out.StartArray();
    for (int slot = 0; slot < FormationWnd::kSlotCount; ++slot)
        WriteTowers(out, SaveDataCenter::GetInstance()->LoadFormation(slot));
    out.EndArray();
}

// The bases of the battle on screen, by base id: whether each is open, and the tower object standing on it
// with the settings it plays by and whether it is paused or hidden.
void WriteField(Writer& out) {
    GameScene* scene = GameScene::GetInstance();
    GameMainLayer* main = scene ? scene->GetMainLayer() : nullptr;
    static const std::map<int, Base*> kNoBases;
    out.StartArray();
    for (const auto& [baseID, base] : main ? main->GetBases() : kNoBases) {
        TowerBase* tower = base->GetTower();
        out.StartObject();
        out.Key("base");
        out.Int(baseID);
        out.Key("unlocked");
        out.Bool(base->IsUnLock());
        out.Key("tower");
        out.Int(tower ? tower->GetTowerID() : 0);
        if (tower) {
            out.Key("startDelay");
            WriteNumber(out, tower->GetStartDelay());
            out.Key("endDelay");
            WriteNumber(out, tower->GetEndDelay());
            out.Key("paused");
            out.Bool(tower->IsPause());
            out.Key("visible");
            out.Bool(tower->isVisible());
        }
        out.EndObject();
    }
    out.EndArray();
}

// The red dots as the reminder engine last told them, by remind type: the sub-types that are on (0 for a
// type without sub-types); and whether the HUD's two buttons show their dot.
std::map<int, std::set<int>>& RemindOn() {
    static std::map<int, std::set<int>> on;
    return on;
}

void WriteMark(Writer& out, const char* key, const char* button) {
    engine::Node* holder = UIManager::GetInstance()->GetWidgetByName(WND_BATTLE, button);
    engine::Node* mark = WndBase::FindWidget(holder, "remindMark");
    out.Key(key);
    out.Bool(mark && mark->isVisible());
}

void WriteRemind(Writer& out) {
    out.StartObject();
    WriteMark(out, "funcMark", "FuncBtn");
    WriteMark(out, "socialMark", "SocialBtn");
    out.Key("on");
    out.StartObject();
    for (const auto& [type, subTypes] : RemindOn()) {
        if (subTypes.empty()) continue;
        out.Key(std::to_string(type).c_str());
        WriteInts(out, std::vector<int>(subTypes.begin(), subTypes.end()));
    }
    out.EndObject();
    out.EndObject();
}

}  // namespace

void StateDump::Watch() {
    engine::Director* director = engine::Director::getInstance();
    director->getEventDispatcher()->addCustomEventListener(
        EVENT_BOSS_STATE_CHANGE, [](engine::EventCustom* e) {
            if (auto* change = static_cast<sBossStateChangeInfo*>(e->getUserData()))
                BossSeen().states.push_back(change->m_nNewState);
        });
    director->getScheduler()->schedule(
        [](float) {
            GameScene* scene = GameScene::GetInstance();
            if (!scene) return;
            for (const auto& entry : scene->GetAllBossThing())
                if (entry.second->GetType() == THING_BOSS_SKILL)
                    BossSeen().skillKinds.insert(static_cast<BossThing*>(entry.second)->GetBossThingType());
        },
        &BossSeen(), 0, false, "StateDumpBossWatch");
    UIRemindManager::GetInstance()->AddCallBack(&RemindOn(), [](int type, int subType, bool on) {
        if (on) {
            RemindOn()[type].insert(subType);
        } else {
            RemindOn()[type].erase(subType);
        }
    });
}

namespace {

void WriteOwnRecord(Writer& out) {
    WriteRecord(out, *SaveDataCenter::GetInstance()->GetGlobalData(true));
}

void WriteOwnTowers(Writer& out) {
    WriteTowers(out, SaveDataCenter::GetInstance()->GetAllTowerInfo());
}

void WriteScene(Writer& out) {
    out.String(SceneName(engine::Director::getInstance()->getRunningScene()));
}

// The dump's sections in their order: a new part of the game adds a row.
const struct {
    const char* key;
    void (*write)(Writer& out);
} kSections[] = {
    {"record", WriteOwnRecord},
    {"towers", WriteOwnTowers},
    {"scene", WriteScene},
    {"battle", WriteBattle},
    {"ui", WriteUi},
    {"boss", WriteBoss},
    {"account", WriteAccount},
    {"online", WriteOnline},
    {"angel", WriteAngel},
    {"guide", WriteGuide},
    {"formations", WriteFormations},
    {"field", WriteField},
    {"remind", WriteRemind},
};

}  // namespace

std::string StateDump::Text() {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    for (const auto& section : kSections) {
        out.Key(section.key);
        section.write(out);
    }
    out.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool StateDump::Write(const std::string& path, std::string& error) {
    if (!OutputPath::prepare(path, error)) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << Text();
    file.close();
    if (!file) {
        error = "cannot write the state dump " + path;
        return false;
    }
    return true;
}
