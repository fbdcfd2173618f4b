/*
 * Launches the app on several screen shapes, then sends it to the background before and after its
 * record is loaded. The fixture supplies a view, which launch keeps; one test takes it away first
 * to see launch make its own.
 */
#include "app/logo_scene.h"
#include "app_test_support.h"
#include "engine/app/gl_view.h"
#include "engine/storage/user_default.h"
#include "world/angle_manager.h"

using namespace engine;

namespace {

using GameAppTest = AppTest;

TEST_F(GameAppTest, LaunchSetsTheDesignSizeByTheScreensShape) {
    // A width to height ratio of 0.75 gets the stretched 480 x 768 design, while 0.5625 and 0.625
    // keep 480 x 900 with a fixed width.
    const struct {
        Size frame;
        Size design;
        ResolutionPolicy policy;
    } cases[] = {
        {Size(720, 1280), Size(480, 900), ResolutionPolicy::FIXED_WIDTH},
        {Size(768, 1024), Size(480, 768), ResolutionPolicy::EXACT_FIT},
        {Size(1000, 1600), Size(480, 900), ResolutionPolicy::FIXED_WIDTH},
    };
    for (const auto& c : cases) {
        GLView* view = Director::getInstance()->getOpenGLView();
        // The frame must have its size before run(), which picks the design from it.
        view->setFrameSize(c.frame.width, c.frame.height);
        ASSERT_TRUE(m_app.run());
        EXPECT_EQ(Director::getInstance()->getOpenGLView(), view) << "the existing view is kept";
        EXPECT_EQ(view->getDesignResolutionSize(), c.design) << c.frame.width;
        EXPECT_EQ(view->getResolutionPolicy(), c.policy) << c.frame.width;
    }
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    GLContextAttrs attrs = GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits,
                                attrs.depthBits, attrs.stencilBits}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    // Launch only queues its first scene; one pass of the loop makes it the running one.
    Director::getInstance()->mainLoop(0);
    EXPECT_NE(dynamic_cast<LogoScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(GameAppTest, WithoutAViewLaunchMakesOne) {
    Director::getInstance()->setOpenGLView(nullptr);
    ASSERT_TRUE(m_app.applicationDidFinishLaunching());
    ASSERT_NE(Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getViewName(), "TarrowProject");
}

// Money caught within 5 s of the last store is held back; leaving for the background writes it.
TEST_F(GameAppTest, TheBackgroundStopsTheLoopAndStoresTheRecordOnceItIsLoaded) {
    m_app.applicationDidEnterBackground();
    EXPECT_TRUE(Director::getInstance()->isAnimationStopped());
    EXPECT_FALSE(UserDefault::getInstance()->getDataForKey("GlobalData").getSize() > 0)
        << "before the start-up chain nothing is stored";
    m_app.applicationWillEnterForeground();
    EXPECT_FALSE(Director::getInstance()->isAnimationStopped());

    SaveDataCenter* save = SaveDataCenter::GetInstance();
    ASSERT_TRUE(save->Create());
    // AngleManager has to be created too, because its background handler stores no record before
    // that.
    ASSERT_TRUE(AngleManager::GetInstance()->Create());
    save->AddMoney(10, true);
    save->AddMoney(25, true);
    m_app.applicationDidEnterBackground();
    // This drops the record in memory, so 10 + 25 = 35 can come only from storage.
    save->ResetForTest();
    save->LoadGlobalData();
    EXPECT_EQ(save->GetMoney(), 35);
}

}  // namespace
