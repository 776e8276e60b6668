// The kept picture against plain comparisons: which tiles of which rows a
// change marks, at the tile edges and in a narrow last tile.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/raster/kept_picture.hpp"

namespace tavir {
namespace {

constexpr int tile = KeptPicture::tile_width;

// The mask of a row's first n tiles.
constexpr uint64_t first_tiles(int n) { return (uint64_t{1} << n) - 1; }

std::vector<uint32_t> grey(int width, int height) {
    return std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), 0x00404040u);
}

TEST(KeptPicture, AChangedPixelMarksItsTileOfItsRowAlone) {
    const struct {
        int width, height, x, y, tile;
    } cases[] = {
        {320, 200, 0, 0, 0},                                          // the first pixel
        {320, 200, tile - 1, 7, 0},                                   // a tile's last pixel
        {320, 200, tile, 7, 1},                                       // the next tile's first
        {320, 200, 319, 199, 319 / tile},                             // the last pixel
        {4 * tile + 5, 3, 4 * tile + 4, 2, 4},                        // in a last tile 5 pixels wide
        {KeptPicture::widest, 2, KeptPicture::widest - 1, 1, 63},     // the 64th tile, the widest picture's last
    };
    for (const auto& c : cases) {
        KeptPicture kept;
        std::vector<uint32_t> picture = grey(c.width, c.height);
        EXPECT_TRUE(kept.take(picture.data(), c.width, c.height)) << "the first picture changes everywhere";
        EXPECT_EQ(kept.changed_tiles(), kept.tiles());
        kept.settle();
        EXPECT_FALSE(kept.take(picture.data(), c.width, c.height)) << "the same again changes nothing";
        EXPECT_FALSE(kept.any());
        picture[static_cast<size_t>(c.y) * static_cast<size_t>(c.width) + static_cast<size_t>(c.x)] ^= 1;
        ASSERT_TRUE(kept.take(picture.data(), c.width, c.height)) << c.x << "," << c.y;
        for (int y = 0; y < c.height; ++y) {
            EXPECT_EQ(kept.row(y), y == c.y ? uint64_t{1} << c.tile : 0) << c.width << " wide, row " << y;
        }
        EXPECT_TRUE(kept.changed(c.tile, c.y));
        EXPECT_EQ(kept.changed_tiles(), 1);
        EXPECT_EQ(std::vector<uint32_t>(kept.picture(), kept.picture() + picture.size()), picture);
    }
}

// Changes add up until the picture is shown: a frame copied twice before it
// is shown has both copies' changes.
TEST(KeptPicture, ChangesAddUpUntilSettled) {
    KeptPicture kept;
    std::vector<uint32_t> picture = grey(64, 3);
    kept.take(picture.data(), 64, 3);
    kept.settle();
    picture[0] = 1;
    EXPECT_TRUE(kept.take(picture.data(), 64, 3));
    picture[2 * 64 + 5 * tile] = 1;
    EXPECT_TRUE(kept.take(picture.data(), 64, 3));
    EXPECT_FALSE(kept.take(picture.data(), 64, 3)) << "this take found nothing new";
    EXPECT_TRUE(kept.any()) << "but what came before it is still unshown";
    EXPECT_EQ(kept.row(0), 0b0001u);
    EXPECT_EQ(kept.row(1), 0u);
    EXPECT_EQ(kept.row(2), uint64_t{1} << 5);
    EXPECT_EQ(kept.changed_tiles(), 2);
    EXPECT_EQ(kept.tiles(), 64 / tile * 3);
}

// Each way of starting afresh, and what settles.
TEST(KeptPicture, StartsBlackForgetsAndSettles) {
    KeptPicture kept;
    kept.start(5 * tile, 2);
    EXPECT_TRUE(kept.any());
    EXPECT_EQ(kept.row(1), first_tiles(5)) << "a fresh picture changes in every tile";
    const std::vector<uint32_t> black(10 * tile, 0);
    kept.settle();
    EXPECT_FALSE(kept.take(black.data(), 5 * tile, 2)) << "it started black";
    std::vector<uint32_t> picture = grey(5 * tile, 2);
    EXPECT_TRUE(kept.take(picture.data(), 5 * tile, 2));
    kept.settle();
    EXPECT_FALSE(kept.any());
    EXPECT_EQ(kept.row(0), 0u);
    EXPECT_EQ(kept.row(1), 0u);
    EXPECT_EQ(kept.picture()[10 * tile - 1], 0x00404040u) << "settling keeps the picture";

    const std::vector<uint32_t> other = grey(3 * tile, 2);
    EXPECT_TRUE(kept.take(other.data(), 3 * tile, 2)) << "another size changes everywhere";
    EXPECT_EQ(kept.row(0), first_tiles(3));
    kept.forget();
    EXPECT_TRUE(kept.take(other.data(), 3 * tile, 2)) << "after forget, the same picture changes everywhere";

    // Too wide for a row's tiles: every tile of every take counts.
    const std::vector<uint32_t> wide = grey(KeptPicture::widest + 1, 1);
    kept.take(wide.data(), KeptPicture::widest + 1, 1);
    EXPECT_TRUE(kept.take(wide.data(), KeptPicture::widest + 1, 1));
    EXPECT_TRUE(kept.changed(64, 0));
}

}  // namespace
}  // namespace tavir
