#!/usr/bin/env python3
"""Writes the effect library's content: Resources/Config/ParticleConfig.xml, the pictures it names as the
manifest tools/pictures/effects.txt, and the frame list, particle description and armature it uses under
Resources/Image/Effect/.

Most effects are frame effects of small placeholder pictures: one frame for a still picture, two looping
frames for a looping effect, two quick frames for one that deletes itself. Every other kind appears at least
once. Run it, then commit what changed:
    tools/gen_config/gen_particles.py [output folder]
"""
import os
import sys

sys.dont_write_bytecode = True
from xml.sax.saxutils import quoteattr

import output  # noqa: E402

TOOL = "gen_particles.py"
ROOT = output.output_root()
RESOURCES = os.path.join(ROOT, "Resources")
CONFIG = os.path.join(RESOURCES, "Config", "ParticleConfig.xml")
MANIFEST = os.path.join(ROOT, "tools", "pictures", "effects.txt")
EFFECT_DIR = "Image/Effect"

entries = []   # lines of ParticleConfig.xml
pictures = []  # manifest lines
named = set()


def attrs(pairs):
    return " ".join("%s=%s" % (k, quoteattr(str(v))) for k, v in pairs if v is not None)


def picture(path, size, shape, colour, label=""):
    pictures.append(" ".join(p for p in (path, "%dx%d" % size, shape, colour, label) if p))


def entry(id, type, children=(), **fields):
    assert id not in named, id
    named.add(id)
    head = "  <Particle %s" % attrs([("id", id), ("type", type)] + list(fields.items()))
    if not children:
        entries.append(head + "/>")
        return
    entries.append(head + ">")
    entries.extend("    " + c for c in children)
    entries.append("  </Particle>")


def fram_lines(frames):
    return ["<Fram %s/>" % attrs([("res", res), ("event", event)]) for res, event in frames]


# ---- frame effects ----------------------------------------------------------------------------------------

def still(id, family, size=(32, 32), shape="rect", colour="200,200,200", res=None, **fields):
    """One picture; never signals."""
    if res is None:
        res = "%s/%s/%s.png" % (EFFECT_DIR, family, id)
        # Small pictures carry their id; a backdrop as wide as the world would only show a giant word.
        picture(res, size, shape, colour, id if 24 <= size[0] <= 256 else "")
    entry(id, "fram", fram_lines([(res, None)]), **fields)


def frames_of(id, family, count, size, shape, colour):
    paths = []
    for i in range(1, count + 1):
        path = "%s/%s/%s_%d.png" % (EFFECT_DIR, family, id, i)
        picture(path, size, shape, colour, str(i) if size[0] >= 16 and size[1] >= 16 else "")
        paths.append(path)
    return paths


def looping(id, family, size=(32, 32), shape="disc", colour="200,200,200", rate=0.25):
    """Two frames shown in turn until the owner removes it."""
    paths = frames_of(id, family, 2, size, shape, colour)
    entry(id, "fram", fram_lines([(p, None) for p in paths]), rate=rate, loop="true", deleteSelf="false")


def once(id, family, size=(32, 32), shape="star", colour="255,220,120", rate=0.1, count=2, events=None,
         delete_self=True):
    """Frames shown once: completes (and leaves the tree when it deletes itself); events mark frames."""
    paths = frames_of(id, family, count, size, shape, colour)
    events = events or {}
    entry(id, "fram", fram_lines([(p, events.get(i)) for i, p in enumerate(paths)]), rate=rate, loop="false",
          deleteSelf="true" if delete_self else "false")


# ---- coins, bases, scenes (named by the tables) -------------------------------------------------------------

for level in range(1, 7):
    still("Coin%d" % level, "Coin", res="%s/Coin/Coin%d.png" % (EFFECT_DIR, level))
still("coin9", "Coin", (48, 48), "cat", "240,190,90")
still("shadow1", "Coin", (40, 12), "disc", "0,0,0,90")
still("BasePic", "Base", (80, 60), "panel", "150,120,90")
for scene, width in ((0, 960), (1, 1200), (2, 1600)):
    still("SceneBg%d" % scene, "Scene", (width, 900), "rect", "%d,%d,%d" % (120 + 30 * scene, 180, 230 - 30 * scene))
still("SceneBg3Base", "Scene", (1600, 900), "rect", "90,120,170")

# A particle decoration over the last scene's background: a complex of the picture and the sparkle.
SPARKLE = "%s/Particle/sparkle.plist" % EFFECT_DIR
picture("%s/Particle/sparkle.png" % EFFECT_DIR, (8, 8), "star", "255,255,200")
entry("SceneSparkle", "real", res=SPARKLE, posType="relative", loop="true", deleteSelf="false", offset="800,600")
entry("SceneBg3", "complex", ['<Layer name="SceneBg3Base"/>', '<Layer name="SceneSparkle" delay="0.5"/>'],
      loop="true", deleteSelf="false")

# ---- towers and bullets -----------------------------------------------------------------------------------

looping("TowerFlash", "Tower", (24, 24), "star", "255,240,150")
for kind in list(range(1, 21)):
    still("Bullet%d" % kind, "Bullet", (16, 16), "disc", "%d,%d,60" % (120 + 6 * kind, 240 - 6 * kind))
once("HitFlash", "Bullet", (24, 24))
once("Boom1", "Bullet", (64, 64), colour="255,150,60")
looping("VortexLoop", "Bullet", (96, 96), "ring", "140,90,220")
once("VortexEnd", "Bullet", (96, 96), "ring", "180,140,240")
looping("BoardLoop", "Bullet", (80, 20), "rect", "120,200,240")
once("WordBurst", "Bullet", (48, 48), colour="250,120,200")
once("ProduceBurst", "Bullet", (48, 48), colour="160,240,120")
# The freeze burst hits at its marked frame, then ends the bullet.
once("FreezeBurst", "Bullet", (96, 96), "ring", "150,220,255", count=3, events={1: "freeze"})
# A chain's links stay in the layer after the chain lets go of them, so they play once and leave by themselves.
once("LightningLink", "Bullet", (100, 8), "rect", "200,230,255", rate=0.25, count=4)
looping("LightningMark", "Bullet", (24, 24), "star", "220,240,255")
still("SplitLine", "Bullet", (100, 6), "rect", "255,255,255")
looping("XiChenQi", "Bullet", (48, 48), "ring", "120,160,200")
looping("fire_effect", "Coin", (32, 32), "star", "255,120,40")
looping("freezeFront", "Coin", (48, 48), "ring", "170,230,255,160")
looping("freezeBack", "Coin", (56, 56), "disc", "170,230,255,100")
still("PointAim", "Tower", (24, 24), "ring", "255,80,80")
# A streak for trails behind moving things.
picture("%s/Bullet/trail.png" % EFFECT_DIR, (8, 8), "disc", "255,255,255")
entry("BulletTrail", "streak", fade="0.3", minSeg="4", stroke="8", color="255,240,200",
      res="%s/Bullet/trail.png" % EFFECT_DIR)

# ---- icons named by the tables ------------------------------------------------------------------------------

for icon, colour in (("Box", "230,180,90"), ("ClickPower", "240,120,120"), ("MaxSceneCoin", "250,220,90"),
                     ("AutoClick", "120,200,240"), ("Collector", "140,220,140"), ("Angel", "250,250,200"),
                     ("Scene", "160,160,240")):
    still("TechIcon" + icon, "Icon", (48, 48), "panel", colour)
for icon, colour in (("Tower", "200,160,120"), ("Stock", "180,140,100"), ("Coin", "250,210,80"),
                     ("Ticket", "120,200,250")):
    still("ShopIcon" + icon, "Icon", (64, 64), "panel", colour)
for tier in range(1, 4):
    still("LikeTier%d" % tier, "Icon", (64, 64), "star", "250,%d,150" % (100 + 40 * tier))
for amount in (2, 3, 5, 6):
    still("CoinPrize%d" % amount, "Prize", (64, 64), "disc", "250,210,80")
for amount in (1, 2, 3):
    still("PointPrize%d" % amount, "Prize", (64, 64), "disc", "120,200,250")
still("CongIcon", "Prize", (64, 64), "star", "250,150,200")
still("SuckIcon", "Prize", (64, 64), "ring", "120,160,200")
still("spliteLineIcon", "Prize", (64, 64), "rect", "255,255,255")

# Items, bosses and their rewards (the item and boss tables name these).
looping("ItemSpeedUp", "Item", (48, 48), "arrow", "250,200,80")
looping("LockFly", "Item", (32, 32), "star", "200,200,255")
looping("LockOn", "Item", (48, 48), "ring", "200,200,255")
once("LockEnd", "Item", (48, 48), "ring", "220,220,255")
for item in range(3):
    still("ItemIcon%d" % item, "Item", (64, 64), "panel", "%d,180,200" % (120 + 50 * item))
still("BossItemLock", "Item", (64, 64), "panel", "90,90,90")
for boss in range(1, 5):
    still("BossIcon%d" % boss, "Boss", (64, 64), "panel", "220,%d,90" % (60 + 40 * boss))
    still("BossIcon%dGray" % boss, "Boss", (64, 64), "panel", "130,130,130")
for reward in ("RewardCoin", "RewardTicket"):
    still(reward, "Boss", (48, 48), "disc", "250,210,80" if "Coin" in reward else "120,200,250")
    still(reward + "Boss", "Boss", (64, 64), "disc", "250,230,120" if "Coin" in reward else "150,220,250")
looping("BossShine", "Boss", (64, 64), "star", "255,255,180")
looping("SkillBall", "Boss", (40, 40), "disc", "240,90,90")
once("SkillBallDie", "Boss", (40, 40), colour="240,140,140")
looping("SkillLink", "Boss", (8, 100), "rect", "255,120,120")
once("DivideFx", "Boss", (64, 64), colour="255,200,120")
once("BossBScale", "Boss", (64, 64), "ring", "255,180,120", delete_self=False)
looping("ShieldFx", "Boss", (96, 96), "ring", "150,200,255,160")
once("ShieldBreak", "Boss", (96, 96), "ring", "150,200,255")
looping("BossASkillBallBg", "Boss", (48, 48), "disc", "120,60,160")
looping("BossASkillBallInner", "Boss", (32, 32), "star", "200,120,240")
looping("BossASkillBallFront", "Boss", (48, 48), "ring", "240,200,255")
looping("BossASkillBarrierIdle", "Boss", (64, 96), "panel", "120,180,240,180")
once("BossASkillBarrierHurt", "Boss", (64, 96), "panel", "240,240,255", delete_self=False)
# The skill objects the boss phases name: each main effect loops, each death, heal, miss or hit deletes itself.
for fx, size, shape, colour in (("Barrier", (64, 96), "panel", "120,180,240"), ("Pet", (40, 40), "star", "250,160,60"),
                                ("Bubble", (50, 50), "ring", "140,220,255,200"), ("Hole", (96, 96), "ring", "60,20,90"),
                                ("AddHP", (40, 40), "disc", "110,230,120"), ("ReduceTime", (40, 40), "arrow", "250,90,200")):
    looping(fx + "Fx", "Boss", size, shape, colour)
    if fx != "ReduceTime":  # it ends in a miss or a hit instead
        once(fx + "Die", "Boss", size, colour=colour)
once("AddHPHeal", "Boss", (64, 64), "star", "150,255,150")
once("ReduceTimeMiss", "Boss", (48, 48), "ring", "200,200,200")
once("ReduceTimeHit", "Boss", (48, 48), "star", "255,80,200")

# ---- hints and decorations named by the code ----------------------------------------------------------------

# The fingers come from one frame list: two frames of an atlas.
FINGERS = "%s/Finger/finger.plist" % EFFECT_DIR
picture("%s/Finger/finger.png" % EFFECT_DIR, (64, 32), "panel", "250,220,190")
for finger in ("FingerTouch", "FingerTouchWave", "FingerSwipe", "FingerPressThenMove", "FingerPressLeftEdge",
               "FingerPressRightEdge"):
    entry(finger, "fram", fram_lines([("finger_1.png", None), ("finger_2.png", None)]), resType="plist",
          res=FINGERS, rate=0.3, loop="true", deleteSelf="false")
# The edge arrows are action effects: an arrow picture sliding to and fro.
for side, dx in (("Left", -10), ("Right", 10)):
    still("Arrow%sPic" % side, "Hint", (32, 32), "arrow", "255,255,255", rotation=-90 if side == "Left" else 90)
    entry("ArrowMove%sEdge" % side, "action",
          ['<Sequence><MoveBy time="0.4" x="%d" y="0"/><MoveBy time="0.4" x="%d" y="0"/></Sequence>' % (dx, -dx)],
          res="Arrow%sPic" % side, loop="true", deleteSelf="false")
# The head-picture spinner is an armature effect.
picture("%s/Armature/waitSpin/waitSpin.png" % EFFECT_DIR, (32, 32), "ring", "255,255,255")
entry("ui_wait", "animate", resPath="%s/Armature/waitSpin/waitSpin.ExportJson" % EFFECT_DIR, res="waitSpin",
      movement="daiji", loop="true", deleteSelf="false")
# An emitter of sparks, for a drifting decoration.
once("Spark", "Hint", (8, 8), "star", "255,255,220", rate=0.2)
entry("SparkEmitter", "general", ['<Emit name="Spark" rate="0.3"/>'], loop="true", deleteSelf="false")
for cloud in range(1, 4):
    looping("StealStoryCloud%d" % cloud, "Steal", (96, 48), "disc", "240,240,250", rate=0.5)
# The steal game's moments: the hand pays at its mark and goes; the mantis comes in, then pays on its way out.
once("StealHandMoveToLuoBo", "Steal", (48, 48), "arrow", "250,220,190", rate=0.15, count=3, events={2: "arrive"})
once("tangLangStealMoveIn", "Steal", (96, 96), "panel", "120,200,120", rate=0.15, count=3, delete_self=False)
once("tangLangStealMoveOut", "Steal", (96, 96), "panel", "120,200,120", rate=0.15, count=3, events={1: "steal"})

# ---- named actions ------------------------------------------------------------------------------------------

BOB = '<RepeatForever><Sequence><MoveBy time="0.5" x="0" y="6"/><MoveBy time="0.5" x="0" y="-6"/></Sequence></RepeatForever>'
PULSE = '<RepeatForever><Sequence><ScaleTo time="0.3" x="1.2" y="1.2"/><ScaleTo time="0.3" x="1" y="1"/></Sequence></RepeatForever>'
POP_IN = '<EaseBackOut><ScaleTo time="0.25" x="1" y="1"/></EaseBackOut>'
POP_OUT = '<EaseBackIn><ScaleTo time="0.2" x="0" y="0"/></EaseBackIn>'
BUMP = '<Sequence><ScaleTo time="0.15" x="1.25" y="1.25"/><ScaleTo time="0.15" x="1" y="1"/></Sequence>'
SHAKE = ('<Sequence><MoveBy time="0.05" x="6" y="0"/><MoveBy time="0.1" x="-12" y="0"/>'
         '<MoveBy time="0.05" x="6" y="0"/></Sequence>')


def action(id, tree):
    entry(id, "action", [tree], loop="false", deleteSelf="false")


def fly_away(dy):
    return ('<Sequence><Spawn><MoveBy time="0.5" x="0" y="%d"/><FadeOut time="0.5"/></Spawn><RemoveSelf/></Sequence>'
            % dy)


action("ui_LogoWnd_Tips", BOB)
action("SceneOpenMove", '<Sequence><Callback tag="11"/><MoveTo tag="1" time="1" x="0" y="0"/><Callback tag="22"/>'
       '<Callback tag="33"/><MoveTo tag="3" time="1.5" x="0" y="0"/><Callback tag="44"/>'
       '<MoveTo tag="4" time="1" x="0" y="0"/></Sequence>')
action("AnimalToCoin", fly_away(60))
action("ui_PopShow", POP_IN)
action("ui_PopHide", POP_OUT)
action("btnNoUse", SHAKE)
action("ui_Remind", PULSE)
action("ui_BattleWnd_Shake", SHAKE)
for id in ("MaxDpsShow", "MaxDpsUpdate", "MaxTextDpsUpdate"):
    action(id, BUMP)
action("OldMaxTextDpsOut", fly_away(20))
action("TowerBubbleActionRepeat", BOB)
action("BuildTowerLeftAction", '<RepeatForever><Sequence><MoveBy time="0.4" x="-8" y="0"/>'
       '<MoveBy time="0.4" x="8" y="0"/></Sequence></RepeatForever>')
action("BuildTowerRightAction", '<RepeatForever><Sequence><MoveBy time="0.4" x="8" y="0"/>'
       '<MoveBy time="0.4" x="-8" y="0"/></Sequence></RepeatForever>')
action("BuildTowerNewTipsAction", PULSE)
action("LockingCellBubbleAction", BOB)
action("haloBackRotate", '<RepeatForever><RotateBy time="4" x="-360" y="-360"/></RepeatForever>')
action("haloFrontRotate", '<RepeatForever><RotateBy time="3" x="360" y="360"/></RepeatForever>')
for id in ("ui_AdPrizeWnd_PopShow", "ui_AngleWnd_PopShow", "ui_OfflinePrizeWnd_PopShow", "ui_BossWinWnd_Tag_Popup",
           "ui_BossWinWnd_Popup"):
    action(id, POP_IN)
action("ui_AngleWnd_PointDouble", BUMP)
action("AngleFlyInLefttoRight", '<EaseSineOut><MoveTo tag="123" time="2" x="240" y="500"/></EaseSineOut>')
action("AngleFlyInRighttoLeft", '<EaseSineOut><MoveTo tag="123" time="2" x="240" y="500"/></EaseSineOut>')
for n, (c1, c2) in enumerate(((60, 80), (40, -60), (80, 120)), 1):
    for way, sign in (("LefttoRight", 1), ("RighttoLeft", -1)):
        action("AngleMove%s%d" % (way, n), '<BezierBy tag="123" time="3" x="%d" y="0" cx1="%d" cy1="%d" cx2="%d" cy2="%d"/>'
               % (sign * 200, sign * 60, c1, sign * 140, c2))
action("AngleChange", BUMP)
action("AngleTipsAct", '<Sequence><ScaleTo time="0.2" x="1" y="1"/><DelayTime time="1.5"/><FadeOut time="0.3"/></Sequence>')
action("useBossItem", '<Sequence><ScaleTo time="0.1" x="0.8" y="0.8"/><ScaleTo time="0.1" x="1" y="1"/></Sequence>')
action("BossDividePrepareAction", '<Repeat time="3"><Sequence><ScaleTo time="0.1" x="1.1" y="1.1"/>'
       '<ScaleTo time="0.1" x="1" y="1"/></Sequence></Repeat>')
action("BossDivideOutAction", '<Spawn><ScaleTo tag="111" time="0.5" x="0.7" y="0.7"/>'
       '<MoveTo tag="222" time="0.5" x="0" y="0"/></Spawn>')
action("SkillBallHurtAct", '<Sequence><TintTo time="0.1" r="255" g="80" b="80"/><TintTo time="0.1" r="255" g="255" b="255"/></Sequence>')
action("BossBSkillBubbleExpAct", '<Sequence><ScaleTo time="0.3" x="1.5" y="1.5"/><ScaleTo time="0.2" x="1.2" y="1.2"/></Sequence>')
action("BossBSkillBubbleIncludeAct", PULSE)
action("BossCDWarnAct", '<Sequence><ScaleTo time="0.2" x="1.3" y="1.3"/><ScaleTo time="0.2" x="1" y="1"/></Sequence>')
action("ui_FriendBattle_LikeTips", '<Sequence><ScaleTo time="0.2" x="1.2" y="1.2"/><DelayTime time="0.5"/>'
       '<ScaleTo time="0.2" x="1" y="1"/></Sequence>')
action("NameShowAllAct", '<Sequence tag="1"><DelayTime time="1"/><MoveBy tag="2" time="0.05" x="-100" y="0"/>'
       '<DelayTime time="1"/><MoveBy tag="3" time="0.01" x="100" y="0"/></Sequence>')
action("RankSelfMoveToMid", '<Sequence><MoveTo tag="1" time="0.4" x="0" y="0"/><DelayTime time="0.2"/></Sequence>')
action("RankSelfHide", '<Sequence><MoveTo tag="1" time="0.3" x="0" y="0"/></Sequence>')
action("RankSelfRotateDown", '<Sequence><ScaleTo time="0.15" x="1" y="0"/><ScaleTo time="0.15" x="1" y="1"/></Sequence>')
action("RankSelfRotateUp", '<Sequence><ScaleTo time="0.15" x="1" y="0"/><ScaleTo time="0.15" x="1" y="1"/></Sequence>')
action("RankSelfTextNew", '<FadeIn time="0.3"/>')
action("RankSelfTextOldDown", '<Spawn><MoveBy time="0.3" x="0" y="-20"/><FadeOut time="0.3"/></Spawn>')
action("RankSelfTextOldUp", '<Spawn><MoveBy time="0.3" x="0" y="20"/><FadeOut time="0.3"/></Spawn>')
action("RankUpArrowUpMove", '<Sequence><MoveBy time="0.3" x="0" y="15"/><MoveBy time="0.3" x="0" y="-15"/></Sequence>')
action("DescBgInAction", '<EaseBackOut><MoveTo tag="123" time="0.4" x="0" y="0"/></EaseBackOut>')
action("DescBgOutAction", '<Sequence><MoveBy time="0.3" x="0" y="-200"/><RemoveSelf/></Sequence>')
action("GuidTestUpdateAction", '<Sequence><ScaleTo time="0.1" x="1.05" y="1.05"/><ScaleTo time="0.1" x="1" y="1"/></Sequence>')
action("DropAnimalOnBtn", '<EaseBounceOut><MoveTo tag="123" time="0.6" x="0" y="0"/></EaseBounceOut>')
action("DropAnimalShortOnBtn", '<EaseBounceOut><MoveTo tag="123" time="0.3" x="0" y="0"/></EaseBounceOut>')
action("AnimalBubbleAction", BOB)
action("AnimalBubbleActionShow", '<Sequence><ScaleTo time="0.2" x="1" y="1"/><Callback tag="11"/></Sequence>')
action("AnimalBubbleActionHoverRepeat", BOB)
action("TopBubbleAction", BOB)


# ---- output -------------------------------------------------------------------------------------------------

write = output.write
XML_HEAD = output.xml_head(TOOL)


def frame_list(frames, atlas):
    lines = ['<plist version="1.0"><dict>', "  <key>frames</key><dict>"]
    for name, (x, y, w, h) in frames:
        lines += ["    <key>%s</key><dict>" % name,
                  "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                  "    </dict>"]
    lines += ["  </dict>", "  <key>metadata</key><dict>",
              "    <key>textureFileName</key><string>%s</string>" % atlas,
              "    <key>format</key><integer>2</integer>", "  </dict>", "</dict></plist>", ""]
    return XML_HEAD + "\n".join(lines)


write(CONFIG, XML_HEAD + "<root>\n" + "\n".join(entries) + "\n</root>\n")
write(MANIFEST, "# Effect pictures named by Config/ParticleConfig.xml.\n# %s\n" % output.banner_text(TOOL)
      + "\n".join(pictures) + "\n")
write(os.path.join(RESOURCES, FINGERS),
      frame_list([("finger_1.png", (0, 0, 32, 32)), ("finger_2.png", (32, 0, 32, 32))], "finger.png"))
write(os.path.join(RESOURCES, SPARKLE), XML_HEAD + "\n".join([
    '<plist version="1.0"><dict>',
    "  <key>duration</key><real>1.5</real>", "  <key>particleLifespan</key><real>0.5</real>",
    "  <key>maxParticles</key><integer>20</integer>", "  <key>emissionRate</key><real>12</real>",
    "  <key>textureFileName</key><string>sparkle.png</string>", "</dict></plist>", ""]))
write(os.path.join(RESOURCES, EFFECT_DIR, "Armature", "waitSpin", "waitSpin.ExportJson"), """{
  "version": 1,
  "armatures": [
    {
      "name": "waitSpin",
      "size": [32, 32],
      "bones": [
        {"name": "body", "parent": "", "x": 16, "y": 16,
         "displays": [{"type": "image", "path": "Image/Effect/Armature/waitSpin/waitSpin.png"}]}
      ],
      "movements": [
        {"name": "daiji", "duration": 30, "loop": true,
         "tracks": {"body": [{"frame": 0}, {"frame": 30, "skewX": 6.2832, "skewY": 6.2832}]}}
      ]
    }
  ]
}
""")
print("%d effects, %d pictures" % (len(named), len(pictures)))
