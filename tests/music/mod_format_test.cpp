/*
 * Checks that write_mod and parse_mod undo each other, that the written bytes lie where the
 * ProTracker layout puts them, and that both refuse bad input: the writer by throwing, the parser
 * by returning nothing and filling an error string. A round trip alone would pass if both sides
 * shared one wrong layout, so a separate test compares bytes with literals. The remaining tests
 * pin the note periods, the synthesiser's arithmetic and its rounding to 8 bits.
 */
#include "mod_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "synth.hpp"

namespace tavir::music {
namespace {

// A module whose every field differs from its neighbours, with sample numbers
// that straddle the nibble split and the largest period and effect values.
Module fixture() {
    Module m;
    m.title = "round trip";
    for (int i = 0; i < sample_slots; ++i) {
        Sample& s = m.samples[static_cast<size_t>(i)];
        s.name = "sample " + std::to_string(i + 1);
        s.volume = static_cast<uint8_t>(i * 2);
        s.finetune = static_cast<uint8_t>(i % 16);
        // The sizes 4, 6, 8 and so on are all even, because the file counts lengths in 16-bit
        // words.
        for (int k = 0; k < 2 * (i + 2); ++k) s.data.push_back(static_cast<int8_t>(k * 37 - 128 + i));
        if (i % 3 == 1) {
            s.loop_start = 2;
            // The loop ends exactly at the last byte, the furthest it may reach: 6 bytes give
            // start 2 and length 4.
            s.loop_length = static_cast<uint32_t>(s.data.size()) - 2;
        }
    }
    // Starting at pattern 1 and repeating it shows up any mix-up of song positions with pattern
    // numbers.
    m.order = {1, 0, 1, 2};
    m.patterns.resize(3);
    int n = 0;
    for (Pattern& p : m.patterns)
        for (Cell& c : p.cells) {
            c.sample = static_cast<uint8_t>(n % 32);
            // Period keeps to 12 bits and effect to 4, the widths a cell stores, so nothing is cut
            // on writing.
            c.period = static_cast<uint16_t>((n * 97) % 0x1000);
            c.effect = static_cast<uint8_t>(n % 16);
            c.param = static_cast<uint8_t>(n * 13);
            ++n;
        }
    return m;
}

TEST(ModFormat, WriteThenParseKeepsEveryCellAndSample) {
    const Module m = fixture();
    std::string error;
    const auto parsed = parse_mod(write_mod(m), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->title, m.title);
    EXPECT_EQ(parsed->order, m.order);
    ASSERT_EQ(parsed->patterns.size(), m.patterns.size());
    for (size_t p = 0; p < m.patterns.size(); ++p)
        for (size_t c = 0; c < m.patterns[p].cells.size(); ++c)
            ASSERT_EQ(parsed->patterns[p].cells[c], m.patterns[p].cells[c]) << "pattern " << p << " cell " << c;
    for (size_t s = 0; s < m.samples.size(); ++s) EXPECT_EQ(parsed->samples[s], m.samples[s]) << "sample " << s + 1;
}

TEST(ModFormat, LayoutMatchesProTracker) {
    Module m;
    m.samples[0].data.assign(6, 1);
    m.samples[0].volume = 40;
    m.samples[0].loop_start = 2;
    m.samples[0].loop_length = 4;
    m.order = {0};
    m.patterns.resize(1);
    m.patterns[0].at(1, 2) = Cell{0x1A, 0x1AC, 0xC, 0x20};
    const std::vector<uint8_t> b = write_mod(m);
    // Header, then 64 rows of 4 channels at 4 bytes each, then the sample.
    ASSERT_EQ(b.size(), 1084u + 1024u + 6u);
    EXPECT_EQ(std::string(b.begin() + 1080, b.begin() + 1084), "M.K.");
    // Sample 1: length 3 words, finetune, volume, loop start 1 word, loop length 2 words.
    const std::vector<uint8_t> header(b.begin() + 42, b.begin() + 50);
    // Offset 42 skips the 20-byte title and the 22-byte sample name.
    EXPECT_EQ(header, (std::vector<uint8_t>{0, 3, 0, 40, 0, 1, 0, 2}));
    // A sample without a loop stores a one-word loop at 0.
    EXPECT_EQ(b[20 + 30 + 28], 0);
    EXPECT_EQ(b[20 + 30 + 29], 1);
    EXPECT_EQ(b[950], 1);  // song length
    // Row 1, channel 2: sample high nibble with the period's top, then low nibble with the effect.
    const size_t cell = 1084 + (1 * 4 + 2) * 4;
    // 0x1A splits into 1 and A, and 0x1AC into 1 and AC: 0x11, 0xAC, A beside effect C as 0xAC,
    // then the parameter.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(cell), b.begin() + static_cast<std::ptrdiff_t>(cell) + 4),
              (std::vector<uint8_t>{0x11, 0xAC, 0xAC, 0x20}));
}

TEST(ModFormat, RefusesWhatCannotBeStored) {
    Module m;
    m.order = {0};
    m.patterns.resize(1);
    Module odd = m;
    odd.samples[4].data.assign(3, 0);
    EXPECT_THROW(write_mod(odd), std::invalid_argument);
    Module loop = m;
    loop.samples[0].data.assign(8, 0);
    loop.samples[0].loop_start = 4;
    // Both values are even, but 4 + 6 = 10 runs past the 8 bytes.
    loop.samples[0].loop_length = 6;
    EXPECT_THROW(write_mod(loop), std::invalid_argument);
    Module gap = m;
    gap.order = {1};
    EXPECT_THROW(write_mod(gap), std::invalid_argument);
}

TEST(ModFormat, ParseNamesTheFault) {
    Module m;
    m.order = {0};
    m.patterns.resize(1);
    m.samples[0].data.assign(100, 5);
    std::vector<uint8_t> b = write_mod(m);
    std::string error;
    // Sample data ends the file, so sample 1 keeps 90 of its 100 bytes. The copy must be made
    // before the tag in b is spoilt below.
    std::vector<uint8_t> truncated(b.begin(), b.end() - 10);
    EXPECT_FALSE(parse_mod(truncated, error));
    EXPECT_NE(error.find("sample 1"), std::string::npos) << error;
    b[1081] = 'X';
    EXPECT_FALSE(parse_mod(b, error));
    EXPECT_NE(error.find("M.K."), std::string::npos) << error;
    // Shorter than the 1084-byte header.
    EXPECT_FALSE(parse_mod(std::vector<uint8_t>(100, 0), error));
}

TEST(ModFormat, PeriodsSpanThreeOctaves) {
    EXPECT_EQ(note_period(0), 856);
    EXPECT_EQ(note_period(12), 428);
    EXPECT_EQ(note_period(24), 214);
    EXPECT_EQ(note_period(35), 113);
    EXPECT_THROW(note_period(36), std::invalid_argument);
    EXPECT_THROW(note_period(-1), std::invalid_argument);
}

// The synthesiser's own sine and exponential, which keep the samples
// independent of the C library, must still be the real functions.
TEST(Synth, PlainArithmeticMatchesTheLibrary) {
    for (int i = -400; i <= 400; ++i) {
        const double turns = i * 0.0123;
        EXPECT_NEAR(sine_turns(turns), std::sin(turns * 6.283185307179586), 1e-9) << turns;
        const double x = i * 0.02;
        // A ratio bounds the relative error, as the values run from e^-8 to e^8.
        EXPECT_NEAR(exp_plain(x) / std::exp(x), 1.0, 1e-9) << x;
    }
}

TEST(Synth, QuantiseRoundsClampsAndPads) {
    // The scale is 127: 2.0 would be 254 and is clamped, 0.6 rounds up to 1, and a sixth value
    // pads the five to whole words.
    const std::vector<int8_t> q = quantise({1.0, -1.0, 2.0, -2.0, 0.6 / 127.0});
    EXPECT_EQ(q, (std::vector<int8_t>{127, -127, 127, -128, 1, 0}));
    EXPECT_THROW(quantise({0.0, std::nan("")}), std::domain_error);
}

}  // namespace
}  // namespace tavir::music
