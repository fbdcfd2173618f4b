/*
 * Checks the two layers under the save data: the bounded byte archive and the envelope around a
 * stored payload. The archive keeps one offset that writes, reads and seeks all move, and a
 * refused call leaves it where it was. The envelope is a 32-character MD5 of the plain payload, a
 * zero byte, then the payload mixed with a key, so Unwrap can tell damage or a wrong key by the
 * digest.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "common/digest.h"
#include "data/data_archive.h"
#include "data/global_data.h"
#include "data/save_envelope.h"
#include "data/save_keys.h"

namespace {

TEST(DataArchive, BoundedWritesAndReads) {
    unsigned char buffer[8] = {};
    CDataArchive archive(buffer, sizeof(buffer));
    const int32_t value = 0x04030201;
    EXPECT_TRUE(archive.WriteValue(value));
    EXPECT_EQ(buffer[0], 1);  // byte for byte: little-endian
    EXPECT_EQ(buffer[3], 4);
    EXPECT_FALSE(archive.Write(&value, 0));
    EXPECT_FALSE(archive.Write(nullptr, 4));
    EXPECT_EQ(archive.GetBufferOffset(), 4);
    EXPECT_FALSE(archive.Write("12345", 5));  // does not fit: nothing written
    EXPECT_EQ(archive.GetBufferOffset(), 4);
    EXPECT_EQ(archive.GetLeftBufferLen(), 4);

    // A seek returns the offset it moved away from, or -1 when refused.
    EXPECT_EQ(archive.SeekTo(0), 4);
    int32_t read = 0;
    EXPECT_TRUE(archive.ReadValue(read));
    EXPECT_EQ(read, value);
    EXPECT_EQ(archive.GetBuffer(), buffer + 4);
}

TEST(DataArchive, SeekBounds) {
    unsigned char buffer[16] = {};
    CDataArchive archive(buffer, sizeof(buffer));
    EXPECT_EQ(archive.Seek(-1), -1);
    EXPECT_EQ(archive.GetBufferOffset(), 0);
    EXPECT_EQ(archive.SeekTo(16), 0);  // the end itself is allowed
    EXPECT_EQ(archive.GetLeftBufferLen(), 0);
    EXPECT_FALSE(archive.Write("x", 1));
    EXPECT_EQ(archive.SeekTo(17), -1);
    // Relative to 16, the last accepted position; the refused 17 had no effect, so this lands on
    // 10.
    EXPECT_EQ(archive.Seek(-6), 16);
    EXPECT_EQ(archive.GetBufferOffset(), 10);

    // A null buffer counts as having no room, whatever length is claimed.
    CDataArchive none(nullptr, 10);
    EXPECT_EQ(none.GetLeftBufferLen(), 0);
    EXPECT_FALSE(none.Write("x", 1));
}

TEST(SaveEnvelope, DefaultRecordImage) {
    unsigned char image[sGlobalData::kImageSize];
    sGlobalData().GetImage(image);
    const std::string stored = SaveEnvelope::Wrap(image, sizeof(image), kSaveKey);
    // 32 digest characters, 1 zero byte and the 474-byte image.
    ASSERT_EQ(stored.size(), 507u);
    EXPECT_EQ(stored.substr(0, 32), GetMD5Hex(image, sizeof(image)));
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(isdigit(stored[i]) || (stored[i] >= 'a' && stored[i] <= 'f'));
    EXPECT_EQ(stored[32], '\0');
    // The key's zero byte leaves every fourth byte as it is.
    for (int i = 3; i < 474; i += 4) ASSERT_EQ(static_cast<unsigned char>(stored[33 + i]), image[i]) << i;
    EXPECT_NE(static_cast<unsigned char>(stored[33]), image[0]);
}

TEST(SaveEnvelope, RoundTripAndEveryDamagedByte) {
    // The explicit length is needed because the text holds zero bytes: 4 for the number and 13 for
    // the words.
    const std::string payload("\x01\0\0\0payload bytes", 17);
    const std::string stored = SaveEnvelope::Wrap(payload.data(), static_cast<int>(payload.size()), kSaveKey);
    std::string opened;
    ASSERT_TRUE(SaveEnvelope::Unwrap(stored.data(), static_cast<int>(stored.size()), kSaveKey, opened));
    EXPECT_EQ(opened, payload);

    for (size_t i = 0; i < stored.size(); ++i) {
        std::string damaged = stored;
        // Flipping 0x20 would turn a digest letter 'a' into 'A', so the digest must match in case
        // as well. Byte 32, the zero separator, is checked too.
        damaged[i] ^= 0x20;
        EXPECT_FALSE(SaveEnvelope::Unwrap(damaged.data(), static_cast<int>(damaged.size()), kSaveKey, opened))
            << "byte " << i;
    }
    EXPECT_FALSE(SaveEnvelope::Unwrap(stored.data(), static_cast<int>(stored.size()), kFormationKey, opened));
    // One byte below the smallest envelope, which is digest and separator.
    EXPECT_FALSE(SaveEnvelope::Unwrap(stored.data(), 32, kSaveKey, opened));
    // A digest of an empty payload with nothing after it is a valid, empty value.
    const std::string empty = SaveEnvelope::Wrap(nullptr, 0, kSaveKey);
    EXPECT_EQ(empty.size(), 33u);
    EXPECT_TRUE(SaveEnvelope::Unwrap(empty.data(), 33, kSaveKey, opened));
    EXPECT_TRUE(opened.empty());
}

}  // namespace
