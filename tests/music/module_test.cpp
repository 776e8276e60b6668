#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "mod_format.hpp"
#include "score.hpp"

namespace tavir::music {
namespace {

constexpr double picture_end_seconds = 25100 * 8192.0 / 1193182.0;
constexpr double fade_end_seconds = 26000 * 8192.0 / 1193182.0;

std::vector<uint8_t> committed_module() {
    std::ifstream file(TAVIR_MODULE_PATH, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const Composition& composition() {
    static const Composition c = compose();
    return c;
}

double planned_seconds() {
    double total = 0.0;
    for (const Section& s : composition().sections) total += s.rows * row_seconds(s.tempo);
    return total;
}

TEST(Module, ComposerReproducesTheCommittedFile) {
    const std::vector<uint8_t> committed = committed_module();
    ASSERT_FALSE(committed.empty()) << TAVIR_MODULE_PATH;
    EXPECT_TRUE(write_mod(composition().module) == committed)
        << "run tavir-compose --out assets/music/ibo.mod and commit the result";
}

TEST(Module, ParsingTheWrittenModuleKeepsEveryCellAndSample) {
    const Module& m = composition().module;
    std::string error;
    const auto parsed = parse_mod(write_mod(m), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->order, m.order);
    ASSERT_EQ(parsed->patterns.size(), m.patterns.size());
    for (size_t p = 0; p < m.patterns.size(); ++p) EXPECT_TRUE(parsed->patterns[p] == m.patterns[p]) << "pattern " << p;
    for (size_t s = 0; s < m.samples.size(); ++s) {
        EXPECT_EQ(parsed->samples[s].name, m.samples[s].name);
        EXPECT_EQ(parsed->samples[s].volume, m.samples[s].volume);
        EXPECT_EQ(parsed->samples[s].loop_start, m.samples[s].loop_start);
        EXPECT_EQ(parsed->samples[s].loop_length, m.samples[s].loop_length);
        EXPECT_TRUE(parsed->samples[s].data == m.samples[s].data) << "sample " << s + 1;
    }
}

TEST(Module, NotesStayInTheProTrackerRange) {
    std::set<uint16_t> periods;
    for (int n = 0; n < note_count; ++n) periods.insert(note_period(n));
    const Module& m = composition().module;
    for (size_t p = 0; p < m.patterns.size(); ++p)
        for (const Cell& c : m.patterns[p].cells) {
            if (c.period != 0) {
                EXPECT_TRUE(periods.count(c.period)) << "pattern " << p << " period " << c.period;
            }
            if (c.sample != 0) {
                EXPECT_FALSE(m.samples[c.sample - 1].data.empty()) << "empty sample " << int(c.sample);
            }
        }
}

TEST(Module, LibopenmptPlaysItAsComposed) {
    openmpt::module mod(committed_module());
    EXPECT_EQ(mod.get_num_channels(), channel_count);
    EXPECT_EQ(mod.get_num_patterns(), composition().distinct_patterns);
    EXPECT_EQ(mod.get_num_orders(), static_cast<int>(composition().module.order.size()));
    // More than a few patterns: the song is not one loop.
    EXPECT_GE(composition().distinct_patterns, 20);
    // libopenmpt counts whole samples a tracker tick, a little short of the exact figure.
    EXPECT_NEAR(mod.get_duration_seconds(), planned_seconds(), 0.1);
    EXPECT_GT(mod.get_duration_seconds(), fade_end_seconds + 3.0);
    EXPECT_LT(mod.get_duration_seconds(), 190.0);
}

// Each section begins within a row of its scene change, both by the plan's
// own arithmetic and where libopenmpt places the section's first row.
TEST(Module, SectionsStartWithTheirScenes) {
    const std::vector<Section>& sections = composition().sections;
    openmpt::module mod(committed_module());
    double start = 0.0;
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        const double scene = scene_seconds(s.scene_tick);
        double row = row_seconds(s.tempo);
        if (i > 0) row = std::min(row, row_seconds(sections[i - 1].tempo));
        EXPECT_NEAR(start, scene, row) << s.name;
        const double played = mod.set_position_order_row(composition().section_positions[i], 0);
        EXPECT_NEAR(played, scene, row) << s.name;
        EXPECT_NEAR(played, start, 0.05) << s.name;
        start += s.rows * row_seconds(s.tempo);
    }
    EXPECT_EQ(sections.front().scene_tick, 0);
    EXPECT_EQ(sections.back().scene_tick, 25100);
}

// One pass through the song with libopenmpt's default settings.
struct Rendering {
    double seconds = 0.0;
    float peak = 0.0f;
    double rms_db = 0.0;
    double quietest_second_db = 0.0;  // before the fade ends
};

Rendering render() {
    openmpt::module mod(committed_module());
    constexpr int rate = 44100;
    std::vector<float> block(2 * rate);
    Rendering r;
    double total = 0.0;
    size_t frames = 0;
    r.quietest_second_db = 0.0;
    for (;;) {
        const size_t got = mod.read_interleaved_stereo(rate, rate, block.data());
        if (got == 0) break;
        double sum = 0.0;
        for (size_t i = 0; i < got * 2; ++i) {
            r.peak = std::max(r.peak, std::fabs(block[i]));
            sum += static_cast<double>(block[i]) * block[i];
        }
        const double end = static_cast<double>(frames + got) / rate;
        if (got == rate && end <= fade_end_seconds)
            r.quietest_second_db = std::min(r.quietest_second_db, 10.0 * std::log10(sum / (2.0 * got)));
        total += sum;
        frames += got;
    }
    r.seconds = static_cast<double>(frames) / rate;
    r.rms_db = 10.0 * std::log10(total / (2.0 * static_cast<double>(frames)));
    return r;
}

TEST(Module, PlaysPastTheFadeWithoutClippingOrSilence) {
    const Rendering r = render();
    EXPECT_GT(r.seconds, fade_end_seconds);
    EXPECT_GT(r.seconds, picture_end_seconds);
    EXPECT_LT(r.peak, 1.0f);
    EXPECT_GT(r.rms_db, -20.0);
    EXPECT_LT(r.rms_db, -12.0);
    // No second before the fade ends is near silence.
    EXPECT_GT(r.quietest_second_db, -45.0);
}

}  // namespace
}  // namespace tavir::music
