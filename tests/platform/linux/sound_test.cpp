// The sound layer on SDL's silent "dummy" audio driver: what it loads and
// refuses, the volume clamp, the default settings, the devices it lists, and
// the two steps that finish the mix.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "openmpt_sound.hpp"
#include "sound_mix.hpp"
#include "support/test_module.hpp"

namespace tavir {
namespace {

namespace fs = std::filesystem;

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("tavir_sound_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(testing::write_bytes(path, bytes));
        return path;
    }

    fs::path dir_;
};

TEST_F(SoundTest, LoadsTheGeneratedModule) {
    OpenmptSound sound;
    const auto song = sound.load_song(write("ibo.mod", testing::make_test_module()));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->master_volume(), 256);
}

TEST_F(SoundTest, RefusesWhatIsNotAModule) {
    const std::vector<uint8_t> module = testing::make_test_module();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases{
        {"empty", {}},
        {"cut_in_the_title", std::vector<uint8_t>(module.begin(), module.begin() + 20)},
        {"cut_before_the_tag", std::vector<uint8_t>(module.begin(), module.begin() + 1083)},
        {"noise_small", testing::make_noise(64, 1)},
        {"noise_4k", testing::make_noise(4096, 2)},
        {"noise_64k", testing::make_noise(65536, 3)},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
    };
    OpenmptSound sound;
    for (const Case& c : cases) {
        EXPECT_EQ(sound.load_song(write(c.name, c.bytes)), nullptr) << c.name;
    }
    EXPECT_EQ(sound.load_song((dir_ / "missing.mod").string()), nullptr);
    EXPECT_EQ(sound.load_song(dir_.string()), nullptr) << "a directory";
}

TEST_F(SoundTest, MasterVolumeIsClampedTo0Through256) {
    OpenmptSound sound;
    const auto song = sound.load_song(write("ibo.mod", testing::make_test_module()));
    ASSERT_NE(song, nullptr);
    // 7084 is what the fade asks for after a key at tick 1000.
    const int asked[][2] = {{128, 128}, {0, 0}, {256, 256}, {7084, 256}, {257, 256}, {-1, 0}, {-140, 0}, {1, 1}};
    for (const auto& [volume, kept] : asked) {
        song->set_master_volume(volume);
        EXPECT_EQ(song->master_volume(), kept) << volume;
    }
}

TEST_F(SoundTest, StartsWithTheDefaultSettings) {
    OpenmptSound sound;
    EXPECT_EQ(sound.output(), 2);
    EXPECT_EQ(sound.driver(), 0);
    EXPECT_EQ(sound.mixer(), 0);
    EXPECT_FALSE(sound.using_mulaw());
}

TEST_F(SoundTest, ListsTheDevicesOfTheDriverInForceAndNamesNoneOutOfRange) {
    OpenmptSound sound;
    const int count = sound.driver_count();
    EXPECT_GE(count, 0);
    for (int i = 0; i < count; ++i) EXPECT_FALSE(sound.driver_name(i).empty()) << i;
    EXPECT_EQ(sound.driver_name(-1), "");
    EXPECT_EQ(sound.driver_name(count), "");
    sound.set_output(1);
    EXPECT_EQ(sound.driver_count(), count) << "SDL_AUDIODRIVER overrides the output code";
}

TEST_F(SoundTest, InitOpensTheDummyDeviceAndPlaysWhateverTheDeviceIndex) {
    for (int driver : {0, -1, 42}) {
        OpenmptSound sound;
        sound.set_driver(driver);
        sound.set_update_rate(40);
        sound.set_mix_ahead(100);
        ASSERT_TRUE(sound.init(44100, 64)) << driver;
        auto song = sound.load_song(write("ibo.mod", testing::make_test_module()));
        ASSERT_NE(song, nullptr);
        song->play();
        song->set_master_volume(7084);
        EXPECT_EQ(song->master_volume(), 256);
        song.reset();
    }
}

TEST_F(SoundTest, EveryMixerAndMuLawSettingLoadsAndPlays) {
    for (int mixer : {0, 1, 2, 3, 4, 5}) {
        for (bool mulaw : {false, true}) {
            OpenmptSound sound;
            sound.set_mixer(mixer);
            sound.use_mulaw(mulaw);
            ASSERT_TRUE(sound.init(22050, 64));
            auto song = sound.load_song(write("ibo.mod", testing::make_test_module()));
            ASSERT_NE(song, nullptr) << mixer << " " << mulaw;
            song->play();
        }
    }
}

TEST_F(SoundTest, InitFailsWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    OpenmptSound sound;
    EXPECT_FALSE(sound.init(44100, 64));
    // A song loaded anyway plays nowhere, quietly.
    auto song = sound.load_song(write("ibo.mod", testing::make_test_module()));
    ASSERT_NE(song, nullptr);
    song->play();
}

// SDL's "disk" driver writes what the device callback mixed to a file, as
// fast as it can; the leading silence of the paused device is cut off.
class SoundOutputTest : public SoundTest {
protected:
    std::vector<float> mixed(int volume, bool mulaw) {
        const std::string out = (dir_ / ("out_" + std::to_string(runs_++) + ".raw")).string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        {
            OpenmptSound sound;
            sound.use_mulaw(mulaw);
            EXPECT_TRUE(sound.init(44100, 64));
            auto song = sound.load_song(write("ibo.mod", testing::make_test_module()));
            EXPECT_NE(song, nullptr);
            if (song == nullptr) return {};
            song->set_master_volume(volume);
            // The paused device writes silence until play; wait for what follows.
            const uintmax_t silence = mixed_bytes(out);
            song->play();
            // A generous bound on the wait; nothing is timed.
            for (int i = 0; i < 2000 && mixed_bytes(out) < silence + 2 * wanted_bytes; ++i) SDL_Delay(10);
        }
        std::ifstream file(out, std::ios::binary);
        std::vector<float> samples;
        float sample = 0;
        while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
        const auto first = std::find_if(samples.begin(), samples.end(), [](float v) { return v != 0.0f; });
        samples.erase(samples.begin(), first);
        if (samples.size() > wanted_samples) samples.resize(wanted_samples);
        return samples;
    }

    static constexpr size_t wanted_samples = 16384;
    static constexpr uintmax_t wanted_bytes = 4 * wanted_samples * 4;

private:
    static uintmax_t mixed_bytes(const std::string& path) {
        std::error_code error;
        const uintmax_t size = fs::file_size(path, error);
        return error ? 0 : size;
    }

    int runs_ = 0;
};

TEST_F(SoundOutputTest, PlaysTheModuleAndScalesItByVolumeOver256) {
    const std::vector<float> full = mixed(256, false);
    const std::vector<float> half = mixed(128, false);
    ASSERT_EQ(full.size(), wanted_samples);
    ASSERT_EQ(half.size(), wanted_samples);
    EXPECT_GT(*std::max_element(full.begin(), full.end()), 0.05f);
    for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(half[i], full[i] * 0.5f) << i;
}

TEST_F(SoundOutputTest, MuLawOutputHoldsOnlyThe256CompandedLevels) {
    std::set<float> levels;
    for (int code = 0; code < 256; ++code) levels.insert(static_cast<float>(mulaw_decode(static_cast<uint8_t>(code))) / 32768.0f);
    const std::vector<float> samples = mixed(256, true);
    ASSERT_EQ(samples.size(), wanted_samples);
    std::set<float> seen;
    for (float s : samples) {
        ASSERT_EQ(levels.count(s), 1u) << s;
        seen.insert(s);
    }
    EXPECT_GT(seen.size(), 8u) << "the module's wave, not one level";
}

TEST(SoundDrivers, OutputCodesChooseTheDriversUnlessTheEnvironmentDoes) {
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(audio_drivers_for_output(2), (std::vector<std::string>{"pulseaudio", "pipewire"}));
    EXPECT_EQ(audio_drivers_for_output(1), (std::vector<std::string>{"alsa"}));
    EXPECT_EQ(audio_drivers_for_output(7), (std::vector<std::string>{""}));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int output : {1, 2, 7}) EXPECT_EQ(audio_drivers_for_output(output), (std::vector<std::string>{"dummy"}));
}

TEST(SoundDrivers, CallbackPeriodIsAPowerOfTwoNearTheUpdateRate) {
    const int cases[][3] = {{44100, 40, 2048}, {44100, 10, 512}, {22050, 40, 1024},
                            {48000, 1, 256},   {44100, 5000, 8192}, {44100, 0, 256}};
    for (const auto& [rate, ms, frames] : cases) EXPECT_EQ(callback_frames(rate, ms), frames) << rate << " " << ms;
}

TEST(SoundMix, MixerCodesMapToInterpolationFilterLengths) {
    const int cases[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 4}, {5, 8}, {4, 0}, {6, 0}, {-1, 0}};
    for (const auto& [code, length] : cases) EXPECT_EQ(interpolation_filter_length(code), length) << code;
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
    for (const Case& c : cases) {
        EXPECT_EQ(mulaw_encode(c.linear), c.code) << c.linear;
        EXPECT_EQ(mulaw_decode(c.code), c.decoded) << c.linear;
    }
}

TEST(SoundMix, MuLawKeepsEverySampleWithinItsStepAndTheSign) {
    for (int s = -32768; s <= 32767; s += 7) {
        const int back = mulaw_decode(mulaw_encode(static_cast<int16_t>(s)));
        const int magnitude = std::abs(s) + 132;
        int step = 8;
        while (step < 1024 && magnitude >= step * 32) step *= 2;
        EXPECT_LE(std::abs(back - std::max(-32124, std::min(32124, s))), step) << s;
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
    finish_mix(loud.data(), loud.size(), 7084, false);
    EXPECT_EQ(loud, (std::vector<float>{1.0f, -1.0f, 0.5f})) << "volume clamped to 256, then clipped";

    std::vector<float> silent{0.9f, -0.9f};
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
