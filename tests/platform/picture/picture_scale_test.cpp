// The software scaler against the two steps it stands for, worked out the slow
// way: a nearest-neighbour prescale, then a linear filter with texel centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture/picture_scale.hpp"

namespace tavir {
namespace {

constexpr uint32_t untouched = 0xFF123456u;

// Every pixel different and no channel symmetric, so a swapped axis, a
// mirrored row or an off-by-one shows.
std::vector<uint32_t> telling_picture(int width, int height) {
    std::vector<uint32_t> picture(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t r = static_cast<uint32_t>(x * 37 + y * 5) & 0xFF;
            const uint32_t g = static_cast<uint32_t>(y * 51 + 3) & 0xFF;
            const uint32_t b = static_cast<uint32_t>(x * x + 7 * y) & 0xFF;
            picture[static_cast<size_t>(y * width + x)] = r << 16 | g << 8 | b;
        }
    }
    return picture;
}

// The prescaled picture sampled as a GPU's linear filter does, clamped at its edges.
uint32_t reference_pixel(const std::vector<uint32_t>& picture, int width, int height, const Placement& p, int ox,
                         int oy) {
    const int pw = width * p.prescale_x;
    const int ph = height * p.prescale_y;
    const double u = (ox + 0.5) * pw / p.w - 0.5;
    const double v = (oy + 0.5) * ph / p.h - 0.5;
    const auto prescaled = [&](int x, int y) {
        x = std::clamp(x, 0, pw - 1);
        y = std::clamp(y, 0, ph - 1);
        return picture[static_cast<size_t>(y / p.prescale_y * width + x / p.prescale_x)];
    };
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0;
    const double fy = v - y0;
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const auto c = [&](int x, int y) { return static_cast<double>(prescaled(x, y) >> shift & 0xFF); };
        const double top = c(x0, y0) * (1 - fx) + c(x0 + 1, y0) * fx;
        const double bottom = c(x0, y0 + 1) * (1 - fx) + c(x0 + 1, y0 + 1) * fx;
        out |= static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return out;
}

// The separable filter in plain integers, as the scaler must give it bit for
// bit: each source row blended across by the column taps, then two of those
// rows blended by the row tap; a tap without weight copies.
uint32_t blend_channels(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const uint32_t ca = a >> shift & 0xFF;
        const uint32_t cb = b >> shift & 0xFF;
        out |= ((ca * (256 - weight) + cb * weight + 128) >> 8) << shift;
    }
    return out;
}

uint32_t exact_pixel(const std::vector<uint32_t>& picture, int width, const std::vector<LinearTap>& columns,
                     const std::vector<LinearTap>& rows, int ox, int oy) {
    const auto across = [&](int row) {
        const LinearTap& c = columns[static_cast<size_t>(ox)];
        const uint32_t a = picture[static_cast<size_t>(row * width + c.first)];
        return c.weight == 0 ? a : blend_channels(a, picture[static_cast<size_t>(row * width + c.second)], c.weight);
    };
    const LinearTap& r = rows[static_cast<size_t>(oy)];
    return r.weight == 0 ? across(r.first) : blend_channels(across(r.first), across(r.second), r.weight);
}

struct ScaleCase {
    const char* name;
    int width, height;
    Placement placement;
    int tolerance;  // per channel: the filter's weights are in 1/256 steps
};

class PictureScalerDraws : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PictureScalerDraws, ThePrescaleThenTheLinearFilterInsideTheRectangleOnly) {
    const ScaleCase& c = GetParam();
    const std::vector<uint32_t> picture = telling_picture(c.width, c.height);
    const Placement& p = c.placement;
    const int pitch = p.x + p.w + 3;
    const int rows = p.y + p.h + 2;
    std::vector<uint32_t> target(static_cast<size_t>(pitch * rows), untouched);
    PictureScaler scaler;
    // Twice, so taps built for one frame serve the next unchanged.
    for (int pass = 0; pass < 2; ++pass) scaler.draw(picture.data(), c.width, c.height, target.data(), pitch, p);

    int worst = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < pitch; ++x) {
            const uint32_t got = target[static_cast<size_t>(y * pitch + x)];
            const bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
            if (!inside) {
                ASSERT_EQ(got, untouched) << "written outside at " << x << "," << y;
                continue;
            }
            const uint32_t want = reference_pixel(picture, c.width, c.height, p, x - p.x, y - p.y);
            for (int shift : {16, 8, 0}) {
                const int diff = std::abs(static_cast<int>(got >> shift & 0xFF) - static_cast<int>(want >> shift & 0xFF));
                worst = std::max(worst, diff);
                ASSERT_LE(diff, c.tolerance) << "at " << x - p.x << "," << y - p.y << " channel " << shift;
            }
        }
    }
    if (c.tolerance == 0) {
        EXPECT_EQ(worst, 0);
    }

    // And to the bit: the wide runs, their tails and the copied rows give
    // exactly what the taps say.
    const std::vector<LinearTap> columns = linear_taps(c.width, p.prescale_x, p.w);
    const std::vector<LinearTap> taps_down = linear_taps(c.height, p.prescale_y, p.h);
    const bool filtered = needs_filter(p, c.width, c.height);
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const uint32_t got = target[static_cast<size_t>((y + p.y) * pitch + x + p.x)];
            const uint32_t want =
                filtered ? exact_pixel(picture, c.width, columns, taps_down, x, y)
                         : picture[static_cast<size_t>(y / p.prescale_y * c.width + x / p.prescale_x)];
            ASSERT_EQ(got, want) << "at " << x << "," << y;
        }
    }
}

// Drawn only where it changed, over the picture before, each of a few
// pictures in turn comes out exactly as drawn whole, and the rectangles
// given hold every pixel that differs from the drawing before.
TEST_P(PictureScalerDraws, TheChangesOverThePictureBeforeGiveTheWholeDrawing) {
    const ScaleCase& c = GetParam();
    const Placement& p = c.placement;
    const int pitch = p.x + p.w + 3;
    const int rows = p.y + p.h + 2;
    std::vector<uint32_t> picture = telling_picture(c.width, c.height);
    std::vector<uint32_t> target(static_cast<size_t>(pitch * rows), untouched);
    PictureScaler scaler;
    KeptPicture kept;
    kept.take(picture.data(), c.width, c.height);
    scaler.draw(picture.data(), c.width, c.height, target.data(), pitch, p, &kept);
    uint32_t seed = 12345;
    for (int round = 0; round < 3; ++round) {
        const auto change = [&](int x, int y) {
            picture[static_cast<size_t>(y * c.width + x)] ^= 0x00A5C3E1u >> round;
        };
        // A corner each round, and a scatter of single pixels between.
        change(round == 1 ? c.width - 1 : 0, round == 2 ? c.height - 1 : 0);
        for (int i = 0; i < std::max(1, c.width * c.height / 400); ++i) {
            seed = seed * 1103515245u + 12345u;
            change(static_cast<int>(seed >> 8) % c.width, static_cast<int>(seed >> 20) % c.height);
        }
        const std::vector<uint32_t> before = target;
        kept.settle();
        kept.take(picture.data(), c.width, c.height);
        scaler.draw(picture.data(), c.width, c.height, target.data(), pitch, p, &kept);

        std::vector<uint32_t> whole(target.size(), untouched);
        PictureScaler fresh;
        fresh.draw(picture.data(), c.width, c.height, whole.data(), pitch, p);
        const auto differs = std::mismatch(target.begin(), target.end(), whole.begin()).first;
        ASSERT_EQ(differs, target.end()) << "round " << round << ", at " << (differs - target.begin()) % pitch << ","
                                         << (differs - target.begin()) / pitch;
        for (const PictureRect& r : scaler.drawn()) {
            EXPECT_TRUE(r.x >= p.x && r.y >= p.y && r.x + r.w <= p.x + p.w && r.y + r.h <= p.y + p.h && r.w > 0 && r.h > 0)
                << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < pitch; ++x) {
                const size_t i = static_cast<size_t>(y * pitch + x);
                if (before[i] == whole[i]) continue;
                const bool held = std::any_of(scaler.drawn().begin(), scaler.drawn().end(), [&](const PictureRect& r) {
                    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                });
                ASSERT_TRUE(held) << "round " << round << ": " << x << "," << y << " changed outside every rectangle";
            }
        }
    }
}

// Of a 320x200 picture with one pixel changed, a window is sent that pixel's
// tile in its band of rows, not the picture.
TEST(PictureScaler, OnePixelChangedIsOneSmallRectangle) {
    for (const Placement& p : {Placement{0, 0, 960, 600, 3, 3}, Placement{240, 0, 1440, 1080, 5, 6}}) {
        std::vector<uint32_t> picture = telling_picture(320, 200);
        std::vector<uint32_t> target(static_cast<size_t>((p.x + p.w) * p.h), 0);
        PictureScaler scaler;
        KeptPicture kept;
        kept.take(picture.data(), 320, 200);
        scaler.draw(picture.data(), 320, 200, target.data(), p.x + p.w, p, &kept);
        const std::vector<PictureRect> whole{PictureRect{p.x, p.y, p.w, p.h}};
        ASSERT_EQ(scaler.drawn(), whole) << "a first picture is whole";
        picture[100 * 320 + 170] ^= 0xFFu;
        kept.settle();
        kept.take(picture.data(), 320, 200);
        scaler.draw(picture.data(), 320, 200, target.data(), p.x + p.w, p, &kept);
        // Its tile and band of rows, and a pixel more each way where the filter blends it in.
        int left = p.x + p.w, top = p.y + p.h, right = 0, bottom = 0;
        for (const PictureRect& r : scaler.drawn()) {
            left = std::min(left, r.x);
            top = std::min(top, r.y);
            right = std::max(right, r.x + r.w);
            bottom = std::max(bottom, r.y + r.h);
        }
        EXPECT_LE(right - left, 18 * p.w / 320) << p.w;
        EXPECT_LE(bottom - top, (PictureScaler::band_rows + 2) * p.h / 200) << p.w;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PictureScalerDraws,
    ::testing::Values(
        // Whole multiples: a plain nearest copy, exact.
        ScaleCase{"nearest_3x", 320, 200, {20, 7, 960, 600, 3, 3}, 0},
        ScaleCase{"nearest_1x", 9, 4, {0, 0, 9, 4, 1, 1}, 0},
        // Square full screen at 1080p, and small odd widths at each run length
        // of the widening, so a run past a row's end shows.
        ScaleCase{"nearest_5x", 320, 200, {160, 40, 1600, 1000, 5, 5}, 0},
        ScaleCase{"nearest_2x_odd", 7, 3, {1, 1, 14, 6, 2, 2}, 0},
        ScaleCase{"nearest_4x", 5, 2, {3, 0, 20, 8, 4, 4}, 0},
        ScaleCase{"nearest_7x_by_2", 3, 2, {0, 2, 21, 4, 7, 2}, 0},
        // 4:3 at 1080p: 320x200 prescaled 5x6 to 1600x1200, filtered to 1440x1080.
        ScaleCase{"four_by_three_1080p", 320, 200, {240, 0, 1440, 1080, 5, 6}, 1},
        // Small and uneven each way, so edge clamping and both buffers' reuse are exercised.
        ScaleCase{"uneven_small", 7, 5, {2, 1, 31, 17, 5, 4}, 1},
        // Smaller than 1x: the filter shrinks.
        ScaleCase{"shrink", 8, 6, {1, 1, 5, 4, 1, 1}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Sharp scaling: between two neighbouring source pixels at most one output
// pixel is a blend, so every pixel comes out the same size as its neighbours,
// give or take that one blended pixel.
TEST(LinearTaps, AtMostOneBlendedPixelBetweenNeighbours) {
    const struct {
        int source, prescale, out;
    } cases[] = {{320, 5, 1440}, {200, 6, 1080}, {200, 5, 960}, {320, 4, 1280}, {200, 4, 720}};
    for (const auto& c : cases) {
        const std::vector<LinearTap> taps = linear_taps(c.source, c.prescale, c.out);
        std::vector<int> blends(static_cast<size_t>(c.source), 0);
        std::vector<int> solid(static_cast<size_t>(c.source), 0);
        for (const LinearTap& tap : taps) {
            if (tap.weight == 0) {
                ++solid[static_cast<size_t>(tap.first)];
            } else {
                ASSERT_EQ(tap.second, tap.first + 1);
                ++blends[static_cast<size_t>(tap.first)];
            }
        }
        const auto [fewest, most] = std::minmax_element(solid.begin(), solid.end());
        EXPECT_LE(*most - *fewest, 1) << c.source << " -> " << c.out;
        EXPECT_LE(*std::max_element(blends.begin(), blends.end()), 1) << c.source << " -> " << c.out;
    }
}

}  // namespace
}  // namespace tavir
