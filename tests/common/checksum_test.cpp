/*
 * Checks that a checksum depends on the content alone, however it is cut into pieces, that small
 * changes each give a new value, and that its text form is read back in one spelling only. The
 * first two tests run on generated bytes, so a failure repeats exactly.
 */
#include "common/checksum.h"

#include <gmock/gmock.h>

#include <set>

namespace ordax::test {
namespace {

std::string Sample(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 37 % 251);
    return bytes;
}

TEST(Checksum, IsTheSameForAContentGivenInAnyPieces) {
    const std::string bytes = Sample(1000);
    // The sizes lie on and around 32, and 999 leaves a single byte for the second piece.
    for (const std::size_t piece : {1, 7, 31, 32, 33, 64, 999}) {
        Checksum checksum;
        for (std::size_t at = 0; at < bytes.size(); at += piece) checksum.Add(bytes.substr(at, piece));
        EXPECT_EQ(checksum.value(), ChecksumOf(bytes)) << piece;
    }
}

TEST(Checksum, ChangesWithAnyBitOfTheContentAndWithItsLength) {
    const std::string bytes = Sample(100);
    // The set keeps every checksum so far, so each new one is compared with all earlier ones. The
    // 100 bytes are 28 short of 128, a multiple of 32, hence the 28 zeros below.
    std::set<std::uint64_t> seen{ChecksumOf(bytes)};
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
            EXPECT_TRUE(seen.insert(ChecksumOf(changed)).second) << at << ' ' << bit;
        }
    }
    // Zeros that are content, and those that pad the last block.
    for (const std::size_t zeros : {1, 28, 31, 32})
        EXPECT_TRUE(seen.insert(ChecksumOf(bytes + std::string(zeros, '\0'))).second) << zeros;
    EXPECT_NE(ChecksumOf(""), ChecksumOf(std::string(1, '\0')));
}

TEST(Checksum, IsReadBackOnlyFromItsOwnSixteenDigits) {
    // The leading zeros must appear in the text, as fourteen digits alone are refused.
    constexpr std::uint64_t kValue = 0x00AB'CDEF'0123'4567;
    EXPECT_EQ(ChecksumText(kValue), "00ABCDEF01234567");
    EXPECT_EQ(ChecksumFromText("00ABCDEF01234567"), kValue);
    for (const char* text : {"", "ABCDEF01234567", "00abcdef01234567", "+0ABCDEF01234567",
                             "00ABCDEF012345678", "00ABCDEF0123456G"})
        EXPECT_EQ(ChecksumFromText(text), std::nullopt) << text;
}

}  // namespace
}  // namespace ordax::test
