/*
 * Checks that unpack_rgb packs red, green, blue byte triples into 0x00RRGGBB words and writes
 * exactly count of them, with destinations filled beforehand so that a stray write shows.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/raster/unpack.hpp"

namespace tavir {
namespace {

constexpr uint32_t sentinel = 0xA5A5A5A5;

TEST(UnpackRgb, CountZeroOrNegativeLeavesDestinationUntouched) {
    const std::array<uint8_t, 6> src{1, 2, 3, 4, 5, 6};
    // Taken as unsigned, -1 would be a huge length, and INT32_MIN stays negative even when negated
    // in wrapping arithmetic.
    for (int32_t count : {0, -1, -4096, INT32_MIN}) {
        std::array<uint32_t, 2> dst{sentinel, sentinel};
        unpack_rgb(src.data(), dst.data(), count);
        EXPECT_EQ(dst[0], sentinel) << "count " << count;
        EXPECT_EQ(dst[1], sentinel) << "count " << count;
    }
}

TEST(UnpackRgb, WritesExactlyCountWordsWithFourthByteZero) {
    // Pure green must become the title key whatever the buffer held.
    const std::array<uint8_t, 9> src{0, 255, 0, 12, 34, 56, 255, 255, 255};
    std::array<uint32_t, 4> dst{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, sentinel};
    // The spare fourth word catches a write past the end.
    unpack_rgb(src.data(), dst.data(), 3);
    EXPECT_EQ(dst[0], 0x0000FF00u);
    EXPECT_EQ(dst[1], 0x000C2238u);
    EXPECT_EQ(dst[2], 0x00FFFFFFu);
    EXPECT_EQ(dst[3], sentinel);
}

TEST(UnpackRgb, MemoryBytesAreBlueGreenRedZero) {
    const std::array<uint8_t, 3> src{12, 34, 56};
    uint32_t word = sentinel;
    unpack_rgb(src.data(), &word, 1);
    std::array<uint8_t, 4> bytes{};
    // Copying the bytes out shows their order in memory, which the word comparisons can't:
    // 0x000C2238 is stored lowest byte first.
    std::memcpy(bytes.data(), &word, 4);
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{56, 34, 12, 0}));
}

}  // namespace
}  // namespace tavir
