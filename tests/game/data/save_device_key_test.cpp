// The stored login against a damaged device key: the login opens again or a new one is asked for, and the
// sealed bytes are never taken as the login.

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "../../engine/temp_folder.h"
#include "save_test_support.h"

namespace {

class SaveDeviceKeyTest : public SaveDataTest {
protected:
    // A registered player whose login is stored in a settings file beside its device key.
    void Register(const std::string& folder) {
        ASSERT_TRUE(engine::UserDefault::getInstance()->setStoragePath(folder));
        Save()->Create();
        Save()->GetAccountInfo()->m_strUid = "uid-271828";
        Save()->GetAccountInfo()->m_strKey = "key-161803";
        Save()->GetAccountInfo()->m_strName = "Ann";
        Save()->SaveAccountData();
    }
    // The next run of the game on the same folder.
    static void Restart() {
        engine::DeviceKey::resetForTest();
        ASSERT_TRUE(engine::UserDefault::getInstance()->reloadFromStorageForTest());
        Save()->ResetForTest();
        Save()->Create();
    }
    static bool Exists(const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0;
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(SaveDeviceKeyTest, ADamagedKeyAsksForANewLoginOrKeepsItRecoverable) {
    const struct {
        const char* name;
        std::function<void(const std::string& key)> damage;
        bool keptAside;  // the damaged key is kept as device.key.bad
    } rows[] = {
        {"deleted", [](const std::string& key) { unlink(key.c_str()); }, false},
        {"truncated", [](const std::string& key) { ASSERT_EQ(truncate(key.c_str(), 5), 0); }, true},
        {"changed", [](const std::string& key) { Write(key, std::string(engine::DeviceKey::kKeySize, 'x')); },
         false},
        {"unreadable",
         [](const std::string& key) {
             unlink(key.c_str());
             ASSERT_EQ(mkdir(key.c_str(), 0700), 0);  // a folder reads as no key, even for root
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder("save_device_key");
        const std::string key = folder.path() + "/" + engine::DeviceKey::kFileName;
        Register(folder.path());
        std::ifstream keyBytes(key, std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(keyBytes)),
                                   std::istreambuf_iterator<char>());
        ASSERT_EQ(original.size(), engine::DeviceKey::kKeySize);
        row.damage(key);

        Restart();
        const sAccountInfo* account = Save()->GetAccountInfo();
        EXPECT_EQ(account->m_strUid, "");
        EXPECT_EQ(account->m_strKey, "");
        EXPECT_EQ(account->m_strName, "Ann");
        EXPECT_EQ(Exists(key + ".bad"), row.keptAside);
        EXPECT_TRUE(Exists(key));  // a new key for the new login

        // The login was not stored over: the right key put back opens it again.
        unlink((key + ".bad").c_str());
        rmdir((key + ".bad").c_str());
        Write(key, original);
        Restart();
        EXPECT_EQ(Save()->GetAccountInfo()->m_strUid, "uid-271828");
        EXPECT_EQ(Save()->GetAccountInfo()->m_strKey, "key-161803");
        engine::UserDefault::getInstance()->resetForTest();
    }
}

}  // namespace
