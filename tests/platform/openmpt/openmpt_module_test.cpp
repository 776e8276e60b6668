// The decoder every platform's sound plays: the module rendered by the shared
// code, on each platform's own build of libopenmpt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/openmpt/openmpt_module.hpp"
#include "support/scratch_dir.hpp"
#include "support/test_module.hpp"

namespace tavir {
namespace {

// Shared by the tests that render: 8192 frames at 44100 Hz is about 0.19 s, and stereo buffers
// hold two floats per frame, 16384 in all.
constexpr int rate = 44100;
constexpr size_t frames = 8192;

// Each test gets its own scratch directory with a freshly written test module in it, so a test
// loads by path_ and shares no file state with the others.
class OpenmptModuleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testing::write_bytes(path_, testing::make_test_module())); }

    // Loads the module anew on each call, so every result starts at the first frame and two calls
    // can be compared sample by sample. A failed load gives an empty vector.
    std::vector<float> render(Interpolation interpolation = Interpolation::decoder_default) {
        std::string failure;
        const auto module = OpenmptDecoder().load(path_, interpolation, failure);
        EXPECT_NE(module, nullptr) << failure;
        // EXPECT_NE records the failure but runs on, so this return keeps the null module from
        // being dereferenced.
        if (module == nullptr) return {};
        // 99 lies far outside -1 to 1, so a sample the decoder left unwritten fails the range
        // checks on full volume.
        std::vector<float> stereo(frames * 2, 99.0f);
        EXPECT_EQ(module->render(stereo.data(), frames, rate), frames);
        return stereo;
    }

    testing::ScratchDir scratch_;
    // Must stay declared after scratch_: members are initialised in order of declaration, and this
    // one calls it.
    std::string path_ = scratch_.file("ibo.mod");
};

TEST_F(OpenmptModuleTest, PlaysTheModuleAtFullVolume) {
    const std::vector<float> full = render();
    // Fatal, because minmax_element on an empty vector gives end iterators, which must not be
    // dereferenced below.
    ASSERT_EQ(full.size(), frames * 2);
    const auto [low, high] = std::minmax_element(full.begin(), full.end());
    EXPECT_GT(*high, 0.05f);
    EXPECT_LT(*low, -0.05f);
    EXPECT_LE(*high, 1.0f);
    EXPECT_GE(*low, -1.0f);
}

TEST(OpenmptDecoder, EachInterpolationIsItsFilterLength) {
    const struct {
        Interpolation interpolation;
        int length;
    } cases[] = {{Interpolation::decoder_default, 0}, {Interpolation::none, 1}, {Interpolation::linear, 2},
                 {Interpolation::cubic, 4}, {Interpolation::sinc_8_tap, 8}};
    for (const auto& c : cases) EXPECT_EQ(openmpt_filter_length(c.interpolation), c.length);
}

TEST_F(OpenmptModuleTest, TheInterpolationReachesLibopenmpt) {
    // No interpolation keeps the square wave's steps; the 8-tap sinc rounds them.
    const std::vector<float> none = render(Interpolation::none);
    const std::vector<float> sinc = render(Interpolation::sinc_8_tap);
    // A set keeps one of each sample value, so its size counts the distinct levels.
    const std::set<float> none_levels(none.begin(), none.end());
    const std::set<float> sinc_levels(sinc.begin(), sinc.end());
    EXPECT_NE(none, sinc);
    EXPECT_GT(sinc_levels.size(), none_levels.size());
}

TEST_F(OpenmptModuleTest, RendersNothingOnceTheModuleHasEnded) {
    std::string failure;
    const auto module = OpenmptDecoder().load(path_, Interpolation::decoder_default, failure);
    ASSERT_NE(module, nullptr) << failure;
    // The one-pattern module lasts a few seconds and does not repeat.
    std::vector<float> stereo(frames * 2);
    // Starts at a full buffer so the loop is entered; a shorter count means the end was reached.
    size_t done = frames;
    // The bound of 200 buffers, about 37 s of sound, keeps a module that repeats from looping
    // forever.
    for (int i = 0; i < 200 && done == frames; ++i) done = module->render(stereo.data(), frames, rate);
    EXPECT_LT(done, frames);
    EXPECT_EQ(module->render(stereo.data(), frames, rate), 0u);
}

TEST_F(OpenmptModuleTest, RefusesWhatIsNotAModule) {
    const std::vector<uint8_t> module = testing::make_test_module();
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut_in_the_title", std::vector<uint8_t>(module.begin(), module.begin() + 20)},
        {"cut_before_the_tag", std::vector<uint8_t>(module.begin(), module.begin() + 1083)},
        {"noise_small", testing::make_noise(64, 1)},
        {"noise_4k", testing::make_noise(4096, 2)},
        {"noise_64k", testing::make_noise(65536, 3)},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
    };
    OpenmptDecoder decoder;
    // The reason each gets is the box's; a refusal without one tells the user nothing.
    const auto refused = [&decoder](const std::string& path, const std::string& label, const std::string& reason) {
        std::string failure;
        EXPECT_EQ(decoder.load(path, Interpolation::decoder_default, failure), nullptr) << label;
        // rfind from position 0 can match only at the start, so this tests a prefix and allows
        // detail after it.
        EXPECT_EQ(failure.rfind(reason, 0), 0u) << label << ": " << failure;
    };
    for (const auto& c : cases) {
        const std::string path = scratch_.file(c.name);
        ASSERT_TRUE(testing::write_bytes(path, c.bytes));
        refused(path, c.name, c.bytes.empty() ? "empty" : "not a module libopenmpt can play");
    }
    refused(scratch_.file("missing.mod"), "missing", "missing");
    refused(scratch_.path().string(), "a directory", "is a directory");
}

}  // namespace
}  // namespace tavir
