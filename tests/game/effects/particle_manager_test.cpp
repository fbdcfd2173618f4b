// Loading the effect file: which entries are kept, how their attributes read, and reloading.

#include "effects/particle_action.h"
#include "effects/particle_info.h"
#include "effects_test_support.h"
#include "engine/actions/action_interval.h"

using namespace engine;

namespace {

class ParticleManagerTest : public EffectsTest {
protected:
    // Looks the entry up by id and casts it to the wanted record type. The result is null both
    // when the id is not known and when its entry is of another kind, so a non-null check on it
    // covers presence and kind at once.
    template <class Record>
    const Record* Info(const std::string& id) {
        return dynamic_cast<const Record*>(Manager()->GetParticleInfo(id));
    }
};

// Of the seven elements only the first "a" and the second "d" are kept. The others drop out for a
// repeated id, a tag other than Particle, a missing id, a missing type or an unknown type.
TEST_F(ParticleManagerTest, KeepsTheFirstEntryOfAnIdAndSkipsIncompleteOrUnknownOnes) {
    ASSERT_TRUE(LoadEffects(R"(
        <Particle id="a" type="general" rotation="10"/>
        <Particle id="a" type="general" rotation="20"/>
        <Effect id="b" type="general"/>
        <Particle type="general"/>
        <Particle id="c"/>
        <Particle id="d" type="sparkle"/>
        <Particle id="d" type="real" res="effects/burst.plist"/>)"));
    ASSERT_NE(Info<sGeneralParticleInfo>("a"), nullptr);
    // The two "a" entries differ only in rotation, so 10 proves that the first one stayed; 20
    // would mean that the later one had replaced it.
    EXPECT_FLOAT_EQ(Info<sGeneralParticleInfo>("a")->m_fRotation, 10);
    // This entry has both an id and a known type; its tag alone rules it out.
    EXPECT_EQ(Manager()->GetParticleInfo("b"), nullptr);
    EXPECT_EQ(Manager()->GetParticleInfo("c"), nullptr);
    // An entry of an unknown kind takes no id: the next entry of that id is kept.
    ASSERT_NE(Info<sRealParticleInfo>("d"), nullptr);
    EXPECT_EQ(Manager()->GetAllParticleInfo().size(), 2u);
    EXPECT_EQ(Manager()->CreateParticle("missing"), nullptr);
}

// Entries come in pairs where a default matters: one sets the attribute, the other leaves it out
// or gives it an odd form.
TEST_F(ParticleManagerTest, ReadsTheCommonAndTheKindAttributesWithTheirDefaults) {
    ASSERT_TRUE(LoadEffects(R"(
        <Particle id="f" type="fram" rate="0.5" resType="plist" res="effects/frames.plist" scale="2" offset="3,4">
          <Fram res="a.png"/><Fram res="b.png" event="hit"/><Other res="x.png"/>
        </Particle>
        <Particle id="g" type="fram" scale="2,3" rotation="45" loop="false" deleteSelf="0"><Fram res="a.png" event=""/></Particle>
        <Particle id="r" type="real" res="p.plist" posType="grouped"/>
        <Particle id="r2" type="real" res="p.plist" posType="relative"/>
        <Particle id="r3" type="real" res="p.plist" posType="Grouped"/>
        <Particle id="x" type="complex"><a name="f" delay="0.5" offset="1,2" scale="3"/><b/></Particle>
        <Particle id="e" type="general"><a name="f"/><b rate="0.3" scale="2,2"/></Particle>
        <Particle id="m" type="animate" resPath="armature/sample.ExportJson" res="sample" movement="idle"/>
        <Particle id="s" type="streak" fade="0.5" minSeg="2" stroke="8" color="10,20" fast="true" res="effects/spark.png"/>
        <Particle id="s2" type="streak" res="effects/spark.png"/>)"));
    const auto* f = Info<sFramParticleInfo>("f");
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->m_fRate, 0.5f);
    EXPECT_TRUE(f->IsFromPlist());
    // The entry has three children, but the one tagged Other is not taken as a frame.
    EXPECT_EQ(f->m_vecFrams.size(), 2u);
    // One frame with a non-empty event name is enough to set the flag: here the second frame's
    // "hit" does it. In "g" the event attribute is present but empty, and the flag stays false.
    EXPECT_TRUE(f->m_bHasEvent);
    EXPECT_EQ(f->m_vecFrams[1].m_strEvent, "hit");
    // "f" names neither loop nor deleteSelf, so these two checks read the defaults, both true. "g"
    // turns them off with "false" and "0", which read alike.
    EXPECT_TRUE(f->m_bLoop);
    EXPECT_TRUE(f->m_bDeleteSelf);
    // A single scale value is ignored.
    EXPECT_EQ(f->m_vScale, Vec2(1, 1));
    EXPECT_EQ(f->m_vOffset, Vec2(3, 4));

    const auto* g = Info<sFramParticleInfo>("g");
    // No rate is given here, so this is the default for frame entries. The steps of a general
    // entry have another default, 0.1, checked further down.
    EXPECT_FLOAT_EQ(g->m_fRate, 1.0f / 6.0f);
    EXPECT_FALSE(g->m_bHasEvent);
    EXPECT_FALSE(g->m_bLoop);
    EXPECT_FALSE(g->m_bDeleteSelf);
    EXPECT_EQ(g->m_vScale, Vec2(2, 3));
    EXPECT_FLOAT_EQ(g->m_fRotation, 45);

    // The position type is matched by its exact spelling: "grouped" gives 2, "relative" gives 1,
    // and "Grouped" with a capital matches neither and falls back to 0.
    EXPECT_EQ(Info<sRealParticleInfo>("r")->m_nPosType, 2);
    EXPECT_EQ(Info<sRealParticleInfo>("r2")->m_nPosType, 1);
    EXPECT_EQ(Info<sRealParticleInfo>("r3")->m_nPosType, 0);

    const auto* x = Info<sComplexParticleInfo>("x");
    // The children of a complex entry count whatever their tag, here "a" and "b", unlike the
    // children of a frame entry.
    ASSERT_EQ(x->m_vecInfo.size(), 2u);
    EXPECT_FLOAT_EQ(x->m_vecInfo[0].m_fDelay, 0.5f);
    EXPECT_EQ(x->m_vecInfo[0].m_vOffset, Vec2(1, 2));
    // The child gives scale="3", a single value, which leaves the default here just as it does on
    // the entry itself.
    EXPECT_EQ(x->m_vecInfo[0].m_vScale, Vec2(1, 1));
    // A child without a name is still kept, with an empty name, so code that walks the list can
    // meet one.
    EXPECT_EQ(x->m_vecInfo[1].m_strName, "");

    const auto* e = Info<sGeneralParticleInfo>("e");
    ASSERT_EQ(e->m_vecInfo.size(), 2u);
    EXPECT_FLOAT_EQ(e->m_vecInfo[0].m_fRate, 0.1f);
    EXPECT_FLOAT_EQ(e->m_vecInfo[1].m_fRate, 0.3f);
    EXPECT_EQ(e->m_vecInfo[1].m_vScale, Vec2(2, 2));

    EXPECT_EQ(Info<sAnimateParticleInfo>("m")->m_strMovement, "idle");

    const auto* s = Info<sStreakParticleInfo>("s");
    EXPECT_FLOAT_EQ(s->m_fFade, 0.5f);
    EXPECT_FLOAT_EQ(s->m_fMinSeg, 2);
    EXPECT_FLOAT_EQ(s->m_fStroke, 8);
    // The text "10,20" has two of the three colour parts; the absent blue reads as 0. Only an
    // entry with no colour at all gets white, as "s2" shows.
    EXPECT_EQ(s->m_color, Color3B(10, 20, 0));
    EXPECT_TRUE(s->m_bFast);
    EXPECT_EQ(Info<sStreakParticleInfo>("s2")->m_color, Color3B(255, 255, 255));
}

TEST_F(ParticleManagerTest, AFileThatDoesNotParseLoadsNothing) {
    // The Particle element is complete, but the root is never closed. The whole file is refused,
    // and the good entry inside it is not kept either.
    FileUtils::getInstance()->addMemoryFile("Config/Broken.xml",
                                            "<root><Particle id=\"a\" type=\"general\"/>");
    EXPECT_FALSE(Manager()->Create("Config/Broken.xml"));
    EXPECT_EQ(Manager()->GetParticleInfo("a"), nullptr);
    EXPECT_FALSE(Manager()->Create("Config/Missing.xml"));
    // A file without entries is a success with an empty list, unlike a broken or a missing one.
    EXPECT_TRUE(LoadEffects(""));
    EXPECT_TRUE(Manager()->GetAllParticleInfo().empty());
}

// The effect neither loops nor deletes itself, so it stays in place after its move and can be
// restarted and measured once the entries have been replaced.
TEST_F(ParticleManagerTest, RefreshSwapsInTheNewEntriesOnlyWhenTheFileParses) {
    ASSERT_TRUE(LoadEffects(R"(
        <Particle id="slide" type="action" res="empty" loop="false" deleteSelf="false">
          <MoveBy tag="1" time="0.5" x="10" y="0"/>
        </Particle>
        <Particle id="empty" type="general"/>)"));
    auto* before = static_cast<ParticleAction*>(Show("slide"));
    ASSERT_NE(before, nullptr);

    // The text breaks off inside a tag, so the refresh fails and must leave the old entries as
    // they were.
    FileUtils::getInstance()->addMemoryFile(kConfigPath, "<root><Particle id=\"slide\"");
    EXPECT_FALSE(Manager()->Refresh());
    EXPECT_NE(Manager()->GetParticleInfo("slide"), nullptr);

    FileUtils::getInstance()->addMemoryFile(kConfigPath, R"(<root>
        <Particle id="slide" type="action" res="empty" loop="false" deleteSelf="false">
          <MoveBy tag="1" time="0.5" x="0" y="20"/>
        </Particle>
        <Particle id="empty" type="general"/></root>)");
    EXPECT_TRUE(Manager()->Refresh());
    auto* after = static_cast<ParticleAction*>(Show("slide"));
    ASSERT_NE(after, nullptr);
    // The move is read back from the new effect by its tag: (0, 20) comes from the second text,
    // (10, 0) would come from the first.
    EXPECT_EQ(static_cast<MoveBy*>(after->GetActionByTag(1))->getDelta(), Vec2(0, 20));

    // The effect made before keeps its own entry, also when it starts again.
    before->Restart();
    // Both moves last half a second, so this carries them to their ends; the extra frames leave
    // room for the completion events.
    stepSeconds(0.5f);
    step(2);
    EXPECT_EQ(before->getPosition(), Vec2(10, 0));
    EXPECT_EQ(after->getPosition(), Vec2(0, 20));
    // One completion for each of the two effects, although the first one was started twice.
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_COMPLETE), 2u);
}

}  // namespace
