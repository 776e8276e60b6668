#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "listening.hpp"
#include "mod_format.hpp"
#include "score.hpp"
#include "core/show/timing.hpp"

namespace tavir::music {
namespace {

const double fade_end_seconds = scene_seconds(fade_end_tick);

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
    for (const Section& s : composition().sections) total += s.rows * played_row_seconds(s.tempo);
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

// Every instrument is normalised, so a sample whose synthesis went wrong
// (an unstable filter once left the noise sweeps silent) shows as a weak one.
TEST(Module, EverySampleInUseIsAtFullScale) {
    const Module& m = composition().module;
    std::set<int> used;
    for (const Pattern& p : m.patterns)
        for (const Cell& c : p.cells)
            if (c.sample != 0) used.insert(c.sample);
    for (int slot : used) {
        const Sample& s = m.samples[static_cast<size_t>(slot - 1)];
        int peak = 0;
        for (int8_t v : s.data) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GE(peak, 110) << s.name;
    }
}

TEST(Module, LibopenmptPlaysItAsComposed) {
    openmpt::module mod(committed_module());
    EXPECT_EQ(mod.get_num_channels(), channel_count);
    EXPECT_EQ(mod.get_num_patterns(), composition().distinct_patterns);
    EXPECT_EQ(mod.get_num_orders(), static_cast<int>(composition().module.order.size()));
    // More than a few patterns: the song is not one loop.
    EXPECT_GE(composition().distinct_patterns, 20);
    // libopenmpt rounds each tracker tick to whole samples, a little short of the exact figure.
    EXPECT_NEAR(mod.get_duration_seconds(), planned_seconds(), 0.1);
    // The music lasts as long as the show's fade, and no unheard seconds past it.
    EXPECT_GE(planned_seconds(), fade_end_seconds);
    EXPECT_LT(mod.get_duration_seconds(), fade_end_seconds + 0.5);
}

// Each section begins within a row of its scene change: by the plan's own
// arithmetic, nominal and as played, and where libopenmpt mixing at the show's
// rate places the section's first row.
TEST(Module, SectionsStartWithTheirScenes) {
    const std::vector<Section>& sections = composition().sections;
    openmpt::module mod(committed_module());
    std::vector<float> some(2 * 2048);
    mod.read_interleaved_stereo(mixing_rate, 2048, some.data());  // sets the rate its timing uses
    double nominal = 0.0;
    double played = 0.0;
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        const double scene = scene_seconds(s.scene_tick);
        double row = row_seconds(s.tempo);
        if (i > 0) row = std::min(row, row_seconds(sections[i - 1].tempo));
        EXPECT_NEAR(nominal, scene, row) << s.name;
        EXPECT_NEAR(played, scene, row) << s.name;
        const double at = mod.set_position_order_row(composition().section_positions[i], 0);
        EXPECT_NEAR(at, played, 1e-3) << s.name;
        mod.read_interleaved_stereo(mixing_rate, 2048, some.data());  // plays the row's commands
        EXPECT_EQ(mod.get_current_tempo(), s.tempo) << s.name;
        EXPECT_EQ(mod.get_current_speed(), speed) << s.name;
        nominal += s.rows * row_seconds(s.tempo);
        played += s.rows * played_row_seconds(s.tempo);
    }
    EXPECT_EQ(sections.front().scene_tick, 0);
    EXPECT_EQ(sections.back().scene_tick, show_end_tick);
}

// Every scene of the show has a section that starts with it.
TEST(Module, EverySceneStartsASection) {
    for (const Scene& scene : show_scenes()) {
        const auto& sections = composition().sections;
        EXPECT_TRUE(std::any_of(sections.begin(), sections.end(),
                                [&](const Section& s) { return s.scene_tick == scene.first_tick; }))
            << scene.name;
    }
}

TEST(Module, RowLengths) {
    EXPECT_DOUBLE_EQ(row_seconds(125), 0.12);
    EXPECT_DOUBLE_EQ(row_seconds(150), 0.1);
    // 110250 / 132 = 835.2 samples a tick, played as 835.
    EXPECT_DOUBLE_EQ(played_row_seconds(132), 6 * 835 / 44100.0);
    EXPECT_DOUBLE_EQ(played_row_seconds(125), 0.12);
}

// One pass through the committed module with libopenmpt's default settings.
const Listening& rendering() {
    static const Listening r = listen(committed_module());
    return r;
}

// The show's mixer choices select these filter lengths; none may clip.
TEST(Module, NoMixerClips) {
    for (int length : {1, 2, 4, 8})
        EXPECT_LT(listen(committed_module(), length).peak, 1.0f) << "filter length " << length;
}

TEST(Module, PlaysPastTheFadeWithoutClippingOrSilence) {
    const Listening& r = rendering();
    EXPECT_GT(r.seconds, fade_end_seconds);
    EXPECT_LT(r.peak, 1.0f);
    const double level = r.rms_db(0.0, r.seconds);
    EXPECT_GT(level, -20.0);
    EXPECT_LT(level, -12.0);
    // No second before the fade ends is near silence.
    for (int second = 0; second + 1 <= static_cast<int>(fade_end_seconds); ++second)
        EXPECT_GT(r.rms_db(second, second + 1), -45.0) << "second " << second;
}

// Where a section plays, in seconds as libopenmpt places it.
struct Span {
    double from;
    double to;
};

Span section_span(const std::string& name) {
    const std::vector<Section>& sections = composition().sections;
    double start = 0.0;
    for (const Section& s : sections) {
        const double end = start + s.rows * played_row_seconds(s.tempo);
        if (name == s.name) return {start, end};
        start = end;
    }
    ADD_FAILURE() << "no section " << name;
    return {0.0, 0.0};
}

double section_rms_db(const std::string& name) {
    const Span s = section_span(name);
    return rendering().rms_db(s.from, s.to);
}

// The loudness follows the show: a starfield that builds, a peak in the
// tunnels and under the lenses, a quieter break and credits.
TEST(Module, LoudnessFollowsTheShow) {
    const Listening& r = rendering();
    const double intro_start = r.rms_db(0.0, 7.0);
    const double intro_end = r.rms_db(7.0, section_span("names").from);
    EXPECT_GT(intro_end, intro_start + 3.0);
    const double peak = std::min({section_rms_db("tunnel"), section_rms_db("warped tunnel"), section_rms_db("lenses")});
    EXPECT_GT(peak, section_rms_db("stars and logo") + 3.0);
    EXPECT_GT(peak, section_rms_db("break") + 3.0);
    EXPECT_GT(peak, section_rms_db("credits") + 1.5);
    EXPECT_GT(section_rms_db("credits"), section_rms_db("end"));
}

// Between the names and the break the song rises and falls by at least 6 dB
// over 10-s windows, and the loudest window is centred under the lenses.
TEST(Module, LoudestStretchIsUnderTheLenses) {
    const Listening& r = rendering();
    const Span lenses = section_span("lenses");
    double loudest = -1e9;
    double quietest = 1e9;
    double loudest_centre = 0.0;
    for (double from = section_span("names").from; from + 10.0 <= section_span("break").from; from += 0.5) {
        const double level = r.rms_db(from, from + 10.0);
        if (level > loudest) {
            loudest = level;
            loudest_centre = from + 5.0;
        }
        quietest = std::min(quietest, level);
    }
    EXPECT_GE(loudest - quietest, 6.0);
    EXPECT_GT(loudest_centre, lenses.from);
    EXPECT_LT(loudest_centre, lenses.to);
}

// The channels are spread left and right, so the two sides are related but
// not the same, and neither side outweighs the other.
TEST(Module, StereoIsWideAndBalanced) {
    const Listening& r = rendering();
    const double correlation = r.correlation(0.0, r.seconds);
    EXPECT_GT(correlation, 0.6);
    EXPECT_LT(correlation, 0.9);
    EXPECT_NEAR(r.channel_rms_db(0, 0.0, r.seconds), r.channel_rms_db(1, 0.0, r.seconds), 1.5);
}

// Each channel alone, the other three muted in libopenmpt.
const Listening& solo(int channel) {
    static const std::vector<Listening> solos = [] {
        std::vector<Listening> out;
        for (int ch = 0; ch < channel_count; ++ch) out.push_back(listen(committed_module(), 0, ch));
        return out;
    }();
    return solos[static_cast<size_t>(channel)];
}

double left_minus_right_db(const Listening& l, double from, double to) {
    return l.channel_rms_db(0, from, to) - l.channel_rms_db(1, from, to);
}

// Where each channel sits, left minus right in dB, and how far it may stray:
// the beat and the bass by the middle, the chords and the lead well apart.
struct Place {
    double least;
    double most;
};
constexpr Place places[channel_count] = {{-2.0, 2.0}, {4.0, 8.0}, {-8.0, -4.0}, {-2.0, 2.0}};

// A side that jumps tires on headphones, and hard panning sounds like a
// fault: in every bar where a channel plays, alone it sits in its place.
TEST(Module, EveryChannelKeepsItsPlaceInEveryBar) {
    for (int ch = 0; ch < channel_count; ++ch) {
        const Listening& l = solo(ch);
        int bars = 0;
        for (const Section& s : composition().sections) {
            const Span span = section_span(s.name);
            const double bar_seconds = 16 * played_row_seconds(s.tempo);
            for (double from = span.from; from + 0.5 * bar_seconds < span.to; from += bar_seconds) {
                const double to = std::min(from + bar_seconds, span.to);
                if (l.rms_db(from, to) < -50.0) continue;
                ++bars;
                const double side = left_minus_right_db(l, from, to);
                EXPECT_GE(side, places[ch].least) << channel_names[ch] << " in " << s.name << " at " << from << " s";
                EXPECT_LE(side, places[ch].most) << channel_names[ch] << " in " << s.name << " at " << from << " s";
            }
        }
        EXPECT_GT(bars, 60) << channel_names[ch];
    }
}

// The ending is heard whole: the cadence comes home, its last chord struck on
// the end's first row, before the show's fade has taken 3 dB off.
TEST(Module, LastChordSoundsBeforeTheFadeTakesThreeDecibels) {
    int32_t tick = show_end_tick;
    while (fade_volume(master_volume_max, tick) > master_volume_max / std::sqrt(2.0)) ++tick;
    EXPECT_LE(section_span("end").from, scene_seconds(tick));
    const Composition& c = composition();
    const size_t end = c.sections.size() - 1;
    ASSERT_STREQ(c.sections[end].name, "end");
    const Pattern& first = c.module.patterns[c.module.order[static_cast<size_t>(c.section_positions[end])]];
    const Cell& chord = first.at(0, chord_channel);
    EXPECT_NE(chord.sample, 0);
    EXPECT_EQ(chord.period, note_period(9)) << "the chord is not on A";
}

// The accompaniment is heard: in every section the chords' channel plays
// within 6 dB of the lead's.
TEST(Module, ChordsSitNearTheLead) {
    for (const Section& s : composition().sections) {
        const Span span = section_span(s.name);
        const double gap = solo(lead_channel).rms_db(span.from, span.to) - solo(chord_channel).rms_db(span.from, span.to);
        EXPECT_LE(std::fabs(gap), 6.0) << s.name;
    }
}

// The bass and kick leave room, and the hats, snare and lead carry presence.
TEST(Module, SpectrumIsNotBottomHeavy) {
    const Listening& r = rendering();
    EXPECT_LE(r.low_share_db(0.0, r.seconds), -5.0);
    EXPECT_GE(r.presence_share_db(0.0, r.seconds), -12.0);
}

// A sample that begins away from zero clicks on every note.
TEST(Module, EverySampleStartsAtZero) {
    for (const Sample& s : composition().module.samples)
        if (!s.data.empty()) {
            EXPECT_EQ(s.data[0], 0) << s.name;
        }
}

// The notes of a song position on every channel, effects aside.
std::vector<std::pair<uint8_t, uint16_t>> notes(const Pattern& p) {
    std::vector<std::pair<uint8_t, uint16_t>> out;
    for (const Cell& c : p.cells) out.emplace_back(c.sample, c.period);
    return out;
}

// The song never repeats itself wholesale: no two positions hold the same
// notes in all four channels, even where their volumes or pans differ.
TEST(Module, NoTwoPositionsPlayTheSameNotes) {
    const Module& m = composition().module;
    for (size_t a = 0; a < m.order.size(); ++a)
        for (size_t b = a + 1; b < m.order.size(); ++b)
            EXPECT_NE(notes(m.patterns[m.order[a]]), notes(m.patterns[m.order[b]])) << "positions " << a << " and " << b;
}

// The rows of a section's first 64 on which a hat is struck, on any channel.
std::vector<int> hat_rows(const std::string& section) {
    const Module& m = composition().module;
    const std::vector<Section>& sections = composition().sections;
    size_t index = 0;
    while (sections[index].name != section) ++index;
    const Pattern& p = m.patterns[m.order[static_cast<size_t>(composition().section_positions[index])]];
    std::vector<int> rows;
    for (int row = 0; row < rows_per_pattern; ++row)
        for (int ch = 0; ch < channel_count; ++ch) {
            const Cell& c = p.at(row, ch);
            if (c.sample != 0 && m.samples[c.sample - 1u].name.find("hat") != std::string::npos) rows.push_back(row);
        }
    return rows;
}

// Which channels strike which samples in count patterns of a section, from its index-th.
std::set<std::pair<int, uint8_t>> struck(const std::string& section, int index, int count, int only_channel = -1) {
    const Module& m = composition().module;
    const std::vector<Section>& sections = composition().sections;
    size_t s = 0;
    while (sections[s].name != section) ++s;
    std::set<std::pair<int, uint8_t>> out;
    for (int i = index; i < index + count; ++i) {
        const Pattern& p = m.patterns[m.order[static_cast<size_t>(composition().section_positions[s] + i)]];
        for (int row = 0; row < rows_per_pattern; ++row)
            for (int ch = 0; ch < channel_count; ++ch)
                if (p.at(row, ch).sample != 0 && (only_channel < 0 || ch == only_channel))
                    out.emplace(ch, p.at(row, ch).sample);
    }
    return out;
}

// The credits' ballad develops: every eight bars (two patterns) the
// instruments change, and its second half brings a new line on the chords'
// channel, an instrument that channel did not play in the first half.
TEST(Module, TheCreditsDevelop) {
    ASSERT_EQ(composition().sections[composition().sections.size() - 2].rows, 6 * rows_per_pattern);
    for (int block = 1; block < 3; ++block)
        EXPECT_NE(struck("credits", 2 * block, 2), struck("credits", 2 * block - 2, 2)) << "eight bars from " << 8 * block;
    const auto first = struck("credits", 0, 3, chord_channel);
    const auto second = struck("credits", 3, 3, chord_channel);
    EXPECT_FALSE(std::includes(first.begin(), first.end(), second.begin(), second.end()));
}

// The hats change with the sections instead of keeping one grid.
TEST(Module, HatsVaryBetweenSections) {
    const std::vector<std::string> sections = {"names", "balls and title", "rotozoomer", "tunnel", "warped tunnel",
                                               "lenses"};
    for (size_t a = 0; a < sections.size(); ++a)
        for (size_t b = a + 1; b < sections.size(); ++b)
            EXPECT_NE(hat_rows(sections[a]), hat_rows(sections[b])) << sections[a] << " and " << sections[b];
}

// Under the tunnel and the lenses the bass moves: in every full bar it
// strikes off the eighth-note grid and plays at least three pitch classes
// (a passing note besides root, fifth or octave).
TEST(Module, BassSyncopatesAndPassesInTheTunnelAndUnderTheLenses) {
    const Module& m = composition().module;
    std::vector<uint16_t> periods;
    for (int n = 0; n < note_count; ++n) periods.push_back(note_period(n));
    for (const std::string name : {"tunnel", "lenses"}) {
        const std::vector<Section>& sections = composition().sections;
        size_t index = 0;
        while (sections[index].name != name) ++index;
        const int first = composition().section_positions[index];
        for (int bar_start = 0; bar_start + 16 <= sections[index].rows; bar_start += 16) {
            const Pattern& p = m.patterns[m.order[static_cast<size_t>(first + bar_start / rows_per_pattern)]];
            std::set<int> classes;
            bool off_grid = false;
            for (int r = 0; r < 16; ++r) {
                const Cell& c = p.at(bar_start % rows_per_pattern + r, bass_channel);
                if (c.period == 0 || m.samples[c.sample - 1u].name != "bass") continue;
                const auto at = std::find(periods.begin(), periods.end(), c.period);
                ASSERT_NE(at, periods.end());
                classes.insert(static_cast<int>(at - periods.begin()) % 12);
                off_grid = off_grid || r % 2 == 1;
            }
            EXPECT_GE(classes.size(), 3u) << name << " bar at row " << bar_start;
            EXPECT_TRUE(off_grid) << name << " bar at row " << bar_start;
        }
    }
}

// Drum hits borrow the melodic channels' gaps, so that a hat can sound on
// the same row as a kick instead of waiting for the drum channel.
TEST(Module, HatsAndKicksOverlap) {
    const Module& m = composition().module;
    auto named = [&](const Cell& c, std::string_view a, std::string_view b = {}) {
        if (c.sample == 0) return false;
        const std::string& name = m.samples[c.sample - 1u].name;
        return name == a || name == b;
    };
    int together = 0;
    for (const Pattern& p : m.patterns)
        for (int row = 0; row < rows_per_pattern; ++row)
            for (int k = 0; k < channel_count; ++k)
                for (int h = 0; h < channel_count; ++h)
                    if (named(p.at(row, k), "kick", "kick and crash") && named(p.at(row, h), "closed hat", "open hat"))
                        ++together;
    EXPECT_GE(together, 16);
}

}  // namespace
}  // namespace tavir::music
