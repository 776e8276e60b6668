// The player's timeline: where its band goes, and that it draws only there,
// following the tick, the pause and the current scene.
#include "platform/picture/timeline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavir {
namespace {

// Top byte 0, so any ink (top byte 0xFF) differs from it.
constexpr uint32_t untouched = 0x00123456;

struct Output {
    int w, h;
    TimelineBand band;
    std::vector<uint32_t> pixels;

    // The band is worked out from where a square-pixel 320x200 picture lands on this output, and
    // every pixel starts as untouched, so whatever differs later was drawn.
    Output(int width, int height)
        : w(width), h(height),
          band(timeline_band(width, height, place_picture(320, 200, width, height, PictureShape::square))),
          pixels(static_cast<size_t>(width) * height, untouched) {}

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    Output& draw(Ticks tick, bool paused) {
        draw_timeline(Canvas{pixels.data(), w, {0, 0, w, h}}, band, tick, paused);
        return *this;
    }
};

TEST(TimelineBand, SitsInTheLetterboxWhenItFitsElseOverThePicture) {
    struct BandCase {
        int w, h;
        TimelineBand band;
    };
    const BandCase cases[] = {
        // An exact 3x window, the default: no letterbox, and font pixels of 2.
        {960, 600, {0, 528, 960, 72, 2, true}},
        {640, 400, {0, 364, 640, 36, 1, true}},
        // 4x with 112 rows below the picture.
        {1280, 1024, {0, 952, 1280, 72, 2, false}},
        // 5x with 40 rows below, too few for the band at 3.
        {1920, 1080, {0, 972, 1920, 108, 3, true}},
        {320, 200, {0, 164, 320, 36, 1, true}},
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
    // The last sizes are narrower or lower than a full band, down to a single pixel, where drawing
    // that isn't clipped would write outside. The ticks below include both sides of the end at
    // 25100 and one well past it.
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
                            // A pixel inside the band may stay as it was, but one that was written
                            // must be fully opaque.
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
                // One hit is enough: a column counts once, however many rows of the bar it
                // crosses.
                break;
            }
        }
    }
    return columns;
}

TEST(Timeline, TheBarFillsInProportionToTheTick) {
    const int full = played_columns(Output(960, 600).draw(25100, false));
    EXPECT_GT(full, 700);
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
    // Both outputs must have the same size, since a's band and limits serve for both. Only y is
    // offset by the band, which relies on the band starting at column 0.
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
        EXPECT_FALSE(differ_within(playing, paused, 16, 0, 960, 36)) << tick;
        EXPECT_FALSE(differ_within(playing, paused, 0, 18, 16, 36)) << tick;
    }
}

TEST(Timeline, TheElapsedTimeChangesOnTheWholeSecond) {
    // Tick 5826 starts at 39.9994 s, 5827 at 40.006 s, 5967 at 40.97 s.
    const Output before = Output(960, 600).draw(5826, false);
    const Output at = Output(960, 600).draw(5827, false);
    const Output within = Output(960, 600).draw(5967, false);
    EXPECT_TRUE(differ_within(before, at, 0, 18, 50, 36));
    EXPECT_FALSE(differ_within(at, within, 0, 18, 50, 36));
}

// The brightest grey in the names row right of the sign: the font's ink
// peaks at 13 of 15, so white names reach 221 and grey ones 130.
uint32_t brightest_name_ink(const Output& out) {
    uint32_t brightest = 0;
    const int s = out.band.scale;
    for (int y = out.band.y; y < out.band.y + 18 * s; ++y) {
        for (int x = 16 * s; x < out.w; ++x) {
            const uint32_t word = out.at(x, y);
            // The low byte of untouched is 0x56, or 86, and would pass for grey ink if it weren't
            // skipped.
            if (word != untouched) brightest = std::max(brightest, word & 0xFF);
        }
    }
    return brightest;
}

// Both ends of each scene are tried, so a boundary that is off by one tick shows as a missing
// white name.
TEST(Timeline, TheCurrentScenesNameIsWhiteAndOthersGrey) {
    for (const Scene& scene : show_scenes()) {
        for (int32_t tick : {scene.first_tick, scene.last_tick}) {
            EXPECT_GT(brightest_name_ink(Output(960, 600).draw(static_cast<Ticks>(tick), false)), 200u) << scene.name;
        }
    }
    // At 25100 no scene is current, so the brightest ink is the grey 130. The limits of 200 and
    // 150 lie between that and the white 221, and the check above 0 proves that names were drawn
    // at all.
    const uint32_t after_the_end = brightest_name_ink(Output(960, 600).draw(25100, false));
    EXPECT_GT(after_the_end, 0u);
    EXPECT_LE(after_the_end, 150u);
}

TEST(Timeline, DimmingQuartersEachChannelAndKeepsTheTopByte) {
    Output out(320, 200);
    const Canvas canvas{out.pixels.data(), out.w, {0, 0, out.w, out.h}};
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0xAB80FF40, 0xAB203F10}, {0x00FFFFFF, 0x003F3F3F}, {0xFF030201, 0xFF000000}, {0x00040404, 0x00010101}};
    for (const auto& [word, dimmed] : cases) {
        std::fill(out.pixels.begin(), out.pixels.end(), word);
        canvas.dim(out.band.rect());
        EXPECT_EQ(out.at(5, out.band.y), dimmed) << std::hex << word;
        EXPECT_EQ(out.at(319, 199), dimmed) << std::hex << word;
        EXPECT_EQ(out.at(5, out.band.y - 1), word) << std::hex << word;
    }
}

constexpr int common_sizes[][2] = {{960, 600}, {640, 400}, {1920, 1080}, {1280, 1024}, {1366, 768}, {800, 600},
                                   {3840, 2160}, {320, 200}};

// Readable: at the default window a font pixel is at least 2 output pixels,
// and it grows with the window.
TEST(Timeline, ItsTextGrowsWithTheWindow) {
    EXPECT_GE(Output(960, 600).band.scale, 2);
    EXPECT_GT(Output(1920, 1080).band.scale, Output(960, 600).band.scale);
    EXPECT_GT(Output(3840, 2160).band.scale, Output(1920, 1080).band.scale);
    EXPECT_LT(Output(640, 400).band.scale, Output(960, 600).band.scale);
}

// No ink within 2 font pixels of the band's left, right and bottom edges.
TEST(Timeline, NeverTouchesAnEdge) {
    for (const auto& size : common_sizes) {
        for (Ticks tick : {Ticks{0}, Ticks{2112}, Ticks{14800}, Ticks{25099}, Ticks{25100}}) {
            Output out(size[0], size[1]);
            out.draw(tick, tick % 2 == 0);
            const TimelineBand& b = out.band;
            const int keep = 2 * b.scale;
            for (int y = b.y; y < b.y + b.h; ++y) {
                for (int x = 0; x < out.w; ++x) {
                    const bool near_edge = x < keep || x >= out.w - keep || y >= b.y + b.h - keep;
                    if (near_edge) {
                        ASSERT_EQ(out.at(x, y), untouched) << size[0] << "x" << size[1] << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

// Every name lies on the track, apart from the others; the current scene's
// is always there; each is its scene's name or a start of it with a ".".
TEST(Timeline, NamesAreShortenedOrLeftOutNeverOverlapped) {
    for (const auto& size : common_sizes) {
        const TimelineBand band = Output(size[0], size[1]).band;
        const TimelineTrack track = timeline_track(band);
        for (const Scene& scene : show_scenes()) {
            for (int32_t tick : {scene.first_tick, (scene.first_tick + scene.last_tick) / 2, scene.last_tick}) {
                const std::vector<TimelineName> names = timeline_names(band, static_cast<Ticks>(tick));
                const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]) + " at " + std::to_string(tick);
                int currents = 0;
                for (size_t i = 0; i < names.size(); ++i) {
                    const TimelineName& name = names[i];
                    EXPECT_GE(name.x, track.x0) << where;
                    EXPECT_LE(name.x + name.w, track.x1) << where;
                    EXPECT_EQ(name.w, text_width(name.text, band.scale)) << where;
                    if (name.current) {
                        ++currents;
                        EXPECT_EQ(name.text, scene.name) << where;
                    }
                    for (size_t j = i + 1; j < names.size(); ++j) {
                        const TimelineName& other = names[j];
                        EXPECT_TRUE(name.x + name.w < other.x || other.x + other.w < name.x)
                            << where << ": " << name.text << " and " << other.text;
                    }
                }
                EXPECT_EQ(currents, 1) << where;
            }
        }
    }
}

TEST(Timeline, APointOnTheTrackIsItsTick) {
    const TimelineBand band = Output(960, 600).band;
    const TimelineTrack track = timeline_track(band);
    const int y = band.y + band.h / 2;
    // One output column is this many ticks.
    const int64_t column = show_end_tick / (track.x1 - track.x0) + 1;
    for (int64_t tick : {int64_t{0}, int64_t{5826}, int64_t{12550}, int64_t{25099}, int64_t{show_end_tick}}) {
        const std::optional<Ticks> at = timeline_tick_at(band, track.x_at(tick), y, false);
        ASSERT_TRUE(at) << tick;
        EXPECT_NEAR(static_cast<double>(*at), static_cast<double>(tick), static_cast<double>(column)) << tick;
    }
    struct Case {
        int x, y;
        bool dragging;
        std::optional<Ticks> tick;
    };
    const Case cases[] = {
        {track.x0, band.y, false, Ticks{0}},
        {track.x1, band.y + band.h - 1, false, static_cast<Ticks>(show_end_tick)},
        // Over the picture, on the times either side, or past the output.
        {(track.x0 + track.x1) / 2, band.y - 1, false, std::nullopt},
        {track.x0 - 1, y, false, std::nullopt},
        {track.x1 + 1, y, false, std::nullopt},
        {(track.x0 + track.x1) / 2, band.y + band.h, false, std::nullopt},
        // A drag goes on anywhere, held to the track's ends.
        {track.x0 - 50, 10, true, Ticks{0}},
        {track.x1 + 50, 599, true, static_cast<Ticks>(show_end_tick)},
    };
    for (const Case& c : cases) EXPECT_EQ(timeline_tick_at(band, c.x, c.y, c.dragging), c.tick) << c.x << "," << c.y;
    // 86 s, the track's middle: the end-to-end click.
    const Ticks middle = *timeline_tick_at(band, (track.x0 + track.x1) / 2, y, false);
    EXPECT_NEAR(static_cast<double>(middle) * counts_per_tick / counter_rate, 86.2, 0.5);
}

TEST(OverlayText, FitsWholeOrShortenedOrNotAtAll) {
    const int letter = text_advance();
    struct Case {
        const char* text;
        int width;
        const char* fitted;
    };
    const Case cases[] = {
        {"tunnel", 6 * letter, "tunnel"},
        {"tunnel", 5 * letter, "tunn."},
        {"warped tunnel", 8 * letter, "warped."},
        // The space before the cut goes.
        {"warped tunnel", 7 * letter + 3, "warped."},
        {"tunnel", 4 * letter - 1, "tun."},
        {"tunnel", 4 * letter - 2, ""},
        {"abc", 3 * letter, "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(fitted_text(c.text, 1, c.width), c.fitted) << c.text << " in " << c.width;
    EXPECT_EQ(fitted_text("tunnel", 2, 10 * letter), "tunn.");
}

TEST(OverlayText, WidthCountsSignsNotBytes) {
    EXPECT_EQ(text_width("", 1), 0);
    EXPECT_EQ(text_width("a", 1), text_advance() - 1);
    EXPECT_EQ(text_width("speed 0.5\u00D7", 2), text_width("speed 0.5x", 2));
    EXPECT_EQ(text_width("\u2191\u2193", 1), text_width("ab", 1));
    // A broken sequence is a sign a byte.
    EXPECT_EQ(text_width("\xE2\x86", 1), text_width("ab", 1));
}

// Every sign the player's texts use has ink; capitals are the font's letters.
TEST(OverlayText, DrawsEverySignThePlayerUses) {
    for (const char* sign : {"a", "Z", "0", "?", ":", "-", "+", "[", "]", "/", "%", "(", ")", "<", ">", "=", "'",
                             "\u00D7", "\u2191", "\u2193", "\u2190", "\u2192", "\u2026"}) {
        std::vector<uint32_t> pixels(20 * 20, 0);
        draw_text(Canvas{pixels.data(), 20, {0, 0, 20, 20}}, 2, 2, sign, 1, 255);
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint32_t w) { return w != 0; })) << sign;
    }
    std::vector<uint32_t> upper(40 * 20, 0), lower(40 * 20, 0);
    draw_text(Canvas{upper.data(), 40, {0, 0, 40, 20}}, 0, 0, "Ab", 1, 255);
    draw_text(Canvas{lower.data(), 40, {0, 0, 40, 20}}, 0, 0, "ab", 1, 255);
    EXPECT_EQ(upper, lower);
}

// A canvas over part of the output draws there what a whole one does.
TEST(OverlayText, APartialCanvasDrawsWhatTheWholeDoes) {
    std::vector<uint32_t> whole(100 * 40, 0), part(30 * 20, 0);
    draw_text(Canvas{whole.data(), 100, {0, 0, 100, 40}}, 5, 3, "tavir", 2, 255);
    draw_text(Canvas{part.data(), 30, {40, 10, 30, 20}}, 5, 3, "tavir", 2, 255);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) ASSERT_EQ(part[y * 30 + x], whole[(y + 10) * 100 + x + 40]) << x << "," << y;
    }
}

}  // namespace
}  // namespace tavir
