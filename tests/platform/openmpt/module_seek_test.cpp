// A module moved to a moment lands on it to the frame, not on the next row.
#include "platform/openmpt/module_seek.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <libopenmpt/libopenmpt.hpp>
#include <vector>

#include "support/test_module.hpp"

namespace tavir {
namespace {

constexpr int rate = 48000;

std::unique_ptr<openmpt::module> test_module() {
    const std::vector<uint8_t> bytes = testing::make_test_module();
    auto module = std::make_unique<openmpt::module>(bytes);
    module->set_repeat_count(0);
    return module;
}

// The test module's rows are 0.12 s long (speed 6 at 125 BPM).
constexpr double moments[] = {0.0, 0.05, 0.12, 0.1201, 1.0, 3.05, 5.5555, 7.0};

TEST(ModuleSeek, LandsOnTheMomentToTheFrame) {
    for (double seconds : moments) {
        const auto module = test_module();
        std::vector<float> played(4096 * 2);
        module->read_interleaved_stereo(rate, 4096, played.data());
        seek_module(*module, seconds, rate);
        EXPECT_NEAR(module->get_position_seconds(), seconds, 1.0 / rate) << seconds;
    }
}

TEST(ModuleSeek, ARowsStartAloneWouldMissTheMomentByMoreThanATick) {
    // The fault the seek corrects: 3.05 s lies 70 ms before the next row.
    EXPECT_GT(test_module()->set_position_seconds(3.05) - 3.05, 0.0069);
}

TEST(ModuleSeek, SoundsAsThePlayFromTheStartDoesThere) {
    // Played from 0 to 3.05 s, and moved there: the next 0.1 s is the same note.
    const size_t lead = static_cast<size_t>(std::llround(3.05 * rate));
    const size_t span = rate / 10;
    const auto through = test_module();
    std::vector<float> skipped(lead * 2), heard(span * 2), moved(span * 2);
    through->read_interleaved_stereo(rate, lead, skipped.data());
    through->read_interleaved_stereo(rate, span, heard.data());

    const auto seeking = test_module();
    seek_module(*seeking, 3.05, rate);
    seeking->read_interleaved_stereo(rate, span, moved.data());
    double largest = 0, loudest = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        largest = std::max(largest, static_cast<double>(std::fabs(heard[i] - moved[i])));
        loudest = std::max(loudest, static_cast<double>(std::fabs(heard[i])));
    }
    EXPECT_GT(loudest, 0.05);
    EXPECT_LT(largest, loudest / 100) << "largest difference " << largest << " of " << loudest;
}

TEST(ModuleSeek, ClampsBeforeTheStart) {
    const auto module = test_module();
    seek_module(*module, -2.0, rate);
    EXPECT_EQ(module->get_position_seconds(), 0.0);
}

}  // namespace
}  // namespace tavir
