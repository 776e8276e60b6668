// What the mixer codes mean and the last steps of the mix: the master gain and
// 8-bit mu-law, on every platform's build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "loop/sound_mix.hpp"

namespace tavir {
namespace {

// Codes without an interpolation of their own, such as 4, 6 and -1, fall back to the decoder's
// default.
TEST(SoundMix, MixerCodesChooseTheInterpolation) {
    const struct {
        int code;
        Interpolation interpolation;
    } cases[] = {{0, Interpolation::decoder_default}, {1, Interpolation::linear},     {2, Interpolation::none},
                 {3, Interpolation::cubic},           {5, Interpolation::sinc_8_tap}, {4, Interpolation::decoder_default},
                 {6, Interpolation::decoder_default}, {-1, Interpolation::decoder_default}};
    for (const auto& c : cases) EXPECT_EQ(interpolation_for_mixer(c.code), c.interpolation) << c.code;
}

TEST(SoundMix, MasterVolumeIsClampedTo0Through256) {
    // 7084 is what the fade asks for after a key at tick 1000.
    const int asked[][2] = {{128, 128}, {0, 0}, {256, 256}, {7084, 256}, {257, 256}, {-1, 0}, {-140, 0}, {1, 1}};
    for (const auto& [volume, kept] : asked) EXPECT_EQ(clamp_master_volume(volume), kept) << volume;
}

TEST(SoundMix, MuLawEncodesAndDecodesKnownSamples) {
    struct Case {
        int16_t linear;
        uint8_t code;
        int16_t decoded;
    };
    // 1000 + 132 = 1132: exponent 3, mantissa 1; back: ((1 << 3) + 132) << 3 - 132 = 988.
    const Case cases[] = {
        {0, 0xFF, 0},          {1000, 0xCE, 988},       {-1000, 0x4E, -988},     {32767, 0x80, 32124},
        {-32768, 0x00, -32124}, {8, 0xFE, 8},           {-8, 0x7E, -8},          {4000, 0xAF, 4092},
    };
    // Trace of 4000: 4000 + 132 = 4132 gives exponent 5 and mantissa 0, inverted to 0xAF; back,
    // (132 << 5) - 132 = 4092. A positive sample has the top bit set after the inversion, a
    // negative one has it clear.
    for (const Case& c : cases) {
        EXPECT_EQ(mulaw_encode(c.linear), c.code) << c.linear;
        EXPECT_EQ(mulaw_decode(c.code), c.decoded) << c.linear;
    }
}

TEST(SoundMix, MuLawKeepsEverySampleWithinItsStepAndTheSign) {
    for (int s = -32768; s <= 32767; s += 7) {
        const int back = mulaw_decode(mulaw_encode(static_cast<int16_t>(s)));
        const int magnitude = std::abs(s) + 132;
        // Rebuilds the width of the segment the sample falls in: it starts at 8 and doubles with
        // each exponent. For 1000, the magnitude 1132 passes 256, 512 and 1024, so the step is 64,
        // and the actual error is 12.
        int step = 8;
        while (step < 1024 && magnitude >= step * 32) step *= 2;
        // The largest decoded level is 32124, so louder samples are compared with that instead of
        // themselves.
        EXPECT_LE(std::abs(back - std::max(-32124, std::min(32124, s))), step) << s;
        // Very small samples may decode to 0 and lose their sign, so it is checked only beyond 8.
        if (s > 8) {
            EXPECT_GT(back, 0) << s;
        }
        if (s < -8) {
            EXPECT_LT(back, 0) << s;
        }
    }
}

TEST(SoundMix, GainIsVolumeOver256AndTheMixIsClipped) {
    std::vector<float> samples{0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 0.0f};
    finish_mix(samples.data(), samples.size(), 128, false);
    EXPECT_EQ(samples, (std::vector<float>{0.25f, -0.25f, 0.5f, -0.5f, 0.125f, 0.0f}));

    std::vector<float> loud{1.5f, -2.0f, 0.5f};
    // Gain stops at 256 / 256 = 1, so 0.5 stays 0.5. Unclamped, 7084 / 256 would push it to about
    // 13.8 and clipping would make it 1.0.
    finish_mix(loud.data(), loud.size(), 7084, false);
    EXPECT_EQ(loud, (std::vector<float>{1.0f, -1.0f, 0.5f})) << "volume clamped to 256, then clipped";

    std::vector<float> silent{0.9f, -0.9f};
    // Mu-law is on here too: 0 encodes to 0xFF and decodes to exactly 0, so silence stays silent.
    finish_mix(silent.data(), silent.size(), 0, true);
    EXPECT_EQ(silent, (std::vector<float>{0.0f, 0.0f}));
}

TEST(SoundMix, MuLawOutputTakesOnlyTheCompandedLevels) {
    // 1000 / 32767 of full scale comes back as 988 / 32768.
    std::vector<float> samples{1000.0f / 32767.0f, -1000.0f / 32767.0f};
    finish_mix(samples.data(), samples.size(), 256, true);
    EXPECT_FLOAT_EQ(samples[0], 988.0f / 32768.0f);
    EXPECT_FLOAT_EQ(samples[1], -988.0f / 32768.0f);
}

}  // namespace
}  // namespace tavir
