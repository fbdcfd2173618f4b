// The string store keeps a translation that is the same as the fallback text only as a mark; a lookup must
// still give every language exactly the text its own table had.

#include "data/string_res_table.h"

#include <gtest/gtest.h>

namespace {

constexpr int kEnglish = 0;
constexpr int kSpanish = 3;

std::string TextOf(const StringResTable& table, const std::string& id, int language) {
    const std::string* text = table.Find(id, language);
    return text ? *text : "(none)";
}

TEST(StringResTableTest, ATranslationLikeTheFallbackReadsAsItsOwnText) {
    StringResTable table(kEnglish);
    table.Set(kEnglish, "Skip", "Skip");
    table.Set(kSpanish, "Skip", "Skip");
    table.Set(kSpanish, "Ok", "Vale");
    EXPECT_EQ(TextOf(table, "Skip", kSpanish), "Skip");
    EXPECT_EQ(TextOf(table, "Ok", kSpanish), "Vale");
    EXPECT_EQ(TextOf(table, "Ok", kEnglish), "(none)");
    EXPECT_EQ(TextOf(table, "Skip", 1), "(none)");  // a language whose table has no such row
    EXPECT_EQ(TextOf(table, "Skip", 9), "(none)");  // a language outside the tables
}

TEST(StringResTableTest, ALaterRowOfAnIdReplacesTheEarlierOneEitherWay) {
    StringResTable table(kEnglish);
    table.Set(kEnglish, "Twice", "English");
    table.Set(kSpanish, "Twice", "Propio");
    table.Set(kSpanish, "Twice", "English");
    EXPECT_EQ(TextOf(table, "Twice", kSpanish), "English");
    table.Set(kSpanish, "Twice", "Otra vez");
    EXPECT_EQ(TextOf(table, "Twice", kSpanish), "Otra vez");
}

TEST(StringResTableTest, ReadingTheFallbackAgainKeepsWhatOtherLanguagesHad) {
    StringResTable table(kEnglish);
    table.Set(kEnglish, "Skip", "Skip");
    table.Set(kSpanish, "Skip", "Skip");
    table.ClearLanguage(kEnglish);
    table.Set(kEnglish, "Skip", "Jump");
    EXPECT_EQ(TextOf(table, "Skip", kEnglish), "Jump");
    EXPECT_EQ(TextOf(table, "Skip", kSpanish), "Skip");
    table.Set(kEnglish, "Ok", "Ok");
    table.Set(kSpanish, "Ok", "Ok");
    table.Set(kEnglish, "Ok", "Okay");  // a second English row of the id, after the Spanish one
    EXPECT_EQ(TextOf(table, "Ok", kSpanish), "Ok");
}

TEST(StringResTableTest, ClearingALanguageForgetsOnlyItsTexts) {
    StringResTable table(kEnglish);
    table.Set(kEnglish, "Hello", "Hello");
    table.Set(kSpanish, "Hello", "Hola");
    table.ClearLanguage(kSpanish);
    EXPECT_EQ(TextOf(table, "Hello", kSpanish), "(none)");
    EXPECT_EQ(TextOf(table, "Hello", kEnglish), "Hello");
    table.Clear();
    EXPECT_EQ(TextOf(table, "Hello", kEnglish), "(none)");
}

}  // namespace
