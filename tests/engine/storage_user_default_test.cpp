/*
 * Checks that a key-value store keeps its entries across restarts, and that its Base64 codec
 * accepts exactly what it should. Most tests open a store on a folder inside a fresh temporary
 * one, change it, and then open a second store on the same folder or read settings.xml directly.
 * The stores share no state but that file, so whatever the second one sees must have been written
 * and parsed again. Changes outside a frame reach the file at once, which is why the tests may
 * look at it without closing the store. Two tests keep a store in memory only, one because no
 * folder is given and one because the folder cannot be made.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/base64.h"
#include "engine/storage/user_default.h"
#include "temp_folder.h"

using engine::Data;
using engine::UserDefault;

namespace {

// The length comes from size() and not from a terminating zero, so zero bytes inside the text are
// kept.
Data dataOf(const std::string& bytes) {
    return Data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Passes the size explicitly for the same reason: a comparison has to cover bytes after an
// embedded zero.
std::string bytesOf(const Data& data) {
    return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

// A throw-away folder; the store's data folder is a not yet existing sub-folder of it.
class UserDefaultTest : public ::testing::Test {
protected:
    UserDefaultTest() : _temp("user_default_test"), _top(_temp.path()) {}
    // A file that cannot be opened reads as an empty string, so an empty result alone does not
    // tell a missing file from an empty one.
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes it,
    // so the text is in the file before the next line runs. The folder must already exist.
    void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Names come in whatever order readdir gives, so a caller expecting several must sort them.
    // Entries starting with a dot are skipped, which drops "." and "..", and a folder that cannot
    // be opened gives an empty list.
    std::vector<std::string> folderContents() {
        std::vector<std::string> names;
        DIR* dir = opendir(_folder.c_str());
        while (dirent* entry = dir ? readdir(dir) : nullptr) {
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        }
        if (dir) closedir(dir);
        return names;
    }
    // The mask keeps the permission bits and drops the file type that st_mode also holds, so the
    // result compares directly with values such as 0600.
    mode_t modeOf(const std::string& path) {
        struct stat info;
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 0777;
    }

    // The order of these members matters: each is initialised from the one before it. Since _temp
    // comes first it is also destroyed last, and its destructor removes the folder.
    TempFolder _temp;
    std::string _top;
    // Two levels are missing at the start, so setStoragePath has to make "data" as well as "idle".
    std::string _folder = _top + "/data/idle";
    std::string _file = _folder + "/settings.xml";
};

TEST_F(UserDefaultTest, EveryKindOfKeyAndValueSurvivesARestart) {
    // Each text is used as a value and within a key. They cover what XML loses or forbids: a zero
    // byte, markup characters, blanks at the ends or alone, a carriage return, and bytes that are
    // not valid UTF-8, among them an encoded surrogate. The explicit 9 counts the zero byte, which
    // would otherwise end the string after four characters.
    const std::string awkward[] = {
        "",
        std::string("zero\0byte", 9),
        "<tag attr=\"x\">&amp; 'q'</tag>",
        "   ",
        " padded ",
        "line\nbreak\r\ttab",
        "\xff\xfe not utf-8",
        "\xed\xa0\x80 surrogate",
        "\xe9\x87\x91\xe5\xb8\x81",
        "order-id-12345",
    };
    UserDefault store;
    ASSERT_TRUE(store.setStoragePath(_folder));
    store.setBoolForKey("story", true);
    store.setIntegerForKey("arrowNum", 4);
    // 0.6 has no exact binary form, so the exact comparison after the restart holds only if enough
    // digits were written.
    store.setFloatForKey("MusicVolume", 0.6f);
    // At this size neighbouring float values lie 128 apart, so the value survives only if it stays
    // a double all the way.
    store.setDoubleForKey("lastTime", 1700000123.25);
    store.setStringForKey("NewTowerIDs", "101,102");
    store.setDataForKey("GlobalData", dataOf(std::string("\0\x01\xff", 3)));
    for (const std::string& text : awkward) {
        // The "s" prefix keeps the string keys apart from the data keys of the next line; a shared
        // key would hold only the later entry.
        store.setStringForKey("s" + text, text);
        // The added zero byte makes each value end in one and gives even the empty text a value of
        // one byte, stored under an empty key.
        store.setDataForKey(text, dataOf(text + std::string(1, '\0')));
    }
    store.setIntegerForKey("gone", 1);
    store.deleteValueForKey("gone");
    // Deleting a key that was not set must leave the other entries as they are.
    store.deleteValueForKey("never there");

    UserDefault restarted;
    ASSERT_TRUE(restarted.setStoragePath(_folder));
    // Comparing the whole maps also finds extra or lost entries that the single reads below would
    // not ask for.
    EXPECT_EQ(restarted.getRawEntries(), store.getRawEntries());
    EXPECT_TRUE(restarted.getBoolForKey("story"));
    EXPECT_EQ(restarted.getIntegerForKey("arrowNum"), 4);
    EXPECT_EQ(restarted.getFloatForKey("MusicVolume"), 0.6f);
    EXPECT_EQ(restarted.getDoubleForKey("lastTime"), 1700000123.25);
    EXPECT_EQ(restarted.getStringForKey("NewTowerIDs"), "101,102");
    EXPECT_EQ(bytesOf(restarted.getDataForKey("GlobalData")), std::string("\0\x01\xff", 3));
    // The default of -1 shows that the key is absent; with a default of 0 a stored zero would look
    // the same.
    EXPECT_EQ(restarted.getIntegerForKey("gone", -1), -1);
    for (const std::string& text : awkward) {
        EXPECT_EQ(restarted.getStringForKey("s" + text, "default"), text);
        EXPECT_EQ(bytesOf(restarted.getDataForKey(text)), text + std::string(1, '\0'));
    }

    // Both the folder and the file are open to their owner alone.
    EXPECT_EQ(modeOf(_folder), 0700u);
    EXPECT_EQ(modeOf(_file), 0600u);
    EXPECT_EQ(folderContents(), std::vector<std::string>{"settings.xml"});  // no temporary file left behind
}

// Looks for single elements in the text, so their order and the white space between them stay
// free.
TEST_F(UserDefaultTest, TheFileIsTheDocumentedXml) {
    UserDefault store;
    ASSERT_TRUE(store.setStoragePath(_folder));
    store.setBoolForKey("story", true);
    store.setIntegerForKey("arrowNum", 4);
    store.setFloatForKey("MusicVolume", 0.5f);
    store.setStringForKey("a<b", "x&y");
    store.setDataForKey("GlobalData", dataOf("foobar"));
    // XML cannot hold a zero byte, so this key is written as Base64 in key64: the bytes 6b 00
    // become "awA=".
    store.setStringForKey(std::string("k\0", 2), "v");
    std::string text = read(_file);
    for (const char* line :
         {"<settings version=\"1\">", "<bool key=\"story\">true</bool>", "<int key=\"arrowNum\">4</int>",
          "<float key=\"MusicVolume\">0.5</float>", "<string key=\"a&lt;b\">x&amp;y</string>",
          "<data key=\"GlobalData\">Zm9vYmFy</data>", "<string key64=\"awA=\">v</string>"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(UserDefaultTest, ScalarsConvertAndBinaryNeverDoes) {
    // No storage path is set, so the conversions are tested on entries held in memory.
    UserDefault store;
    store.setIntegerForKey("int", 7);
    store.setBoolForKey("bool", true);
    store.setFloatForKey("float", 2.5f);
    store.setStringForKey("list", "101,102");
    store.setDataForKey("data", dataOf("7"));
    struct Case {
        const char* key;
        bool asBool;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // A number other than zero reads as true, 2.5 is cut to 2, and "101,102" gives its leading
    // number 101. Binary data gives the caller's default even though its single byte is the digit
    // 7, just like an absent key.
    const Case cases[] = {
        {"int", true, 7, 7.0f, "7"},           {"bool", true, 1, 1.0f, "true"},
        {"float", true, 2, 2.5f, "2.5"},       {"list", true, 101, 101.0f, "101,102"},
        {"data", false, -1, -1.0f, "default"}, {"absent", false, -1, -1.0f, "default"},
    };
    // The defaults -1 and "default" equal none of the stored values, so seeing one proves that no
    // conversion took place.
    for (const Case& c : cases) {
        EXPECT_EQ(store.getBoolForKey(c.key, false), c.asBool) << c.key;
        EXPECT_EQ(store.getIntegerForKey(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store.getFloatForKey(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(store.getStringForKey(c.key, "default"), c.asString) << c.key;
    }
    // The rule holds the other way round too: a scalar cannot be read as data and gives an empty
    // result.
    EXPECT_EQ(store.getDataForKey("int").getSize(), 0u);
    EXPECT_EQ(store.getDataForKey("absent").getSize(), 0u);

    store.setStringForKey("data", "now text");  // a set of another type replaces the entry
    EXPECT_EQ(store.getRawEntries().at("data").type, UserDefault::Type::STRING);
    EXPECT_EQ(store.getDataForKey("data").getSize(), 0u);
}

TEST_F(UserDefaultTest, ADamagedFileIsKeptAsideBesideEarlierCopiesAndTheStoreStartsEmpty) {
    // Each text breaks one step of reading, from an empty file through bad XML, a wrong root and a
    // missing key to invalid Base64 and an unknown element. The order counts, because the index
    // decides the name under which the copy is expected.
    const char* damaged[] = {
        "",
        "not xml at all",
        "<settings><int key=\"a\">1</int>",
        "<other version=\"1\"/>",
        "<settings version=\"1\"><int>1</int></settings>",
        "<settings version=\"1\"><data key=\"a\">!!!!</data></settings>",
        "<settings version=\"1\"><int key64=\"a\">1</int></settings>",
        "<settings version=\"1\"><table key=\"a\">1</table></settings>",
    };
    for (size_t i = 0; i < sizeof(damaged) / sizeof(damaged[0]); ++i) {
        const char* text = damaged[i];
        // mkdir makes one level at a time, so the parent comes first. From the second round on
        // both folders exist and the failing calls change nothing.
        mkdir((_top + "/data").c_str(), 0700);
        mkdir(_folder.c_str(), 0700);
        write(_file, text);
        UserDefault store;
        // A damaged file does not make opening fail; the store is usable and merely empty.
        EXPECT_TRUE(store.setStoragePath(_folder)) << text;
        EXPECT_TRUE(store.getRawEntries().empty()) << text;
        // The first copy is settings.xml.bad, and later ones get the next number: round 3 expects
        // settings.xml.bad.3.
        EXPECT_EQ(read(_file + ".bad" + (i == 0 ? "" : "." + std::to_string(i))), text);
        EXPECT_EQ(read(_file + ".bad"), damaged[0]);  // the earliest copy is still there
        // The damaged file has left its old name, and opening an empty store has not written a new
        // one.
        EXPECT_EQ(access(_file.c_str(), F_OK), -1) << text;

        // The first change writes a good file. If the restarted store set that one aside as well,
        // the numbers of the following rounds would no longer fit.
        store.setIntegerForKey("arrowNum", 3);
        UserDefault restarted;
        EXPECT_TRUE(restarted.setStoragePath(_folder));
        EXPECT_EQ(restarted.getIntegerForKey("arrowNum"), 3) << text;
    }
}

TEST_F(UserDefaultTest, TestSeamsCorruptReloadAndReset) {
    UserDefault store;
    ASSERT_TRUE(store.setStoragePath(_folder));
    store.setDataForKey("TowerData", dataOf("envelope"));
    // Replaces the bytes but keeps the entry's type, so the changed value is still read as data.
    store.setRawBytesForTest("TowerData", dataOf("envelopE"));
    EXPECT_EQ(store.getRawEntries().at("TowerData").type, UserDefault::Type::DATA);

    UserDefault other;
    ASSERT_TRUE(other.setStoragePath(_folder));
    // The second store loaded the first one's entries when it opened, so its write keeps TowerData
    // and adds a key that the first store does not yet know.
    other.setIntegerForKey("written elsewhere", 1);
    ASSERT_TRUE(store.reloadFromStorageForTest());
    // The changed bytes went from one store through the file to the other and back, so they were
    // really saved.
    EXPECT_EQ(bytesOf(store.getDataForKey("TowerData")), "envelopE");
    EXPECT_EQ(store.getIntegerForKey("written elsewhere"), 1);

    // A reset forgets both the entries and the path, so the following set has no file to go to.
    store.resetForTest();
    EXPECT_TRUE(store.getRawEntries().empty());
    EXPECT_EQ(store.getStorageFilePath(), "");
    store.setBoolForKey("memory only", true);
    // Without a path a reload succeeds and keeps what is in memory.
    EXPECT_TRUE(store.reloadFromStorageForTest());
    EXPECT_TRUE(store.getBoolForKey("memory only"));
    // Reading the file through the other store shows that neither the reset nor the later set
    // touched it.
    ASSERT_TRUE(other.reloadFromStorageForTest());
    EXPECT_FALSE(other.getBoolForKey("memory only"));
}

TEST_F(UserDefaultTest, TemporaryFilesOfAnInterruptedWriteAreRemovedWhenTheStoreOpens) {
    mkdir((_top + "/data").c_str(), 0700);
    mkdir(_folder.c_str(), 0700);
    // Only settings.xml followed by a dot and six letters or digits counts as a leftover. The kept
    // damaged copies, a longer ending and another file's name must all survive.
    for (const char* name : {"settings.xml.a1B2c3", "settings.xml.ZZZZZZ", "settings.xml.bad",
                             "settings.xml.bad.1", "settings.xml.toolong7", "other.txt.a1B2c3"}) {
        write(_folder + "/" + name, "x");
    }
    UserDefault store;
    ASSERT_TRUE(store.setStoragePath(_folder));
    std::vector<std::string> left = folderContents();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.txt.a1B2c3", "settings.xml.bad", "settings.xml.bad.1",
                                              "settings.xml.toolong7"}));
}

TEST_F(UserDefaultTest, ChangesInAFrameAreWrittenOnceAtItsEnd) {
    UserDefault store;
    ASSERT_TRUE(store.setStoragePath(_folder));
    store.setIntegerForKey("before", 1);  // outside a frame: at once
    EXPECT_NE(read(_file).find("before"), std::string::npos);
    // A write puts a new file in place of the old one, so the inode number tells whether one
    // happened, even if the content were the same.
    struct stat first {};
    ASSERT_EQ(stat(_file.c_str(), &first), 0);

    store.beginFrame();
    // Inside a frame a change reports success although nothing has been written yet.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(store.setIntegerForKey("key" + std::to_string(i), i));
    EXPECT_TRUE(store.deleteValueForKey("before"));
    struct stat during {};
    ASSERT_EQ(stat(_file.c_str(), &during), 0);
    EXPECT_EQ(during.st_ino, first.st_ino);  // not replaced yet
    // The eleven changes of the frame go out here together, and the result tells whether that
    // write succeeded.
    EXPECT_TRUE(store.endFrame());
    struct stat after {};
    ASSERT_EQ(stat(_file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, first.st_ino);
    UserDefault restarted;
    ASSERT_TRUE(restarted.setStoragePath(_folder));
    EXPECT_EQ(restarted.getIntegerForKey("key9"), 9);
    EXPECT_EQ(restarted.getIntegerForKey("before", -1), -1);

    // A frame without changes writes nothing.
    store.beginFrame();
    EXPECT_TRUE(store.endFrame());
    struct stat idle {};
    ASSERT_EQ(stat(_file.c_str(), &idle), 0);
    EXPECT_EQ(idle.st_ino, after.st_ino);
}

TEST_F(UserDefaultTest, AFolderThatCannotBeMadeLeavesTheStoreInMemory) {
    // No folder can be made below a regular file, whatever rights the user running the test has.
    write(_top + "/plain", "a file, not a folder");
    UserDefault store;
    EXPECT_FALSE(store.setStoragePath(_top + "/plain/data"));
    EXPECT_EQ(store.getStorageFilePath(), "");
    store.setIntegerForKey("kept", 5);
    EXPECT_EQ(store.getIntegerForKey("kept"), 5);
}

TEST(Base64, EncodesTheStandardVectorsAndRejectsOtherText) {
    // The lengths cover the three cases of padding: one byte left over needs two signs, two bytes
    // need one, and a full group of three needs none. The last pair holds the bytes 00 ff, which
    // give the six-bit values 0, 15 and 60, hence "AP8=".
    const std::pair<std::string, std::string> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"},
                                                           {std::string("\0\xff", 2), "AP8="}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(engine::Base64::encode(bytes), text);
        std::string decoded;
        EXPECT_TRUE(engine::Base64::decode(text, decoded)) << text;
        EXPECT_EQ(decoded, bytes);
    }
    // Preset so that the check after the loop can show that a failed decode leaves the output
    // alone.
    std::string decoded = "untouched";
    // These have a wrong length, a letter after the padding, too much padding, a character outside
    // the alphabet, padding at the front, and padding in the middle.
    for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v!", "=Zm9", "Zg==Zg=="}) {
        EXPECT_FALSE(engine::Base64::decode(bad, decoded)) << bad;
    }
    EXPECT_EQ(decoded, "untouched");
}

}  // namespace
