// The decoding every platform's sound device plays: the module rendered
// through the master gain and mu-law, straight from the shared code, on each
// platform's own build of libopenmpt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "openmpt_module.hpp"
#include "sound_mix.hpp"
#include "support/test_module.hpp"

namespace tavir {
namespace {

namespace fs = std::filesystem;

constexpr int rate = 44100;
constexpr size_t frames = 8192;

class OpenmptModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named by the case and a random number: ctest runs the cases as parallel
        // processes, and a name from the clock alone let two of them share a file.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path_ = (fs::temp_directory_path() /
                 ("tavir_openmpt_module_" + name + "_" + std::to_string(std::random_device{}()) + ".mod"))
                    .string();
        ASSERT_TRUE(testing::write_bytes(path_, testing::make_test_module()));
    }
    void TearDown() override { fs::remove(path_); }

    std::vector<float> render(int volume, int mixer = 0, bool mulaw = false) {
        const auto module = OpenmptModule::load(path_, mixer, mulaw);
        EXPECT_NE(module, nullptr);
        if (module == nullptr) return {};
        std::vector<float> stereo(frames * 2, 99.0f);
        module->render(stereo.data(), frames, rate, volume);
        return stereo;
    }

    std::string path_;
};

TEST_F(OpenmptModuleTest, PlaysTheModuleAtFullVolume) {
    const std::vector<float> full = render(256);
    ASSERT_EQ(full.size(), frames * 2);
    const auto [low, high] = std::minmax_element(full.begin(), full.end());
    EXPECT_GT(*high, 0.05f);
    EXPECT_LT(*low, -0.05f);
    EXPECT_LE(*high, 1.0f);
    EXPECT_GE(*low, -1.0f);
}

TEST_F(OpenmptModuleTest, ScalesEverySampleByVolumeOver256) {
    const std::vector<float> full = render(256);
    const std::vector<float> half = render(128);
    const std::vector<float> none = render(0);
    ASSERT_EQ(half.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        ASSERT_EQ(half[i], full[i] * 0.5f) << i;
        ASSERT_EQ(none[i], 0.0f) << i;
    }
}

TEST_F(OpenmptModuleTest, MuLawLeavesOnlyThe256CompandedLevels) {
    std::set<float> levels;
    for (int code = 0; code < 256; ++code) levels.insert(static_cast<float>(mulaw_decode(static_cast<uint8_t>(code))) / 32768.0f);
    std::set<float> seen;
    for (float s : render(256, 0, true)) {
        ASSERT_EQ(levels.count(s), 1u) << s;
        seen.insert(s);
    }
    EXPECT_GT(seen.size(), 8u) << "the module's wave, not one level";
}

TEST_F(OpenmptModuleTest, TheMixerCodeChoosesTheInterpolation) {
    // No interpolation (2) keeps the square wave's steps; 8-tap sinc (5) rounds them.
    const std::vector<float> none = render(256, 2);
    const std::vector<float> sinc = render(256, 5);
    const std::set<float> none_levels(none.begin(), none.end());
    const std::set<float> sinc_levels(sinc.begin(), sinc.end());
    EXPECT_NE(none, sinc);
    EXPECT_GT(sinc_levels.size(), none_levels.size());
}

TEST_F(OpenmptModuleTest, FillsWithSilenceOnceTheModuleHasEnded) {
    const auto module = OpenmptModule::load(path_, 0, false);
    ASSERT_NE(module, nullptr);
    // The one-pattern module lasts a few seconds and does not repeat.
    std::vector<float> stereo(frames * 2);
    for (int i = 0; i < 200; ++i) module->render(stereo.data(), frames, rate, 256);
    EXPECT_TRUE(std::all_of(stereo.begin(), stereo.end(), [](float s) { return s == 0.0f; }));
}

TEST_F(OpenmptModuleTest, RefusesWhatIsNotAModule) {
    const std::string noise = path_ + ".noise";
    ASSERT_TRUE(testing::write_bytes(noise, testing::make_noise(4096, 2)));
    EXPECT_EQ(OpenmptModule::load(noise, 0, false), nullptr);
    EXPECT_EQ(OpenmptModule::load(path_ + ".missing", 0, false), nullptr);
    fs::remove(noise);
}

}  // namespace
}  // namespace tavir
