// The audio device's contract, one suite for every platform's device that
// can run here: each output lists named devices, a stream opens on each
// output whatever the device index, paused until resumed, it is pulled once
// resumed, and not once paused again. A platform's suite names its device,
// how it lets it pull, and instantiates AudioDeviceContract.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ports/audio_device.hpp"

namespace tavir::contract {

struct AudioDeviceSubject {
    const char* name;
    // The platform's device, ready to open; the same one on each call is fine.
    std::function<AudioDevice&()> device;
    // Lets the open device pull as it plays until pulls reaches at_least, or
    // a bound of its own passes (a bound on passes, not on time).
    std::function<void(const std::atomic<int>& pulls, int at_least)> play;
    // Lets the device pull as it would for a while, when it should not.
    std::function<void()> idle;
};

// Cases are named by their subject.
inline void PrintTo(const AudioDeviceSubject& subject, std::ostream* out) { *out << subject.name; }

class AudioDeviceContract : public ::testing::TestWithParam<AudioDeviceSubject> {};

constexpr OutputKind all_outputs[] = {OutputKind::primary, OutputKind::secondary, OutputKind::any};

TEST_P(AudioDeviceContract, EachOutputListsItsDevicesByName) {
    AudioDevice& device = GetParam().device();
    for (const OutputKind output : all_outputs) {
        const std::vector<std::string> names = device.devices(output);
        EXPECT_FALSE(names.empty()) << static_cast<int>(output);
        for (const std::string& name : names) EXPECT_FALSE(name.empty()) << static_cast<int>(output);
    }
}

TEST_P(AudioDeviceContract, OpensPausedOnEachOutputWhateverTheDeviceIndexAndPullsOnlyWhileResumed) {
    const AudioDeviceSubject& subject = GetParam();
    for (const OutputKind output : all_outputs) {
        for (const int index : {0, -1, 42}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(output)) + " " + std::to_string(index));
            AudioDevice& device = subject.device();
            std::atomic<int> pulls{0};
            const AudioOpened opened = device.open(AudioStream{output, index, 44100, 40, 100},
                                                    [&pulls](float* stereo, size_t frames) {
                                                        std::fill_n(stereo, frames * 2, 0.25f);
                                                        ++pulls;
                                                    });
            ASSERT_GT(opened.rate, 0) << opened.failure;
            subject.idle();
            EXPECT_EQ(pulls.load(), 0) << "nothing is pulled before resume";
            device.set_paused(false);
            subject.play(pulls, 2);
            EXPECT_GE(pulls.load(), 2) << "pulled once resumed";
            device.set_paused(true);
            const int paused_at = pulls.load();
            subject.idle();
            EXPECT_EQ(pulls.load(), paused_at) << "nothing is pulled once paused";
            device.close();
        }
    }
}

}  // namespace tavir::contract
