/*
 * Loads test commands from a small config and runs them, checking the defaults for absent
 * attributes and the id a tower command leaves behind. That id is static in TestManager, so the
 * order of the Run calls matters.
 */
#include "app/test_manager.h"
#include "app_test_support.h"

namespace {

using TestManagerTest = AppTest;

TEST_F(TestManagerTest, CommandsReadTheirTypesAndParameters) {
    SetFile("Config/TestConfig.xml", R"(<root>
  <a key="3" type="tower" param="101,5"/>
  <b key="4" type="addMoney"/>
  <c type="teleport" param="7"/>
  <d key="5" type="tower"/>
</root>)");
    TestManager* tests = TestManager::GetInstance();
    tests->LoadCfgInfo();
    const auto& infos = tests->GetAllTestInfo();
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_EQ(infos[0].m_nKey, 3);
    EXPECT_EQ(infos[0].m_nType, TEST_TOWER);
    EXPECT_EQ(infos[0].m_vecParams, (std::vector<int64_t>{101, 5}));
    EXPECT_EQ(infos[1].m_nType, TEST_ADD_MONEY);
    EXPECT_TRUE(infos[1].m_vecParams.empty());
    // No key attribute gives -1, and an unknown type name gives TEST_NONE; the entry is kept in
    // the list, but Run refuses it.
    EXPECT_EQ(infos[2].m_nKey, -1);
    EXPECT_EQ(infos[2].m_nType, TEST_NONE);
    EXPECT_FALSE(tests->Run(infos[2])) << "type 8 has no handler";

    EXPECT_TRUE(tests->Run(infos[0]));
    EXPECT_EQ(TestManager::GetToBuildTowerID(), 101);
    EXPECT_TRUE(tests->Run(infos[3]));
    EXPECT_EQ(TestManager::GetToBuildTowerID(), 101) << "a tower command without a parameter keeps the id";

    SetFile("Config/TestConfig.xml", "<root");
    tests->LoadCfgInfo();
    EXPECT_EQ(tests->GetAllTestInfo().size(), 4u) << "an unparsable file leaves the commands";
}

}  // namespace
