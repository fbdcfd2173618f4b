/*
 * Checks how file names are resolved to bytes and how property lists become value maps. Files are
 * written below two temporary search roots or added as memory files, then read back through the
 * FileUtils singleton. Since roots and memory files belong to that singleton, each test ends by
 * resetting it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/file_utils.h"
#include "engine/platform/property_list.h"
#include "temp_folder.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;

namespace {

// Two throw-away search roots, "first" searched before "second".
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One root ends in a slash and the other does not, so both spellings must give paths with
        // a single slash before the file name.
        _first = _top + "/first/";
        _second = _top + "/second";
        mkdir(_first.c_str(), 0700);
        mkdir(_second.c_str(), 0700);
        FileUtils::getInstance()->setSearchRoots({_first, _second});
    }
    void TearDown() override { FileUtils::getInstance()->resetForTest(); }
    // Creates only the file's direct folder, so anything above it must exist. The result of mkdir
    // is ignored because the folder may be there from an earlier write.
    void write(const std::string& path, const std::string& bytes) {
        std::string folder = path.substr(0, path.rfind('/'));
        mkdir(folder.c_str(), 0700);
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    // Must stay declared before `_top`, which is initialised from it; members are initialised in
    // order of declaration.
    TempFolder _temp{"file_utils_test"};
    std::string _top = _temp.path();
    std::string _first, _second;
};

TEST_F(FileUtilsTest, TheFirstRootThatHasTheFileWinsAndMemoryFilesShadowTheDisk) {
    FileUtils* files = FileUtils::getInstance();
    write(_first + "Config/a.xml", "first");
    write(_second + "/Config/a.xml", "second");
    // The explicit length keeps the zero byte and what follows it, showing that contents are not
    // cut like C strings.
    write(_second + "/Config/b.xml", std::string("b\0\xff", 3));

    EXPECT_EQ(files->getStringFromFile("Config/a.xml"), "first");
    EXPECT_EQ(files->getStringFromFile("Config/b.xml"), std::string("b\0\xff", 3));
    EXPECT_EQ(files->fullPathForFilename("Config/b.xml"), _second + "/Config/b.xml");
    EXPECT_EQ(files->getStringFromFile(_second + "/Config/a.xml"), "second");  // absolute paths as they are

    files->addMemoryFile("Config/a.xml", "memory");
    EXPECT_EQ(files->getStringFromFile("Config/a.xml"), "memory");
    // Dropping the memory file uncovers the one on disk again, so the earlier lookup was not
    // replaced for good.
    files->clearMemoryFiles();
    EXPECT_EQ(files->getStringFromFile("Config/a.xml"), "first");

    // "Config" exists in both roots but is a folder, which does not count as a file.
    for (const char* missing : {"Config/none.xml", "Config", "", "/no/such/file"}) {
        EXPECT_FALSE(files->isFileExist(missing)) << missing;
        EXPECT_TRUE(files->getDataFromFile(missing).isNull()) << missing;
        EXPECT_EQ(files->fullPathForFilename(missing), "") << missing;
    }
}

TEST_F(FileUtilsTest, PropertyListsReadIntoValueMaps) {
    FileUtils::getInstance()->addMemoryFile("coin.plist", R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>coin_01.png</key><dict>
      <key>frame</key><string>{{0,0},{64,64}}</string>
      <key>rotated</key><false/>
    </dict>
  </dict>
  <key>duration</key><real>-1</real>
  <key>maxParticles</key><integer>40</integer>
  <key>maxParticles</key><integer>50</integer>
  <key>loop</key><true/>
  <key>empty</key><string/>
  <key>list</key><array><integer>1</integer><string>two</string></array>
</dict></plist>)");
    ValueMap map = FileUtils::getInstance()->getValueMapFromFile("coin.plist");
    const ValueMap& frame = map["frames"].asValueMap().at("coin_01.png").asValueMap();
    EXPECT_EQ(frame.at("frame").asString(), "{{0,0},{64,64}}");
    EXPECT_EQ(frame.at("rotated"), Value(false));
    EXPECT_EQ(map["duration"].asFloat(), -1.0f);
    EXPECT_EQ(map["maxParticles"], Value(50));  // a repeated key: the later value wins
    EXPECT_EQ(map["loop"], Value(true));
    EXPECT_EQ(map["empty"], Value(""));
    ASSERT_EQ(map["list"].asValueVector().size(), 2u);
    EXPECT_EQ(map["list"].asValueVector()[1].asString(), "two");

    // Holds one entry beforehand so that a failed parse can be seen to leave the output map alone.
    // The inputs are empty text, a list cut short, a root that is an array instead of a
    // dictionary, and text without markup.
    ValueMap untouched{{"kept", Value(1)}};
    for (const char* bad : {"", "<plist><dict><key>a</key>", "<plist><array/></plist>", "plain text"}) {
        EXPECT_FALSE(engine::PropertyList::parse(bad, untouched)) << bad;
    }
    EXPECT_EQ(untouched.size(), 1u);
}

}  // namespace
