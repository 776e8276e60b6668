// What the X server is given to scale, and where its scaling stays exact.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/picture/picture_placement.hpp"
#include "platform/linux/xrender_presenter.hpp"

namespace tavir {
namespace {

// The source pixel the server's nearest filter takes for output pixel n at a
// step of 1/scale, the way pixman samples: the pixel's centre through the
// 16.16 transform, rounded, less one unit, then floored.
int64_t server_sample(int64_t n, int scale) {
    const int64_t step = (65536 + scale / 2) / scale;
    const int64_t centre = n * 65536 + 32768;
    return ((centre * step + 32768) / 65536 - 1) >> 16;
}

TEST(ServerScale, WhereItIsCalledExactEveryPixelLandsOnTheOneItDividesTo) {
    int exact_cases = 0;
    int refused_cases = 0;
    for (int scale = 1; scale <= 32; ++scale) {
        for (int size : {200, 640, 1080, 2000, 2160, 3200, 3840, 7680, 15360}) {
            bool lands = true;
            for (int64_t n = 0; n < size && lands; ++n) lands = server_sample(n, scale) == n / scale;
            if (server_scale_is_exact(scale, size)) {
                EXPECT_TRUE(lands) << "scale " << scale << " over " << size;
                ++exact_cases;
            } else {
                ++refused_cases;
            }
        }
    }
    EXPECT_GT(refused_cases, 0);
    EXPECT_GT(exact_cases, refused_cases);
}

// Every placement on screens up to 4K that leaves the server a whole
// multiple to scale is taken; one that filters both axes, or one shown at
// its own size, leaves it nothing and goes to the window surface.
TEST(ServerScale, ThePlacementsUpTo4KWithAMultipleLeftAreTaken) {
    const struct {
        int w, h;
        PictureShape shape;
        bool taken;
    } cases[] = {
        {1280, 720, PictureShape::square, true},          {1280, 720, PictureShape::four_by_three, true},
        {1920, 1080, PictureShape::square, true},         {1920, 1080, PictureShape::four_by_three, false},
        {2560, 1440, PictureShape::square, true},         {2560, 1440, PictureShape::four_by_three, true},
        {3840, 2160, PictureShape::square, true},         {3840, 2160, PictureShape::four_by_three, true},
        {1280, 1024, PictureShape::square, true},         {1280, 1024, PictureShape::four_by_three, true},
        {320, 200, PictureShape::square, false},          {1000, 700, PictureShape::four_by_three, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XRenderPresenter::takes(320, 200, place_picture(320, 200, c.w, c.h, c.shape)), c.taken)
            << c.w << "x" << c.h << (c.shape == PictureShape::square ? " square" : " 4:3");
    }
}

// The server gets the source where an axis is a whole multiple, and the
// prescaled, filtered rows or columns at the screen's size where it is not.
TEST(ServerShare, OnlyTheAxesThatFilterAreSentAtTheScreensSize) {
    const struct {
        int screen_w, screen_h;
        PictureShape shape;
        ServerShare share;
    } cases[] = {
        {3840, 2160, PictureShape::square, {{0, 0, 320, 200, 1, 1}, 10, 10}},
        {1920, 1080, PictureShape::square, {{0, 0, 320, 200, 1, 1}, 5, 5}},
        // 2880 is 9 x 320; 2160 rows come from 200 prescaled 11 times.
        {3840, 2160, PictureShape::four_by_three, {{0, 0, 320, 2160, 1, 11}, 9, 1}},
        {2560, 1440, PictureShape::four_by_three, {{0, 0, 320, 1440, 1, 8}, 6, 1}},
        // 1440 is 4.5 x 320: both axes filter, and the server copies.
        {1920, 1080, PictureShape::four_by_three, {{0, 0, 1440, 1080, 5, 6}, 1, 1}},
    };
    for (const auto& c : cases) {
        const ServerShare got = server_share(320, 200, place_picture(320, 200, c.screen_w, c.screen_h, c.shape));
        const auto& want = c.share;
        EXPECT_EQ(got.sent.w, want.sent.w) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(got.sent.h, want.sent.h) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(got.sent.prescale_x, want.sent.prescale_x) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(got.sent.prescale_y, want.sent.prescale_y) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(got.sent.x, 0);
        EXPECT_EQ(got.sent.y, 0);
        EXPECT_EQ(got.scale_x, want.scale_x) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(got.scale_y, want.scale_y) << c.screen_w << "x" << c.screen_h;
    }
}

}  // namespace
}  // namespace tavir
