/*
 * Checks how a player's head is built: either a local image picked by the level of the box, or a
 * picture fetched by social id. Tests call `createHead`, answer the queued picture requests by
 * hand and then look at the node. The static maps carry the outcome from one node to the next:
 * `s_mapHeadIndex` remembers the local choice by user, `s_mapHeadImage` the downloaded image by
 * social id. A reply matters only while its node lives and its body decodes.
 */
#include <string>

#include "engine/scene/sprite.h"
#include "engine/scene/texture_2d.h"
#include "heads_test_support.h"
#include "online/fb_head_node.h"

namespace {

class FBHeadNodeTest : public HeadsTest {
protected:
    // The picture a local head shows ("" when the node is not a sprite of a file).
    static std::string LocalPicture(engine::Node* head) {
        // `createHead` hands back a plain `Node`, so the cast and the texture test turn an empty
        // node into "" rather than a crash.
        auto* sprite = dynamic_cast<engine::Sprite*>(head);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getSourceName() : "";
    }
    static void SetBoxLevel(int level) {
        SaveDataCenter::GetInstance()->GetGlobalData(false)->m_nBoxLevel = level;
    }
};

TEST_F(FBHeadNodeTest, LocalHeadsAreChosenOncePerUserAndTheOwnIsTheBoxsLast) {
    SetBoxLevel(2);  // a box whose heads run 1 to 3
    engine::Node* self = FBHeadNode::createHead(true, 7, "", 48, 48);
    EXPECT_EQ(LocalPicture(self), "UI/Common/head/3.png");
    // The content size is the unscaled one; only its product with the scale gives the width asked
    // for.
    EXPECT_FLOAT_EQ(self->getContentSize().width * self->getScaleX(), 48);

    const std::string first = LocalPicture(FBHeadNode::createHead(false, 21, "", 54, 54));
    ASSERT_NE(first, "");
    // Another size must not change the choice. Were one of three heads drawn anew each time, five
    // matches in a row would come up once in 243 runs.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LocalPicture(FBHeadNode::createHead(false, 21, "", 74, 74)), first);
    // One entry for user 7 and one for user 21: the own head is stored too, and repeats add
    // nothing.
    EXPECT_EQ(FBHeadNode::s_mapHeadIndex.size(), 2u);

    SetBoxLevel(999);  // no box record: an empty node, nothing stored
    engine::Node* none = FBHeadNode::createHead(false, 22, "", 48, 48);
    EXPECT_EQ(LocalPicture(none), "");
    EXPECT_EQ(FBHeadNode::s_mapHeadIndex.count(22), 0u);
    EXPECT_EQ(LocalPicture(FBHeadNode::createRandHead(48, 48)), "UI/Common/head/rand.png");
}

TEST_F(FBHeadNodeTest, OnlySocialIdsOfPlainCharactersAreFetched) {
    SetBoxLevel(0);
    struct Case {
        std::string id;
        bool fetched;
    };
    for (const Case& c : {Case{"10042", true}, Case{"ab_C-9", true}, Case{"../x", false},
                          Case{"a?b=1", false}, Case{"a b", false}, Case{"id/picture", false}}) {
        SCOPED_TRACE(c.id);
        // Requests pile up over the cases, so each case compares with the count just before it.
        const size_t before = PictureRequests().size();
        engine::Node* head = FBHeadNode::createHead(false, 40, c.id, 48, 48);
        // A refused id still gives a head, but not an `FBHeadNode`, and sends no request.
        EXPECT_EQ(dynamic_cast<FBHeadNode*>(head) != nullptr, c.fetched);
        EXPECT_EQ(PictureRequests().size(), before + (c.fetched ? 1 : 0));
    }
    EXPECT_EQ(PictureRequests().front(),
              "http://127.0.0.1:9/social/10042/picture?type=large&width=100&height=100");
    EXPECT_TRUE(net_test::Fake()->requests().front().immediate);
}

TEST_F(FBHeadNodeTest, ThePictureAddressIsASettingEndingInASlash) {
    EXPECT_FALSE(FBHeadNode::SetPictureAddress("https://pictures.example/social"));
    // Differs from the accepted address below only in its scheme. A refused address leaves the
    // former one in force.
    EXPECT_FALSE(FBHeadNode::SetPictureAddress("http://pictures.example/"));
    EXPECT_EQ(FBHeadNode::GetPictureAddress(), "http://127.0.0.1:9/social/");
    EXPECT_TRUE(FBHeadNode::SetPictureAddress("https://pictures.example/"));
    EXPECT_EQ(FBHeadNode::GetPictureUrl("77"),
              "https://pictures.example/77/picture?type=large&width=100&height=100");
}

TEST_F(FBHeadNodeTest, ADownloadedPictureIsKeptAndShownAgainWithoutARequest) {
    auto* head = dynamic_cast<FBHeadNode*>(FBHeadNode::createHead(false, 50, "555", 48, 48));
    ASSERT_NE(head, nullptr);
    scene->addChild(head);
    // The scale is the wanted size over the picture's 100 pixels: 48 / 100 = 0.48.
    EXPECT_FLOAT_EQ(head->getScaleX(), 0.48f);
    ASSERT_NE(head->GetLoadingNode(), nullptr);
    EXPECT_EQ(head->GetPicSprite(), nullptr);
    AnswerPicture(PictureRequests().at(0), 200, Png(100, 100, 200));
    ASSERT_NE(head->GetPicSprite(), nullptr);
    EXPECT_FALSE(head->GetLoadingNode()->isVisible());
    EXPECT_FALSE(head->IsRequesting());
    ASSERT_EQ(FBHeadNode::s_mapHeadImage.count("555"), 1u);
    EXPECT_EQ(FBHeadNode::s_mapHeadImage["555"]->getImagePixels()->width, 100);

    // Asks for 74 instead of 48: the kept image is found by social id alone, and the sprite is
    // there as soon as the node is made.
    auto* again = dynamic_cast<FBHeadNode*>(FBHeadNode::createHead(false, 50, "555", 74, 74));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetPicSprite(), nullptr);
    EXPECT_EQ(PictureRequests().size(), 1u);

    // A new id drops the picture and asks for the new one; the same id does nothing.
    EXPECT_TRUE(head->UpdateFBID("555"));
    EXPECT_EQ(PictureRequests().size(), 1u);
    // "556" has no kept image, so the old sprite goes at once and the spinner covers the wait for
    // a second request.
    EXPECT_TRUE(head->UpdateFBID("556"));
    EXPECT_EQ(head->GetPicSprite(), nullptr);
    EXPECT_TRUE(head->GetLoadingNode()->isVisible());
    EXPECT_EQ(PictureRequests().size(), 2u);
}

TEST_F(FBHeadNodeTest, FailedPicturesKeepTheSpinnerAndLateRepliesReachNothing) {
    struct Case {
        long status;
        std::string body;
    };
    int id = 600;
    // Status and body are judged apart: a good picture under 404 fails just as a 200 whose body
    // can't be decoded.
    for (const Case& c : {Case{404, Png(100, 100, 10)}, Case{200, "not a picture"}, Case{200, ""}}) {
        SCOPED_TRACE(c.status);
        // Ids run 601, 602, 603, so no case can meet an image or request of another.
        auto* head =
            dynamic_cast<FBHeadNode*>(FBHeadNode::createHead(false, 1, std::to_string(++id), 48, 48));
        ASSERT_NE(head, nullptr);
        scene->addChild(head);
        AnswerPicture(PictureRequests().back(), c.status, c.body);
        EXPECT_EQ(head->GetPicSprite(), nullptr);
        EXPECT_TRUE(head->GetLoadingNode()->isVisible());
        EXPECT_EQ(FBHeadNode::s_mapHeadImage.count(std::to_string(id)), 0u);
    }

    // A node gone while its picture is on the way: the reply changes nothing.
    engine::Node* gone = FBHeadNode::createHead(false, 1, "700", 48, 48);
    scene->addChild(gone);
    gone->removeFromParent();
    // A frame runs between removal and reply, so the reply finds the node already out of the
    // scene.
    engine::testing::step();
    AnswerPicture(PictureRequests().back(), 200, Png(100, 100, 90));
    // Even a valid picture isn't kept once its node is gone.
    EXPECT_EQ(FBHeadNode::s_mapHeadImage.count("700"), 0u);
}

}  // namespace
