// The player's timeline: where its band goes, and that it draws only there,
// following the tick, the pause and the current scene.
#include "platform/picture/timeline.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tavir {
namespace {

// Top byte 0, so any ink (top byte 0xFF) differs from it.
constexpr uint32_t untouched = 0x00123456;

struct Output {
    int w, h;
    TimelineBand band;
    std::vector<uint32_t> pixels;

    Output(int width, int height)
        : w(width), h(height),
          band(timeline_band(width, height, place_picture(320, 200, width, height, PictureShape::square))),
          pixels(static_cast<size_t>(width) * height, untouched) {}

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    Output& draw(Ticks tick, bool paused) {
        draw_timeline(pixels.data(), w, band, tick, paused);
        return *this;
    }
};

TEST(TimelineBand, SitsInTheLetterboxWhenItFitsElseOverThePicture) {
    struct BandCase {
        int w, h;
        TimelineBand band;
    };
    const BandCase cases[] = {
        // An exact 3x window: no letterbox.
        {960, 600, {0, 566, 960, 34, 1, true}},
        // 4x with 112 rows below the picture.
        {1280, 1024, {0, 956, 1280, 68, 2, false}},
        // 5x with 40 rows below, too few for the band at 2.
        {1920, 1080, {0, 1012, 1920, 68, 2, true}},
        {320, 200, {0, 166, 320, 34, 1, true}},
        // Lower than a band: the band is the whole output.
        {200, 20, {0, 0, 200, 20, 1, true}},
    };
    for (const BandCase& c : cases) {
        const TimelineBand band = timeline_band(c.w, c.h, place_picture(320, 200, c.w, c.h, PictureShape::square));
        EXPECT_EQ(band.x, c.band.x) << c.w << "x" << c.h;
        EXPECT_EQ(band.y, c.band.y) << c.w << "x" << c.h;
        EXPECT_EQ(band.w, c.band.w) << c.w << "x" << c.h;
        EXPECT_EQ(band.h, c.band.h) << c.w << "x" << c.h;
        EXPECT_EQ(band.scale, c.band.scale) << c.w << "x" << c.h;
        EXPECT_EQ(band.over_picture, c.band.over_picture) << c.w << "x" << c.h;
    }
}

TEST(Timeline, WritesOnlyOpaqueInkAndOnlyInsideItsBand) {
    const int sizes[][2] = {{960, 600}, {1920, 1080}, {1280, 1024}, {320, 200}, {60, 200}, {200, 20}, {1, 1}};
    for (const auto& size : sizes) {
        for (Ticks tick : {Ticks{0}, Ticks{2112}, Ticks{12550}, Ticks{25099}, Ticks{25100}, Ticks{30000}}) {
            for (bool paused : {false, true}) {
                Output out(size[0], size[1]);
                out.draw(tick, paused);
                const TimelineBand& b = out.band;
                for (int y = 0; y < out.h; ++y) {
                    for (int x = 0; x < out.w; ++x) {
                        const uint32_t word = out.at(x, y);
                        const bool inside = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
                        if (!inside) {
                            ASSERT_EQ(word, untouched) << size[0] << "x" << size[1] << " at " << x << "," << y;
                        } else if (word != untouched) {
                            ASSERT_EQ(word >> 24, 0xFFu) << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

// Columns of the band holding the bar's played colour.
int played_columns(const Output& out) {
    int columns = 0;
    for (int x = 0; x < out.w; ++x) {
        for (int y = out.band.y; y < out.band.y + out.band.h; ++y) {
            if (out.at(x, y) == 0xFFE8E8E8) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

TEST(Timeline, TheBarFillsInProportionToTheTick) {
    const int full = played_columns(Output(960, 600).draw(25100, false));
    EXPECT_GT(full, 800);
    EXPECT_EQ(played_columns(Output(960, 600).draw(0, false)), 0);
    EXPECT_NEAR(played_columns(Output(960, 600).draw(12550, false)), full / 2, 8);
    EXPECT_EQ(played_columns(Output(960, 600).draw(40000, false)), full);
    int last = 0;
    for (Ticks tick = 0; tick <= 25100; tick += 500) {
        const int played = played_columns(Output(960, 600).draw(tick, false));
        EXPECT_GE(played + 3, last) << tick;
        last = played;
    }
}

// True when the two outputs differ somewhere inside the rectangle, in font pixels of the band.
bool differ_within(const Output& a, const Output& b, int x0, int y0, int x1, int y1) {
    const int s = a.band.scale;
    for (int y = a.band.y + y0 * s; y < std::min(a.h, a.band.y + y1 * s); ++y) {
        for (int x = x0 * s; x < std::min(a.w, x1 * s); ++x) {
            if (a.at(x, y) != b.at(x, y)) return true;
        }
    }
    return false;
}

TEST(Timeline, ThePauseShowsInItsSignAlone) {
    for (Ticks tick : {Ticks{0}, Ticks{9000}, Ticks{25099}}) {
        const Output playing = Output(1920, 1080).draw(tick, false);
        const Output paused = Output(1920, 1080).draw(tick, true);
        EXPECT_TRUE(differ_within(playing, paused, 0, 0, 16, 18)) << tick;
        EXPECT_FALSE(differ_within(playing, paused, 16, 0, 960, 34)) << tick;
        EXPECT_FALSE(differ_within(playing, paused, 0, 18, 16, 34)) << tick;
    }
}

TEST(Timeline, TheElapsedTimeChangesOnTheWholeSecond) {
    // Tick 5826 starts at 39.9994 s, 5827 at 40.006 s, 5967 at 40.97 s.
    const Output before = Output(960, 600).draw(5826, false);
    const Output at = Output(960, 600).draw(5827, false);
    const Output within = Output(960, 600).draw(5967, false);
    EXPECT_TRUE(differ_within(before, at, 0, 18, 50, 34));
    EXPECT_FALSE(differ_within(at, within, 0, 18, 50, 34));
}

// The brightest grey in the names row right of the sign: the font's ink
// peaks at 13 of 15, so white names reach 221 and grey ones 130.
uint32_t brightest_name_ink(const Output& out) {
    uint32_t brightest = 0;
    const int s = out.band.scale;
    for (int y = out.band.y; y < out.band.y + 18 * s; ++y) {
        for (int x = 16 * s; x < out.w; ++x) {
            const uint32_t word = out.at(x, y);
            if (word != untouched) brightest = std::max(brightest, word & 0xFF);
        }
    }
    return brightest;
}

TEST(Timeline, TheCurrentScenesNameIsWhiteAndOthersGrey) {
    for (const Scene& scene : show_scenes()) {
        for (int32_t tick : {scene.first_tick, scene.last_tick}) {
            EXPECT_GT(brightest_name_ink(Output(960, 600).draw(static_cast<Ticks>(tick), false)), 200u) << scene.name;
        }
    }
    const uint32_t after_the_end = brightest_name_ink(Output(960, 600).draw(25100, false));
    EXPECT_GT(after_the_end, 0u);
    EXPECT_LE(after_the_end, 150u);
}

TEST(Timeline, DimmingQuartersEachChannelAndKeepsTheTopByte) {
    Output out(320, 200);
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0xAB80FF40, 0xAB203F10}, {0x00FFFFFF, 0x003F3F3F}, {0xFF030201, 0xFF000000}, {0x00040404, 0x00010101}};
    for (const auto& [word, dimmed] : cases) {
        std::fill(out.pixels.begin(), out.pixels.end(), word);
        dim_timeline_band(out.pixels.data(), out.w, out.band);
        EXPECT_EQ(out.at(5, out.band.y), dimmed) << std::hex << word;
        EXPECT_EQ(out.at(319, 199), dimmed) << std::hex << word;
        EXPECT_EQ(out.at(5, out.band.y - 1), word) << std::hex << word;
    }
}

}  // namespace
}  // namespace tavir
