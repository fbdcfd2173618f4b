/*
 * Checks the MD5 and Base64 helpers against known answers, data with zero bytes inside, and
 * malformed text.
 */
#include "common/digest.h"

#include <gtest/gtest.h>

namespace {

TEST(Digest, Md5KnownAnswers) {
    EXPECT_EQ(GetMD5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(GetMD5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The length of 3 carries the zero byte along; reading up to the terminator would hash just
    // "a", which the next check rules out.
    EXPECT_EQ(GetMD5Hex(std::string("a\0b", 3)), GetMD5Hex("a\0b", 3));
    EXPECT_NE(GetMD5Hex(std::string("a\0b", 3)), GetMD5Hex("a"));
}

TEST(Digest, Base64KnownAnswersAndRoundTrip) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\x10", 3), "AP8Q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64(c.first), c.second);
        std::string decoded;
        EXPECT_TRUE(DecodeBase64(c.second, decoded)) << c.second;
        EXPECT_EQ(decoded, c.first);
    }
}

TEST(Digest, Base64RejectsBadText) {
    for (const char* bad : {"Zg=", "Zm9v!A==", "Z===", "=Zm9", "Zm 9v"}) {
        // Starts filled, so the check below proves that a failed decode empties the output.
        std::string out = "left over";
        EXPECT_FALSE(DecodeBase64(bad, out)) << bad;
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
