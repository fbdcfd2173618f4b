#pragma once

#include <string>
#include <vector>

#include "../world/world_test_support.h"
#include "data/bullet_config.h"
#include "effects/particle_manager.h"
#include "engine/armature/armature.h"
#include "world/base.h"
#include "world/bullets/bullet_base.h"
#include "world/bullets/bullet_kinds.h"
#include "world/tower_base.h"
#include "world/tower_general.h"

// The battle scene of the world tests with tower tables over the small armatures of tests/fixtures/towers
// (t_gen with fire points pos1 and pos2 and effect point effect1, t_stalk and t_cannon, whose "attack" lasts
// 48 frames with "fire" at frame 12; t_light with "zhunbei" of 6 frames; t_eat). Views: 1 general (two fire
// entries, a TowerFlash effect shown on "fire" and hidden on "hide"), 2 stalk, 3 word tower and 4 word stalk
// with an empty entry, 5 cannon, 6 lightning with three entries at pos1 (scan every 0.1 s, cone 60 degrees),
// 7 lightning without entries, 10 eat-in-out (both mouths 100 above the anchor, 5 coins at most, 2 a volley
// every 0.25 s, damage 10), 9 of a type without class. Bullet rows 1-3 are plain shots that stand still.
// Towers 1-7 and 10 use the views of their ids (3 and 4 on word node 1), 9 and 8 (a missing view).
class TowerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({std::string(IDLE_TEST_FIXTURES_DIR) + "/towers"});
        SetTable("ParticleConfig.xml", R"(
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
            <view id="6" type="4" scale="1" sound="" aim="1,0,40" collider="-30,0,60,90" anchorPoint="0.5,0"
                  res="t_light" rotationRange="-60,60" bullet1="1,fire,pos1" bullet2="2,fire,pos1"
                  bullet3="3,fire,pos1" attackCD="1.0" detectTimeCD="0.1" detectOffsetDistance="0"
                  detectMinDistance="0" detectRadius="600" detectAngle="60"/>
            <view id="7" type="4" scale="1" sound="" aim="1,0,40" collider="-30,0,60,90" anchorPoint="0.5,0"
                  res="t_light" rotationRange="-60,60" attackCD="1.0" detectTimeCD="0.1" detectRadius="600"
                  detectAngle="60"/>
            <view id="10" type="3" scale="1" sound="" aim="1,0,40" collider="-30,0,60,90" anchorPoint="0.5,0"
                  res="t_eat" stalkName="stalk" headName="head" rotationRange="-60,60" coinOutRange="-10,10"
                  suckInRange="0,90" coinOutSpeed="100,200" nextCoinOutTime="0.25" coinOutNumPerTime="2"
                  suckCoinTime="1" mouthEatPos="50,100" mouthOutPos="50,100" maxEatCoinNum="5" damage="10"
                  suckSpeed="100" suckRadius="60" restTime="1" bossCoinOutRange="-10,10"
                  bossCoinOutNumPerTime="1" bossNextCoinOutTime="0.2" bossBulletID="1" bossBulletNum="3,5"/>
            <view id="9" type="7" scale="1" sound="" aim="1,0,40" collider="-30,0,60,90" anchorPoint="0.5,0"/>)");
        SetTable("TowerConfig.xml", R"(
            <tower id="1" type="1" towerViewID="1"/> <tower id="2" type="2" towerViewID="2"/>
            <tower id="3" type="3" towerViewID="3" saveType="1" wordID="1"/>
            <tower id="4" type="4" towerViewID="4" saveType="1" wordID="1"/>
            <tower id="5" type="5" towerViewID="5"/> <tower id="9" type="9" towerViewID="9"/>
            <tower id="8" type="8" towerViewID="8"/> <tower id="6" type="6" towerViewID="6"/>
            <tower id="7" type="7" towerViewID="7"/> <tower id="10" type="10" towerViewID="10"/>)");
        SetTable("WordConfig.xml", R"(<word resID="0"/><word resID="1"/><word resID="2"/>
                                     <node id="1" wordList="0,1,2" bulletList="1,1,3"/>)");
        SetTable("BulletConfig.xml", R"(
            <bullet id="1" type="1" res="" speed="0" collider="5" damage="1"/>
            <bullet id="2" type="1" res="" speed="0" collider="5" damage="1"/>
            <bullet id="3" type="1" res="" speed="0" collider="5" damage="1"/>)");
        DataCenter* tables = DataCenter::GetInstance();
        ASSERT_TRUE(tables->LoadTowerViewConfig(false));
        ASSERT_TRUE(tables->LoadTowerConfig(false));
        ASSERT_TRUE(tables->LoadTowerWordConfig(false));
        ASSERT_TRUE(tables->LoadBulletConfig(false));
    }

    static void SetViews(const std::string& rows) {
        SetFile("Config/TowerViewConfig.xml", R"(<root initAttackStartDelayPre="0.5">)" + rows + "</root>");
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

    std::vector<BulletBase*> Bullets() {
        std::vector<BulletBase*> bullets;
        for (auto& entry : scene->GetAllBullet()) bullets.push_back(static_cast<BulletBase*>(entry.second));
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
