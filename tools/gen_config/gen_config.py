#!/usr/bin/env python3
"""Writes the configuration tables of the game's store (Resources/Config/) and the six string tables.

The tables follow patterns (every scene repeats the same ladders with scaled costs, tower chains, bullet rows
of every kind), so they are generated here and the output is checked in. Run it, then commit what changed:
    tools/gen_config/gen_config.py [output folder]
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the tool folder free of caches
from xml.sax.saxutils import quoteattr

import output  # noqa: E402

CONFIG = os.path.join(output.output_root(), "Resources", "Config")


def attrs(row):
    return " ".join("%s=%s" % (k, quoteattr(str(v))) for k, v in row.items())


def element(name, row):
    return "<%s %s/>" % (name, attrs(row)) if row else "<%s/>" % name


def write(name, lines):
    output.write(os.path.join(CONFIG, name), output.xml_head("gen_config.py") + "\n".join(lines) + "\n")


def flat_table(name, rows, root_attrs=None, row_name="row"):
    head = "<root %s>" % attrs(root_attrs) if root_attrs else "<root>"
    write(name, [head] + ["  " + element(row_name, r) for r in rows] + ["</root>"])


def scene_table(name, rows_of_scene):
    lines = ["<root>"]
    for scene in range(len(SCENES)):
        lines.append("  <scene>")
        lines += ["    " + element("level", r) for r in rows_of_scene(scene)]
        lines.append("  </scene>")
    write(name, lines + ["</root>"])


def join(values):
    return ",".join(str(v) for v in values)


# ---- world economy

SCENES = [
    dict(src="SceneBg0", size="960,900", baseID=join(range(1, 11)), cost=0),
    dict(src="SceneBg1", size="1200,900", baseID=join(range(1, 15)), cost=5000),
    dict(src="SceneBg2", size="1600,900", baseID=join(range(1, 19)), cost=100000),
    dict(src="SceneBg3", size="1600,900", baseID=join(range(1, 19)), cost=2000000),
]
COST_SCALE = [1, 10, 100, 1000]  # later scenes price their ladders higher


def scene_rows():
    rows = []
    for i, s in enumerate(SCENES):
        rows.append(dict(src=s["src"], size=s["size"], baseID=s["baseID"], musicID="bg", groundHeight=100,
                         cost=s["cost"], desc="Scene%dDesc" % i, title="Scene%dTitle" % i))
    return rows


def ladder(costs, scene, make):
    return [dict(make(level), cost=costs[level] * COST_SCALE[scene]) for level in range(len(costs))]


BOX_COSTS = [0, 250, 1000, 5000, 20000]
CLICK_COSTS = [0, 200, 600, 1500, 4000, 10000, 25000, 60000, 150000, 400000]
CLICK_NUMS = [(1, 1), (1, 2), (2, 2), (2, 3), (3, 3), (3, 4), (4, 4), (4, 5), (5, 5), (5, 6)]
AUTO_COSTS = [500, 1500, 4000, 10000, 25000, 60000, 150000, 400000]
AUTO_TIMES = [5.0, 4.0, 3.0, 2.5, 2.0, 1.5, 1.0, 0.5]
MAXCOIN_COSTS = [0, 300, 1000, 3000, 8000, 20000, 50000]
MAXCOIN_NUMS = [30, 40, 50, 60, 80, 100, 120]
COLLECTOR_COSTS = [800, 3000, 12000, 50000]
COLLECTOR_NUMS = [1, 2, 2, 3]


def box_rows(scene):
    return ladder(BOX_COSTS, scene, lambda l: dict(
        coinMinLevel=1, coinMaxLevel=2 + l, icon=[2, 2, 3, 3, 3][l], desc="TechBoxDesc", title="TechBoxTitle"))


def click_rows(scene):
    return ladder(CLICK_COSTS, scene, lambda l: dict(
        minNum=CLICK_NUMS[l][0], maxNum=CLICK_NUMS[l][1], desc="TechClickPowerDesc", title="TechClickPowerTitle"))


def auto_rows(scene):
    return ladder(AUTO_COSTS, scene, lambda l: dict(
        time=AUTO_TIMES[l], desc="TechAutoClickDesc", title="TechAutoClickTitle"))


def maxcoin_rows(scene):
    return ladder(MAXCOIN_COSTS, scene, lambda l: dict(
        desc="TechMaxSceneCoinDesc", title="TechMaxSceneCoinTitle", num=MAXCOIN_NUMS[l]))


def collector_rows(scene):
    return ladder(COLLECTOR_COSTS, scene, lambda l: dict(
        src="collector1,1.0", speed=60, scale=0.5, num=COLLECTOR_NUMS[l], suckHeight=120, suckWidth=80,
        suckPower=200, desc="TechCollectorDesc", title="TechCollectorTitle", collider="-20,0,40,30"))


# Technology lines in tab order: (name, type, shown maximum + 1 icons, clip marks).
TECH_LINES = [
    ("Box", 2, len(BOX_COSTS), "2,4"),
    ("ClickPower", 3, len(CLICK_COSTS), "5"),
    ("MaxSceneCoin", 4, len(MAXCOIN_COSTS), "3"),
    ("AutoClick", 1, len(AUTO_COSTS) + 1, "4"),
    ("Collector", 6, len(COLLECTOR_COSTS) + 1, "2"),
    ("Angel", 7, 3 + 1, "2"),
    ("Scene", 5, len(SCENES), "2"),
]


def tech_rows(scene):
    rows = []
    for i, (name, kind, icons, clip) in enumerate(TECH_LINES):
        rows.append(dict(type=kind, firstTitle="Tech%sFirstTitle" % name, firstDesc="Tech%sFirstDesc" % name,
                         lockingDesc="Tech%sLocking" % name, preTechItemLevelUpNum=0 if i == 0 else 1,
                         clip=clip, iconRes=join(["TechIcon%s" % name] * icons)))
    return rows


def coin_rows():
    return [dict(id=i, level=i, res="Coin%d" % i, freezeRes="", money=2 ** (i - 1), life=10 * 2 ** (i - 1),
                 radius=16 + 2 * i, sound="coinRise,coinBounce") for i in range(1, 7)]


# Base columns left to right; the first of each pair stands on the lower row.
BASE_COLUMNS = [(17, 15), (13, 11), (9, 3), (7, 1), (6, 5), (8, 2), (10, 4), (14, 12), (18, 16)]
LOWER_ROW = {6, 7, 8, 9, 10, 13, 14, 17, 18}
BASE_PRICES = [10, 100, 300, 600, 1000, 2000, 4000, 8000, 15000, 30000, 60000, 120000, 250000, 500000, 1000000,
               2000000, 4000000, 8000000]


def base_rows():
    rows = []
    for column, pair in enumerate(BASE_COLUMNS):
        for base in pair:
            rows.append(dict(id=base, x=(column - 4) * 96, y=200 if base in LOWER_ROW else 280, res="BasePic",
                             collider="-40,-20,80,60"))
    return sorted(rows, key=lambda r: r["id"])


# ---- towers

# type: (first id, bullets by level, view type, flags)
TOWER_TYPES = [
    (1, 101, [1, 4, 7, 10, 20, 21, 2, 9, 3, 5, 6], 1, {}),
    (2, 201, [8, 11, 12, 15, 14, 19, 999, 1, 1, 1, 1, 1, 1], 2, {}),
    (3, 301, [None, None, None], 3, {}),
    (4, 401, [16] * 6, 4, {}),
    (5, 501, [2, 2, 1], 5, dict(unlockByShop="true")),
    (6, 601, [0, 0, 0], 1, dict(saveType=1)),
    (10, 1001, [1, 1], 1, {}),
    (16, 1601, [1] * 6, 1, dict(numType="true")),
]
FIRST_COSTS = {1: 50, 2: 100, 3: 500, 4: 2000, 5: 0, 6: 5000, 10: 0, 16: 0}
SECOND_COSTS = {1: 80, 2: 300}
UNLOCKS = {101: 201, 201: 301, 301: 401, 401: 601}
WORD_NODES = {601: 1, 602: 1, 603: 2}
ARMATURES = {1: "tower_general", 2: "tower_stalk", 3: "tower_eat", 4: "tower_lightning", 5: "tower_cannon"}


def level_costs(kind, count):
    first = FIRST_COSTS[kind]
    costs = [first]
    for level in range(1, count):
        if level == 1 and kind in SECOND_COSTS:
            costs.append(SECOND_COSTS[kind])
        else:
            costs.append(int(round(max(costs[-1], 50) * 1.6)))
    return costs


def towers():
    rows, views = [], []
    for kind, first, bullets, view_type, flags in TOWER_TYPES:
        costs = level_costs(kind, len(bullets))
        for level, bullet in enumerate(bullets):
            tid = first + level
            last = level == len(bullets) - 1
            row = dict(id=tid, type=kind)
            if level == 0:
                row["first"] = "true"
            row.update(flags)
            if tid in UNLOCKS:
                row["unlockTowerID"] = UNLOCKS[tid]
            row.update(nextLevel=0 if last else tid + 1, cost=costs[level], towerViewID=tid,
                       desc="TowerDesc%d" % kind, name="TowerName%d" % kind)
            if tid in WORD_NODES:
                row["wordID"] = WORD_NODES[tid]
            rows.append(row)
            views.append(view(tid, view_type, bullet, len(views)))
    return rows, views


def view(tid, view_type, bullet, n):
    row = dict(id=tid, type=view_type, scale=0.6, beforeBase=n % 2, sound="towerFire",
               aim="%d,0,40" % (n % 3), collider="-30,0,60,90", anchorPoint="0.5,0", baseOffset="0,20")
    if tid == 101:
        row["effect1"] = "true,fire,effect1,TowerFlash"
        row["effect2"] = "false,hide,effect1,TowerFlash"
    row["res"] = ARMATURES[view_type]
    if view_type in (2, 3):
        row.update(stalkName="stalk", headName="head")
    if view_type == 5:
        row["cannonName"] = "cannon"
    row["rotationRange"] = "-60,60"
    if view_type == 3:
        row.update(coinOutRange="-45,45", suckInRange="-40,40", mouthEatPos="0,80", mouthOutPos="0,90",
                   coinOutSpeed="300,450", nextCoinOutTime=0.3, coinOutNumPerTime=2, suckCoinTime=2,
                   maxEatCoinNum=5, damage=10, suckSpeed=400, suckRadius=150, restTime=2,
                   bossCoinOutRange="-30,30", bossCoinOutNumPerTime=1, bossNextCoinOutTime=0.5, bossBulletID=1,
                   bossBulletNum="3,5")
        return row
    row["bullet1"] = "%d,fire,pos1" % bullet
    row["attackCD"] = 1.0
    if view_type == 4:
        row.update(detectTimeCD=0.3, detectOffsetDistance=30, detectMinDistance=30, detectRadius=220,
                   detectAngle=60)
    return row


# ---- bullets: one row of every kind (id = kind), and the angel's two doubled prizes

def bullet_rows():
    common = dict(hitRes="HitFlash", bossHitRes="HitFlash", bossDamage=10)
    own = {
        1: dict(res="Bullet1", speed=600, coinSpeed=200, collider=12, damage=5),
        2: dict(res="Bullet2", explode="Boom1,Boom1,Boom1", explodePower=300, explodeRadius=80, explodeNum=3,
                explodeNextDelay=0.25, speed=500, explodeSpeed=200, collider=14, damage=8),
        3: dict(res="Bullet3", freeze="FreezeBurst", freezePer=0.3, freezeTime=3, freezeRadius=90, speed=500,
                collider=14, damage=4),
        4: dict(res="Bullet4", speed=550, coinSpeed=200, splitNum=3, delayTime=0.3, collider=12, damage=4),
        5: dict(res="Bullet5", coinSpeed=300, damage=6),
        6: dict(res="Bullet6", explode="VortexLoop", afterExplode="VortexEnd", speed=400, radius=120,
                suckPower=300, angle=30, damageTime=0.5, damage=3, time=3, collider=16),
        7: dict(res="Bullet7", speed=500, coinSpeed=200, collider=12, damage=6, delaySpeed=100,
                delayEndSpeed=600, delayTime=0.3),
        8: dict(res="Bullet8", wallTime=1.5, speed=700, collider=10, damage=5, attackNum=3, scaleTime=0.2,
                startY=-20, endY=20, angleDiffRange="-10,10"),
        9: dict(res="Bullet9", explode="Boom1", explodePower=250, explodeRadius=70, explodeNum=1,
                explodeNextDelay=0.25, speed=500, collider=14, damage=6),
        10: dict(res="Bullet10", speed=550, coinSpeed=200, collider=12, damage=4, dotNum=3, dotTriggerTime=0.5),
        11: dict(res="Bullet11", speed=300, collider=16, damage=3, time=4, scaleTime=0.3, hitScale=1.2,
                 angleDiffRange="-15,15", targetSpeed=200, towardTargetSpeedRate="0.5,1.0",
                 coinSpeedAffectRate=0.5),
        12: dict(res="Bullet12", boardRes="BoardLoop", startScale=0.5, endScale=1.0, scaleTime=0.3, collider=14,
                 boardCollider="-60,-10,120,20", speed=400, coinSpeedReducePer=0.5, damage="5,10", time=4,
                 hitCD=0.3),
        13: dict(res="Bullet13", explode="WordBurst", speed=500, toWordSpeed=400, time=3, detectRadius=100,
                 posIDList="1,2", damage=5, collider=12),
        14: dict(bulletID="1,4,1", angle="30,60,30", time="0,0.5,1", num="3,5,1"),
        15: dict(res="Bullet15", damage=4, coinSpeed=150, time=1.5, hitIntervalTime=0.2,
                 collider="-10,0,20,400"),
        16: dict(res="LightningLink,LightningMark", damage=6, holdTime=0.5, detectRadius=200,
                 linkMinDistance=20, linkMaxDistance=100, linkNextWait=0.1, linkNum=4, detectAngle=60,
                 detectCenterOffset="0,40"),
        17: dict(res="SplitLine", splitNum=3, splitHeight=300, splitTime=10, addMaxSceneCoinNum=0.5),
        18: dict(res="satellite1", attackCD=1.0, speed=200, distanceToCircleEdge=20, time=15, fireBulletID=1,
                 idlePosStayTime=1.0, findNextTargetTime=0.5),
        19: dict(res="Bullet19", explodeRes="ProduceBurst", explodeTime=0.5, speed=400, bulletID=1, num=5,
                 angle=120),
        20: dict(res="Bullet20", speed=600, coinSpeed=200, collider=12, damage=5, range=300, delayTime=0.2),
        21: dict(res=join("Coin%d" % i for i in range(1, 7)), minSpeed=100, maxSpeed=300, collider=18),
        999: dict(delayType="interval", targetBulletID="1,2", param="0.1,0.2"),
        1000: dict(res="XiChenQi", time=10, heightOnGroundY=20, speed=80, suckHeight=200, suckWidth=120,
                   suckSpeed=300, collider=30),
    }
    sounds = {2: "bulletBoom", 3: "bulletBoom", 19: "bulletBoom"}
    rows = []
    for kind, block in own.items():
        row = dict(id=kind, type=kind)
        if kind in sounds:
            row["sound"] = sounds[kind]
        row.update(block)
        row.update(common)
        rows.append(row)
    doubled = [(170, 17, dict(splitTime=20)), (1010, 1000, dict(time=20))]
    for bid, kind, change in doubled:
        row = dict(id=bid, type=kind)
        row.update(own[kind])
        row.update(change)
        row.update(common)
        rows.append(row)
    return rows


WORD_NODE_ROWS = [dict(id=1, wordList="0,1,2,3", bulletList="13,13,1,2"),
                  dict(id=2, wordList="0,1,2,3,4,5", bulletList="13,13,1,2,13,3")]

POSITIONS = [
    dict(id=1, desc="word shape, ten points",
         pos="-80,0,-60,40,-30,70,0,80,30,70,60,40,80,0,40,-40,0,-60,-40,-40"),
    dict(id=2, desc="word shape, four points", pos="-50,0,0,50,50,0,0,-50"),
    dict(id=3, desc="boss skill ball places", pos="-150,120,0,180,150,120,-100,40,100,40"),
]

# ---- shop, prizes, reset, misc

SHOP_ITEMS = [
    dict(type=0, param="501,0,ShopIconTower"),
    dict(type=0, param="1601,0,ShopIconStock"),
    dict(type=1, param="10000,60,ShopIconCoin"),
    dict(type=1, param="100000,600,ShopIconCoin"),
    dict(type=2, param="100,0,ShopIconTicket"),
    dict(type=3),
]
SHOP_PRICES = ["$0.99", "$1.99", "$0.99", "$4.99", "$2.99", "$0.99"]


def shop_lines():
    lines = ["<root>", "  " + element("Group", dict(unlockTowerPer=30, lockTowerPer=20, moneyPer=40, pointPer=10))]
    for i, item in enumerate(SHOP_ITEMS):
        row = dict(id=i, type=item["type"], lockRandRate=10 + 4 * i, unlockRandRate=30 - 4 * i,
                   returnTicketNum=10 if item["type"] == 0 else 0, feeId="shop_%d" % i)
        if "param" in item:
            row["param"] = item["param"]
        row.update(desc="ShopDesc%d" % i, confirmDesc="ShopConfirm%d" % i, price="ShopPrice%d" % i)
        lines.append("  " + element("Item", row))
    return lines + ["</root>"]


LIKE_TIERS = [dict(num=10, gold=60, point=0, res="LikeTier1"), dict(num=50, gold=0, point=50, res="LikeTier2"),
              dict(num=100, gold=300, point=0, res="LikeTier3")]
RESET_ROWS = [dict(moneyNum=150000000000, addMoneyPer=0.1, addDamagePer=0.1, prizePoint=50),
              dict(moneyNum=500000000000, addMoneyPer=0.2, addDamagePer=0.2, prizePoint=150)]
BOSS_PRIZES = [dict(curNum=0, prizeNum=3, prizeType=0, prizeValue=1601, prizeRes=1601),
               dict(curNum=1, prizeNum=1, prizeType=1, prizeValue="0.1,0.1", prizeRes="+10%"),
               dict(curNum=2, prizeNum=0, prizeType=2)]
# ---- bosses and boss stages

BOSS_COMMON = dict(collider="-60,0,120,140", time=60, speed=80, moveDistanceFromRangeEdge="20,20",
                   awayFromScreenTopEdge=20, effect1="true,shine,effect1,BossShine",
                   effect2="false,unshine,effect1,BossShine", rewardMoney="5000,RewardCoin",
                   rewardTicket="10,RewardTicket", rewardMoneyKilled="1000,RewardCoin",
                   rewardTicketKilled="2,RewardTicket", skillCD="4,6", hurtPercentWhenEmit=0.5, skillEmitTime=3)
BOSSES = [
    (dict(id=1, type=1, level=3, res="bossA", hp="100,40,15", divideDistance="80,60", divideScale="0.7,0.5",
          divideEffect="DivideFx,0,0,1,1,DivideFx,0,0,1,1", rewardItem=1),
     dict(skillBarrier="30,BarrierFx,BarrierDie,30", skillPet="10,PetFx,PetDie,20,60")),
    (dict(id=2, type=2, level=3, res="bossB", hp=300, rewardItem=3),
     dict(scale="1,1.3,BossBScale", skillBubble="3,BubbleFx,BubbleDie,25,200",
          skillHole="3,HoleFx,HoleDie,80,200")),
    (dict(id=3, type=3, level=3, res="bossC", hp=400, rewardItem=5),
     dict(shield="50,ShieldFx,ShieldBreak,0,0,40", skillAddHP="0.1,AddHPFx,AddHPDie,AddHPHeal,20,150",
          skillReduceTime="5,ReduceTimeFx,ReduceTimeMiss,ReduceTimeHit,30,300")),
    (dict(id=4, type=2, level=1, res="bossB", hp=300, rewardItem=0),
     dict(scale="0,1,BossBScale", skillBubble="3,BubbleFx,BubbleDie,25,200",
          skillHole="3,HoleFx,HoleDie,80,200")),
]
BOSS_PHASES = [0.6, 0.3, 0]


def boss_lines():
    root = dict(appearPosY=600, forceWanderTime="3,5", idleTime=1, escapeInWaitTime=0.5, returnWaitTime=2,
                dieToDropCoinTime=1, awayToFadeOutTime=1, dieToCollectCoinTime=1)
    lines = ["<root %s>" % attrs(root)]
    for boss, skills in BOSSES:
        row = dict(id=boss["id"], res=boss["res"], icon="BossIcon%d,BossIcon%dGray" % (boss["id"], boss["id"]),
                   name="BossName%d" % boss["id"])
        row.update(BOSS_COMMON)
        row.update(boss)
        lines.append("  <boss %s>" % attrs(row))
        for threshold in BOSS_PHASES:
            phase = dict(hpPerMoreThen=threshold, dropCoin="1,5,0,2,3,0.5", skillBall="20,2,SkillBall,SkillBallDie,25",
                         skillBallPosID=3, skillBallLink="SkillLink,0,60")
            phase.update(skills)
            lines.append("    " + element("phase", phase))
        lines.append("  </boss>")
    return lines + ["</root>"]


def stage_rows():
    rows = []
    for stage in range(1, 10):
        first = (stage - 1) % 3 == 0
        rows.append(dict(id=stage, desc="StageDesc%d" % stage, lockDesc="StageLockDesc%d" % stage,
                         type=(stage - 1) // 3 + 1, bossID=[1, 2, 3, 4][(stage - 1) % 4],
                         unlockSceneLevel=1 if stage == 1 else -1, preStageID="" if first else stage - 1))
    return rows


MISC_PRIZE = [("offline", 0.5), ("offlinedouble", 1.0), ("steal", 0.2), ("stealdouble", 0.4), ("likedouble", 2),
              ("likecoin", 60), ("singleInvite", 10), ("multiInvite1", 20), ("multiInvite2", 50),
              ("multiInvite3", 1), ("multiInviteRes1", "PointPrize1"), ("multiInviteRes2", "PointPrize2"),
              ("multiInviteRes3", "CongIcon"), ("offlineSec1", 3600), ("offlineRes1", "CoinPrize2"),
              ("offlineRes2", "CoinPrize5"), ("offlineRes3", "CoinPrize6")]


def misc_lines():
    lines = ["<root>", "  <prize>"]
    lines += ["    " + element(name, dict(value=value)) for name, value in MISC_PRIZE]
    return lines + ["  </prize>", "  " + element("ShowMaxDPS", dict(min=100, minDelta=10)), "</root>"]


# ---- battle items: two levels of each type

def item_rows():
    rows = []
    for type_, params in enumerate([
            [dict(time=8, cd=20, num=n, attackSpeedIncPer=0.5, res="ItemSpeedUp") for n in (2, 3)],
            [dict(time=5, cd=30, res="LockFly,LockOn,LockEnd", speed=400)] * 2,
            [dict(cd=30, num=n, satelliteBulletID=18, standByHeight=500) for n in (2, 3)]]):
        for level, param in enumerate(params, 1):
            item_id = 2 * type_ + level
            row = dict(id=item_id, desc="ItemDesc%d" % item_id, type=type_, level=level)
            row.update(param)
            row["icon"] = "ItemIcon%d" % type_
            rows.append(row)
    return rows


# ---- the angel: the same three levels in every scene group

ANGEL_COSTS = [1000, 5000, 20000]
ANGEL_GEMS = [5, 10, 20]
ANGEL_COINS = [500, 2000, 8000]
ANGEL_BULLETS = [dict(),
                 dict(splitBulletID=17, extraSplitBulletID=170),
                 dict(splitBulletID=17, extraSplitBulletID=170, xichenqiBulletID=1000, extraXichenqiBulletID=1010)]


def angel_lines():
    lines = ["<root %s>" % attrs(dict(appearRange="40,560,400,200,40,320,400,200", rangeStayTime="2,4"))]
    for _ in SCENES:
        lines.append("  <scene>")
        for level in range(len(ANGEL_COSTS)):
            row = dict(level=level, lingerTime=20, maxTouchNum=3, touchCD=0.5, appearCD="30,60", res="angel1",
                       speed=120, angryTime=3, angrySpeed=240, cost=ANGEL_COSTS[level], collider="-40,-40,80,80",
                       gemNum=ANGEL_GEMS[level], gemExtraNum=2 * ANGEL_GEMS[level], coinNum=ANGEL_COINS[level],
                       extraCoinNum=2 * ANGEL_COINS[level])
            row.update(ANGEL_BULLETS[level])
            row.update(title="AngelTitle%d" % level, desc="AngelDesc%d" % level)
            lines.append("    " + element("angel", row))
        lines.append("  </scene>")
    return lines + ["</root>"]


# ---- string tables

from strings import english_texts, first_texts, translations  # noqa: E402

LANGUAGE_FILES = ["Eng", "Sim", "Tra", "Spa", "Jap", "Kor"]


def string_lines(language):
    texts = dict(first_texts(language))
    texts.update(english_texts())
    texts.update(translations(language))
    return ["<root>"] + ["  " + element("S", dict(id=k, value=v)) for k, v in texts.items()] + ["</root>"]


def main():
    flat_table("SceneConfig.xml", scene_rows(), row_name="scene")
    scene_table("BoxConfig.xml", box_rows)
    scene_table("ClickPowerConfig.xml", click_rows)
    scene_table("AutoClickConfig.xml", auto_rows)
    scene_table("MaxSceneCoinConfig.xml", maxcoin_rows)
    scene_table("CollectorConfig.xml", collector_rows)
    scene_table("TechConfig.xml", tech_rows)
    flat_table("CoinConfig.xml", coin_rows(), row_name="coin")
    flat_table("BaseConfig.xml", base_rows(), dict(price=join(BASE_PRICES)), row_name="base")
    tower_rows, view_rows = towers()
    flat_table("TowerConfig.xml", tower_rows, row_name="tower")
    flat_table("TowerViewConfig.xml", view_rows, dict(initAttackStartDelayPre=0.5), row_name="view")
    flat_table("BulletConfig.xml", bullet_rows(), row_name="bullet")
    write("WordConfig.xml", ["<root>"] + ["  " + element("word", dict(resID=u)) for u in range(32)]
          + ["  " + element("node", n) for n in WORD_NODE_ROWS] + ["</root>"])
    flat_table("PositionConfig.xml", POSITIONS, row_name="position")
    write("ShopConfig.xml", shop_lines())
    flat_table("LikePrizeConfig.xml", LIKE_TIERS, row_name="tier")
    flat_table("ResetConfig.xml", RESET_ROWS, row_name="reset")
    flat_table("BossPrizeConfig.xml", BOSS_PRIZES, row_name="prize")
    write("MiscConfig.xml", misc_lines())
    write("BossConfig.xml", boss_lines())
    flat_table("BossStageConfig.xml", stage_rows(), dict(infiniteStartStageID=10, nextChallengeCD=120), row_name="stage")
    flat_table("ItemConfig.xml", item_rows(), row_name="item")
    write("AngleConfig.xml", angel_lines())
    for language, suffix in enumerate(LANGUAGE_FILES):
        write("StringResConfig-%s.xml" % suffix, string_lines(language))


if __name__ == "__main__":
    main()
