#pragma once

#include <string>
#include <vector>

#include "../world/world_test_support.h"
#include "data/bullet_config.h"
#include "effects/particle_manager.h"
#include "engine/armature/armature.h"
#include "world/base.h"
#include "world/bullet_base.h"
#include "world/tower_base.h"
#include "world/tower_general.h"

// A bullet that stays where it is put and remembers its source and target.
class ProbeBullet : public BulletBase {
public:
    static BulletBase* Make(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
        auto* bullet = new ProbeBullet();
        if (!bullet->init(info, direction, target)) {
            delete bullet;
            return nullptr;
        }
        bullet->autorelease();
        return bullet;
    }
    void SetSource(Thing* thing) override { source = thing; }
    void SetTarget(Thing* thing) override { target = thing; }
    Thing* source = nullptr;
    Thing* target = nullptr;
};

// The battle scene of the world tests with tower tables over the three small armatures of
// tests/fixtures/towers (t_gen with fire points pos1 and pos2 and effect point effect1, t_stalk, t_cannon;
// each "attack" lasts 48 frames with "fire" at frame 12). Views: 1 general (two fire entries, a TowerFlash
// effect shown on "fire" and hidden on "hide"), 2 stalk, 3 word tower and 4 word stalk with an empty entry, 5
// cannon, 9 of a type without class. Bullet rows 1-3 are probes; towers 1-5 of the same ids (3 and 4 on word
// node 1), 9 and 8 (missing view).
class TowerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({std::string(IDLE_TEST_FIXTURES_DIR) + "/towers"});
        BulletBase::GetKindTable()[BULLET_GENERAL] = &ProbeBullet::Make;
        SetFile("ParticleConfig.xml", R"(
            <Particle id="TowerFlash" type="fram"><Fram res="Image/Tower/flash.png"/></Particle>
            <Particle id="PointAim" type="fram"><Fram res="Image/Tower/flash.png"/></Particle>)");
        ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
        SetViews(R"(
            <view id="1" type="1" scale="1" sound="" aim="1,0,40" collider="-30,0,60,90" anchorPoint="0.5,0"
                  effect1="true,fire,effect1,TowerFlash" effect2="false,hide,effect1,TowerFlash"
                  res="t_gen" rotationRange="-60,60" bullet1="1,fire,pos1" bullet2="2,fire,pos2" attackCD="1.0"/>
            <view id="2" type="2" scale="1" sound="" aim="0,0,40" collider="-30,0,60,90" anchorPoint="0.5,0"
                  res="t_stalk" stalkName="stalk" headName="head" rotationRange="-60,60" bullet1="1,fire,pos1"
                  attackCD="1.0"/>
            <view id="3" type="1" scale="1" sound="" aim="1,0,40" collider="-30,0,60,90" anchorPoint="0.5,0"
                  res="t_gen" rotationRange="-60,60" bullet1="0,fire,pos1" attackCD="1.0"/>
            <view id="4" type="2" scale="1" sound="" aim="0,0,40" collider="-30,0,60,90" anchorPoint="0.5,0"
                  res="t_stalk" stalkName="stalk" headName="head" rotationRange="-60,60" bullet1="0,fire,pos1"
                  attackCD="1.0"/>
            <view id="5" type="5" scale="1" sound="" aim="1,0,40" collider="-30,0,60,90" anchorPoint="0.5,0"
                  res="t_cannon" cannonName="cannon" rotationRange="-60,60" bullet1="1,fire,pos1" attackCD="1.0"/>
            <view id="9" type="7" scale="1" sound="" aim="1,0,40" collider="-30,0,60,90" anchorPoint="0.5,0"/>)");
        SetFile("TowerConfig.xml", R"(
            <tower id="1" type="1" towerViewID="1"/> <tower id="2" type="2" towerViewID="2"/>
            <tower id="3" type="3" towerViewID="3" saveType="1" wordID="1"/>
            <tower id="4" type="4" towerViewID="4" saveType="1" wordID="1"/>
            <tower id="5" type="5" towerViewID="5"/> <tower id="9" type="9" towerViewID="9"/>
            <tower id="8" type="8" towerViewID="8"/>)");
        SetFile("WordConfig.xml", R"(<word resID="0"/><word resID="1"/><word resID="2"/>
                                     <node id="1" wordList="0,1,2" bulletList="1,1,3"/>)");
        SetFile("BulletConfig.xml", R"(<bullet id="1" type="1" sound=""/> <bullet id="2" type="1" sound=""/>
                                       <bullet id="3" type="1" sound=""/>)");
        DataCenter* tables = DataCenter::GetInstance();
        ASSERT_TRUE(tables->LoadTowerViewConfig(false));
        ASSERT_TRUE(tables->LoadTowerConfig(false));
        ASSERT_TRUE(tables->LoadTowerWordConfig(false));
        ASSERT_TRUE(tables->LoadBulletConfig(false));
    }

    void TearDown() override {
        BulletBase::GetKindTable().erase(BULLET_GENERAL);
        WorldTest::TearDown();
    }

    static void SetViews(const std::string& rows) {
        engine::FileUtils::getInstance()->addMemoryFile(
            "Config/TowerViewConfig.xml", R"(<root initAttackStartDelayPre="0.5">)" + rows + "</root>");
    }

    // A tower of the id standing at the point of the tower layer, aiming straight up at distance 150.
    template <class Tower = TowerGeneral>
    Tower* AddTower(int towerID, engine::Vec2 at = engine::Vec2(480, 200)) {
        TowerBase* tower = TowerBase::CreateTower(towerID);
        if (!tower) return nullptr;
        SubLayer(MAIN_LAYER_TOWER_FRONT)->addChild(tower);
        tower->setPosition(at);
        tower->SetAimDirection(engine::Vec2(0, 150));
        tower->RestInitAttack();
        return static_cast<Tower*>(tower);
    }

    std::vector<ProbeBullet*> Bullets() {
        std::vector<ProbeBullet*> bullets;
        for (auto& entry : scene->GetAllBullet()) bullets.push_back(static_cast<ProbeBullet*>(entry.second));
        return bullets;
    }

    // Steps until the first bullet appears, at most the given frames; the frames it took, or -1.
    int FramesToFirstBullet(int most) {
        for (int frame = 1; frame <= most; ++frame) {
            step(1);
            if (!scene->GetAllBullet().empty()) return frame;
        }
        return -1;
    }
};
