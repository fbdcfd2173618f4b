/*
 * Checks that sealed bytes open again only with the same context string and the same key, and that
 * the key file is kept beside the stored settings. The storage path given to UserDefault decides
 * the folder, so it is set before the first seal. DeviceKey::resetForTest() plays the part of a
 * restart: the next call has to read the key file again.
 */
#include "engine/storage/device_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "engine/storage/user_default.h"
#include "temp_folder.h"

using engine::DeviceKey;
using engine::UserDefault;

namespace {

class DeviceKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefault::getInstance()->resetForTest();
        DeviceKey::resetForTest();
    }
    // Both objects are shared by the whole process, so they are also reset afterwards; a later
    // test must not inherit a temporary folder or its key.
    void TearDown() override {
        UserDefault::getInstance()->resetForTest();
        DeviceKey::resetForTest();
    }
};

TEST_F(DeviceKeyTest, SealedBytesOpenOnlyUnderTheirContextAndUnchanged) {
    const std::string sealed = DeviceKey::seal("login-id", "uid");
    ASSERT_EQ(sealed.size(), 8 + DeviceKey::kSealOverhead);
    EXPECT_EQ(sealed.find("login-id"), std::string::npos);
    std::string plain;
    ASSERT_TRUE(DeviceKey::unseal(sealed, "uid", plain));
    EXPECT_EQ(plain, "login-id");
    EXPECT_NE(DeviceKey::seal("login-id", "uid"), sealed);  // a fresh nonce each time

    // plain still holds "login-id" from the call above, so the check after this shows that a
    // failed unseal empties its output.
    EXPECT_FALSE(DeviceKey::unseal(sealed, "key", plain));
    EXPECT_TRUE(plain.empty());
    // Flips one bit in each byte in turn, so no part of the sealed data may change unnoticed.
    for (size_t i = 0; i < sealed.size(); ++i) {
        std::string changed = sealed;
        changed[i] ^= 1;
        EXPECT_FALSE(DeviceKey::unseal(changed, "uid", plain)) << i;
    }
    EXPECT_FALSE(DeviceKey::unseal("plain text that was never sealed", "uid", plain));
    // Empty input is valid, so callers must tell failure by the return value and not by an empty
    // result.
    EXPECT_TRUE(DeviceKey::unseal(DeviceKey::seal("", "uid"), "uid", plain));
    EXPECT_TRUE(plain.empty());
}

TEST_F(DeviceKeyTest, KeyFileBesideTheSettingsSurvivesARestart) {
    TempFolder temp("device_key_test");
    ASSERT_TRUE(UserDefault::getInstance()->setStoragePath(temp.path()));
    const std::string sealed = DeviceKey::seal("secret", "key");

    struct stat info {};
    const std::string keyFile = temp.path() + "/" + DeviceKey::kFileName;
    ASSERT_EQ(stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, static_cast<off_t>(DeviceKey::kKeySize));

    DeviceKey::resetForTest();  // a new run reads the same key
    std::string plain;
    EXPECT_TRUE(DeviceKey::unseal(sealed, "key", plain));
    EXPECT_EQ(plain, "secret");

    // Another install (another key file) cannot open it.
    TempFolder other("device_key_other");
    ASSERT_TRUE(UserDefault::getInstance()->setStoragePath(other.path()));
    EXPECT_FALSE(DeviceKey::unseal(sealed, "key", plain));
}

TEST_F(DeviceKeyTest, AKeyFileThatDoesNotReadIsKeptAsideUnderAFreeNameAndNeverWrittenOver) {
    TempFolder temp("device_key_bad");
    ASSERT_TRUE(UserDefault::getInstance()->setStoragePath(temp.path()));
    const std::string keyFile = temp.path() + "/" + DeviceKey::kFileName;
    for (const std::string& aside : {keyFile + ".bad", keyFile + ".bad.1", keyFile + ".bad.2"}) {
        FILE* damaged = fopen(keyFile.c_str(), "wb");
        ASSERT_NE(damaged, nullptr);
        fputs("short", damaged);
        fclose(damaged);
        // Makes seal() read the damaged file instead of going on with the key from the round
        // before.
        DeviceKey::resetForTest();
        const std::string sealed = DeviceKey::seal("x", "c");
        ASSERT_FALSE(sealed.empty());
        struct stat info {};
        ASSERT_EQ(stat(aside.c_str(), &info), 0) << aside;
        // The five bytes of "short" were moved as they are, while a full-size new key took the old
        // name.
        EXPECT_EQ(info.st_size, 5);
        ASSERT_EQ(stat(keyFile.c_str(), &info), 0);
        EXPECT_EQ(info.st_size, static_cast<off_t>(DeviceKey::kKeySize));
    }
}

}  // namespace
