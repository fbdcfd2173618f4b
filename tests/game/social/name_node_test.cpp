#include <cmath>

#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "heads_test_support.h"
#include "online/name_node.h"

namespace {

class NameNodeTest : public HeadsTest {
protected:
    void SetUp() override {
        HeadsTest::SetUp();
        holder = engine::Node::create();
        scene->addChild(holder);
        text = engine::ui::Text::create("", "UI/Font/generalFont.ttf", 14);
        text->setPosition(engine::Vec2(60, 30));
        holder->addChild(text);
    }
    // A name whose text is `over` points wider than a box of 80.
    std::string NameWiderBy(float over) {
        std::string name;
        text->setString(name);
        while (text->getContentSize().width < 80 + over) {
            name += "W";
            text->setString(name);
        }
        return name;
    }

    engine::Node* holder = nullptr;
    engine::ui::Text* text = nullptr;
};

TEST_F(NameNodeTest, TheTextMovesIntoAClippingBoxInItsPlace) {
    EXPECT_EQ(NameNode::create(nullptr, engine::Size(80, 22)), nullptr);
    text->setString("Ann");
    NameNode* label = NameNode::create(text, engine::Size(80, 22));
    ASSERT_NE(label, nullptr);
    engine::ui::Layout* clip = label->GetClip();
    EXPECT_EQ(clip->getParent(), holder);
    EXPECT_EQ(text->getParent(), clip);
    EXPECT_TRUE(clip->isClippingEnabled());
    EXPECT_EQ(clip->getPosition(), engine::Vec2(60, 30));
    EXPECT_EQ(text->getPosition(), engine::Vec2(40, 11));
    EXPECT_EQ(label->GetPlayerName(), "Ann");
}

TEST_F(NameNodeTest, ANameWiderThanTheBoxSlidesOutByItsOverflowAndBack) {
    NameNode* label = NameNode::create(text, engine::Size(80, 22));
    holder->addChild(label);
    ASSERT_TRUE(label->SetPlayerName(NameWiderBy(30)));
    const float width = text->getContentSize().width;
    const float over = width - 80;
    const float start = width / 2;  // the left edge on the box's
    EXPECT_FLOAT_EQ(text->getPositionX(), start);
    // 1 s wait, the slide out at 0.05 s a point, 1 s wait, the slide back at 0.01 s a point, over again.
    float lowest = start, highest = start;
    const int frames = static_cast<int>(std::ceil((2 + over * 0.06f) * 60)) + 30;
    for (int i = 0; i < frames; ++i) {
        engine::testing::step();
        lowest = std::min(lowest, text->getPositionX());
        highest = std::max(highest, text->getPositionX());
    }
    EXPECT_NEAR(lowest, start - over, 0.5f);
    EXPECT_NEAR(highest, start, 0.5f);
    EXPECT_GT(text->getNumberOfRunningActions(), 0) << "it slides on";

    // A name that fits stands still at home, also after a refresh.
    ASSERT_TRUE(label->SetPlayerName("Bo"));
    label->Refresh();
    engine::testing::step(200);
    EXPECT_EQ(text->getPosition(), label->GetHomePosition());
}

}  // namespace
