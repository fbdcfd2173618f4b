/*
 * Builds a small tree of nodes that count their own updates, then checks searching, pausing and
 * colouring on whole branches. Whether a node is paused is read from its behaviour: Running steps
 * one frame and reports whose count rose. The scene must have been stepped once before Running
 * gives a meaningful answer.
 */
#include "common/node_tools.h"

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "engine/app/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/testing/test_support.h"

namespace {

using engine::Node;

// A node that counts its per-frame updates, so a test sees whether it is paused.
class CountingNode : public Node {
public:
    static CountingNode* create() { return engine::create<CountingNode>(); }
    bool init() override {
        scheduleUpdate();
        return true;
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

// root -> a -> a1, root -> b (named like a1) -> b1
class NodeToolsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        root = Add(scene, "root");
        a = Add(root, "a");
        a1 = Add(a, "same");
        b = Add(root, "same");
        b1 = Add(b, "b1");
    }
    static CountingNode* Add(Node* parent, const std::string& name) {
        CountingNode* node = CountingNode::create();
        node->setName(name);
        parent->addChild(node);
        return node;
    }

    // Which of root, a, a1, b, b1 updated during one frame.
    std::vector<bool> Running() {
        std::vector<int> before;
        // Both loops must list the nodes in the same order, since the counts are paired up by
        // position alone.
        for (CountingNode* node : {root, a, a1, b, b1}) before.push_back(node->updates);
        engine::testing::step();
        std::vector<bool> running;
        int i = 0;
        for (CountingNode* node : {root, a, a1, b, b1}) running.push_back(node->updates > before[i++]);
        return running;
    }

    engine::Scene* scene = nullptr;
    CountingNode* root = nullptr;
    CountingNode *a = nullptr, *a1 = nullptr, *b = nullptr, *b1 = nullptr;
};

TEST_F(NodeToolsTest, SearchIsDepthFirstPreOrder) {
    // The other node called "same" is a direct child of root, yet a1 wins because the branch of a
    // is searched to its end first.
    EXPECT_EQ(GetWidgetByName(root, "same"), a1);
    // The search includes the node it starts from.
    EXPECT_EQ(GetWidgetByName(b, "same"), b);
    EXPECT_EQ(GetWidgetByName(root, "b1"), b1);
    EXPECT_EQ(GetWidgetByName(root, "none"), nullptr);
    EXPECT_EQ(GetWidgetByName(nullptr, "a"), nullptr);
}

TEST_F(NodeToolsTest, PauseSparesTheExceptedBranch) {
    engine::testing::step();  // the scene starts running
    EXPECT_EQ(Running(), (std::vector<bool>{true, true, true, true, true}));
    // The excepted node keeps its whole subtree running, so b1 goes on as well.
    PauseNode(root, b);
    EXPECT_EQ(Running(), (std::vector<bool>{false, false, false, true, true}));
    // Without an exception the same call also stops the branch spared before.
    PauseNode(root);
    EXPECT_EQ(Running(), (std::vector<bool>{false, false, false, false, false}));
    ResumeNode(root);
    EXPECT_EQ(Running(), (std::vector<bool>{true, true, true, true, true}));
    PauseNode(nullptr);
    ResumeNode(nullptr);
}

TEST_F(NodeToolsTest, ColourReachesEveryNode) {
    SetColor(a, engine::Color3B::RED);
    EXPECT_EQ(a->getColor(), engine::Color3B::RED);
    EXPECT_EQ(a1->getColor(), engine::Color3B::RED);
    // The colour goes down from a and does not reach its sibling.
    EXPECT_NE(b->getColor(), engine::Color3B::RED);
}

}  // namespace
