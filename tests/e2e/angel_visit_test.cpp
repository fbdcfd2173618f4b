#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "host_process.h"

namespace {

// A world whose angel is bought and due 3 s into the run: the host's Java side starts the store and reports
// its products, and the angel's visit reaches the analytics.
TEST(AngelVisit, TheBoughtAngelComesAndTheJavaLogTellsIt) {
    std::string root = ::testing::TempDir() + "angel_visit_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root), 0);
    ASSERT_EQ(
        RunCommand(std::string(IDLE_MAKE_SAVE) + " --angel 0 " + root + "/data > " + root + "/make_save.txt"),
        0);
    const std::string javaLog = root + "/java.jsonl";
    ASSERT_EQ(RunCommand(std::string(IDLE_GAME_HOST) + " --frames 720 --seed 7 --data " + root +
                         "/data --input " + IDLE_TEST_FIXTURES_DIR + "/e2e/enter_world.txt --java-log " +
                         javaLog + " --log " + root + "/host_log.txt"),
              0);
    const std::string lines = ReadFile(javaLog);
    for (const char* expected :
         {R"({"call":"startup","class":"org/kestrel/cpp/IAPManager","args":[]})",
          R"({"answer":"initSucResult","class":"org/kestrel/cpp/IAPManager","args":[]})",
          R"({"answer":"productInfoResult","class":"org/kestrel/cpp/IAPManager","args":["Misc_FillHand")",
          R"({"call":"updateConfig","class":"org/kestrel/cpp/ADManager",)"
          R"("args":["{\"rewardedVideo\":true,\"minInterval\":30}"]})",
          R"({"call":"putEvent","class":"org/kestrel/cpp/AnalyticsManager","args":["angle",{"apear":"0"}]})"})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected;
    EXPECT_LT(lines.find("startup"), lines.find("apear"));
}

}  // namespace
