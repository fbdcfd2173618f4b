/*
 * Checks reference counting by counting deletions of a small test object. A created object starts
 * with one reference that belongs to the autorelease pool; draining the pool drops it, and the
 * object survives only if a container or a retain call holds another. The container tests
 * therefore store objects first and drain afterwards, so that the counts left are the containers'
 * own. The pool and the deletion counter are shared by the tests and are put back to empty and
 * zero before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/base/map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

namespace {

// Counts its own deletions so tests can see exactly when the last reference went.
class Tracked : public engine::Ref {
public:
    static int s_deleted;
    ~Tracked() override { ++s_deleted; }
    bool init(bool succeed = true) { return succeed; }
};
int Tracked::s_deleted = 0;

class RefTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drain before zeroing the counter, or objects left in the pool would be counted against
        // the coming test.
        engine::AutoreleasePool::getInstance()->drain();
        Tracked::s_deleted = 0;
    }
    void TearDown() override { engine::AutoreleasePool::getInstance()->drain(); }
};

TEST_F(RefTest, CreateAutoreleasesAndTheDrainDeletesWhatNobodyRetained) {
    auto* pool = engine::AutoreleasePool::getInstance();
    Tracked* kept = engine::create<Tracked>();
    Tracked* dropped = engine::create<Tracked>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_TRUE(pool->contains(kept));
    // The count is now 2, one for the pool and one for this test, so the drain leaves 1.
    kept->retain();

    pool->drain();
    EXPECT_EQ(Tracked::s_deleted, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pool->getObjectCount(), 0u);
    (void)dropped;
    kept->release();
    EXPECT_EQ(Tracked::s_deleted, 2);
}

TEST_F(RefTest, FailedInitGivesNullAndDeletesTheObject) {
    EXPECT_EQ(engine::create<Tracked>(false), nullptr);
    // The failed object is deleted at once rather than left for a drain.
    EXPECT_EQ(Tracked::s_deleted, 1);
    EXPECT_EQ(engine::AutoreleasePool::getInstance()->getObjectCount(), 0u);
}

// An object released by the drain may autorelease others in its destructor; those wait for the next drain.
class Owner : public engine::Ref {
public:
    // Runs while the pool is being drained, so the new object is added to the pool in the middle
    // of that drain.
    ~Owner() override { engine::create<Tracked>(); }
    bool init() { return true; }
};

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
    engine::create<Owner>();
    auto* pool = engine::AutoreleasePool::getInstance();
    pool->drain();
    EXPECT_EQ(Tracked::s_deleted, 0);
    EXPECT_EQ(pool->getObjectCount(), 1u);
    pool->drain();
    EXPECT_EQ(Tracked::s_deleted, 1);
}

TEST_F(RefTest, VectorHoldsOneReferencePerStoredElement) {
    Tracked* a = engine::create<Tracked>();
    Tracked* b = engine::create<Tracked>();
    {
        engine::Vector<Tracked*> list;
        list.pushBack(a);
        list.pushBack(b);
        list.pushBack(a);
        // One reference from the pool and two from the list, which stores a twice.
        EXPECT_EQ(a->getReferenceCount(), 3u);
        {
            engine::Vector<Tracked*> copy(list);
            // The copy retains for itself: two more for a, one more for b.
            EXPECT_EQ(a->getReferenceCount(), 5u);
            EXPECT_EQ(b->getReferenceCount(), 3u);
        }
        EXPECT_EQ(a->getReferenceCount(), 3u);

        // Without the pool's share, a keeps its two list references and b its single one.
        engine::AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(Tracked::s_deleted, 0);
        EXPECT_EQ(a->getReferenceCount(), 2u);

        // Without the second argument just the first match goes: {a, b, a} becomes {b, a}, which
        // puts a at index 1.
        list.eraseObject(a);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(list.getIndex(a), 1);
        list.replace(0, a);
        EXPECT_EQ(Tracked::s_deleted, 1);  // b's last reference went with the replace
        EXPECT_EQ(a->getReferenceCount(), 2u);
        // Passing true removes both remaining entries, and a is deleted with the last one.
        list.eraseObject(a, true);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(Tracked::s_deleted, 2);
    }
}

TEST_F(RefTest, VectorReleasesOnClearDestructionAndAssignment) {
    Tracked* a = engine::create<Tracked>();
    Tracked* b = engine::create<Tracked>();
    engine::Vector<Tracked*> first{a, b};
    engine::Vector<Tracked*> second{b};
    engine::AutoreleasePool::getInstance()->drain();
    // Assignment drops what second held and retains what it takes over, so b stays at 2 rather
    // than rising to 3.
    second = first;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    first.clear();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    // Assigning an empty list releases the last references to both objects.
    second = engine::Vector<Tracked*>();
    EXPECT_EQ(Tracked::s_deleted, 2);
}

TEST_F(RefTest, MapHoldsValuesAndReleasesReplacedOnes) {
    Tracked* a = engine::create<Tracked>();
    Tracked* b = engine::create<Tracked>();
    {
        engine::Map<std::string, Tracked*> windows;
        windows.insert("shop", a);
        windows.insert("shop", a);  // storing the same object again keeps one reference
        windows.insert("bag", b);
        engine::AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(windows.at("shop"), a);
        EXPECT_EQ(windows.at("none"), nullptr);

        windows.insert("shop", b);
        // The key "shop" held the last reference to a, so replacing the value deletes it.
        EXPECT_EQ(Tracked::s_deleted, 1);
        EXPECT_EQ(b->getReferenceCount(), 2u);
        EXPECT_EQ(windows.erase("bag"), 1u);
        EXPECT_EQ(windows.erase("bag"), 0u);
        EXPECT_EQ(b->getReferenceCount(), 1u);
    }
    // The map's destructor released b, still stored under "shop".
    EXPECT_EQ(Tracked::s_deleted, 2);
}

}  // namespace
