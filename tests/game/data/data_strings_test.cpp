// The six string tables and the lookup: current language, then English, then "".

#include "data_test_support.h"

namespace {

// Only two languages have a usable table: English with three ids and Spanish with one of them.
// Loading still returns true with the other tables missing or broken.
class DataStringsTest : public DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        SetFile("Config/StringResConfig-Eng.xml",
                "<root><s id=\"Hello\" value=\"Hello\"/><s id=\"OnlyEnglish\" value=\"English\"/>"
                "<s id=\"Twice\" value=\"first\"/><s id=\"Twice\" value=\"second\"/></root>");
        SetFile("Config/StringResConfig-Spa.xml", "<root><s id=\"Hello\" value=\"Hola\"/></root>");
        // The root element is never closed, so this table does not parse.
        SetFile("Config/StringResConfig-Jap.xml", "<root>");
        ASSERT_TRUE(Store().LoadStringResConfig(false));
    }
};

// Each case names the language directly, so the result does not depend on the language currently
// chosen. An id unknown to both tables gives an empty string and no error.
TEST_F(DataStringsTest, LookupFallsBackToEnglishThenEmpty) {
    struct Case {
        int language;
        const char* id;
        const char* text;
    } cases[] = {
        {3, "Hello", "Hola"},  {3, "OnlyEnglish", "English"},
        {0, "Hello", "Hello"}, {6, "Hello", "Hello"},  // no language chosen yet
        {4, "Hello", "Hello"},                         // the Japanese table did not parse
        {1, "Hello", "Hello"},                         // no Simplified Chinese table at all
        {3, "Nowhere", ""},    {0, "Nowhere", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " in language " + std::to_string(c.language));
        EXPECT_EQ(Store().GetStringResInfo(c.id, c.language), c.text);
    }
}

// The current language is asked for at each lookup, so a change takes effect at once without
// loading the tables again.
TEST_F(DataStringsTest, LookupWithoutLanguageTakesTheCurrentOne) {
    EXPECT_EQ(Store().GetStringResInfo("Hello"), "Hello");  // no language chosen yet
    LocalizeManager::GetInstance()->ChangeLanguageType(3);
    EXPECT_EQ(Store().GetStringResInfo("Hello"), "Hola");
    EXPECT_EQ(Store().GetStringResInfo("OnlyEnglish"), "English");
}

TEST_F(DataStringsTest, LaterRowOfTheSameIdWins) {
    EXPECT_EQ(Store().GetStringResInfo("Twice", 0), "second");
}

// With false the loader does not clear a table before parsing, so after a failed parse the old
// "Hola" is still there. With true the table is emptied first, and the lookup falls through to the
// English "Hello".
TEST_F(DataStringsTest, TableThatStopsParsingKeepsItsTexts) {
    SetFile("Config/StringResConfig-Spa.xml", "<root><s id=\"Hello\"");
    EXPECT_TRUE(Store().LoadStringResConfig(false));
    EXPECT_EQ(Store().GetStringResInfo("Hello", 3), "Hola");
    EXPECT_TRUE(Store().LoadStringResConfig(true));  // a reload starts from nothing
    EXPECT_EQ(Store().GetStringResInfo("Hello", 3), "Hello");
}

}  // namespace
