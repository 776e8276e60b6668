// The Windows audio device under wine, on ALSA's null device
// (scripts/with-wine.sh): the real device lists of each output, opening each
// paused and pulling once resumed, by the audio device's contract. What the module sounds like is the shared
// decoder's test, and the settings the one module player's.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "contracts/audio_device_contract.hpp"
#include "platform/windows/sound_streams.hpp"
#include "platform/windows/win32_audio_device.hpp"

namespace tavir {
namespace {

TEST(Win32AudioDevice, ListsTheSystemsDevicesOfEachOutput) {
    const std::unique_ptr<AudioDevice> device = make_win32_audio_device();
    const std::vector<std::string> direct_sound = device->devices(OutputKind::primary);
    const std::vector<std::string> wave_out = device->devices(OutputKind::secondary);
    ASSERT_FALSE(direct_sound.empty());
    ASSERT_FALSE(wave_out.empty());
    std::vector<std::string> system_wave_out;
    for (UINT i = 0; i < waveOutGetNumDevs(); ++i) {
        WAVEOUTCAPSA caps{};
        waveOutGetDevCapsA(i, &caps, sizeof caps);
        system_wave_out.emplace_back(caps.szPname);
    }
    EXPECT_EQ(wave_out, system_wave_out);
    // DirectSound lists the primary device first, under its own name.
    EXPECT_NE(direct_sound, wave_out);
    for (const std::string& name : direct_sound) EXPECT_FALSE(name.empty());
    EXPECT_EQ(device->devices(OutputKind::any), direct_sound);
}

using contract::AudioDeviceContract;

INSTANTIATE_TEST_SUITE_P(Windows, AudioDeviceContract,
                         ::testing::Values(contract::AudioDeviceSubject{
                             "direct_sound_and_wave_out",
                             []() -> AudioDevice& {
                                 static const std::unique_ptr<AudioDevice> device = make_win32_audio_device();
                                 return *device;
                             },
                             // A bound on passes, not on time: the stream's thread pulls as it plays.
                             [](const std::atomic<int>& pulls, int at_least) {
                                 for (int i = 0; i < 500 && pulls.load() < at_least; ++i) Sleep(10);
                             },
                             [] { Sleep(60); },
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// A device keeps asking for frames after its first queue: its refill loop runs.
TEST(SoundStreams, EachKeepsPullingFramesWhileOpen) {
    const StreamShape shape{44100, 40, 100};
    using Opener = std::unique_ptr<SoundStream> (*)(int, StreamShape, FillAudio, std::string*);
    for (Opener open : {&open_direct_sound, &open_wave_out}) {
        std::atomic<size_t> pulled{0};
        std::string failure;
        auto device = open(0, shape, [&pulled](int16_t* stereo, size_t frames) {
            std::fill_n(stereo, frames * 2, int16_t{0});
            pulled += frames;
        }, &failure);
        ASSERT_NE(device, nullptr) << failure;
        Sleep(100);
        const size_t early = pulled;
        // A tenth of a second's frames more, however slowly a loaded machine plays them: a
        // bound of half a minute on waiting, not a count of frames in a fixed time.
        for (int i = 0; i < 3000 && pulled - early <= 44100u / 10; ++i) Sleep(10);
        EXPECT_GT(pulled - early, 44100u / 10) << (open == &open_wave_out ? "waveOut" : "DirectSound");
    }
}

}  // namespace
}  // namespace tavir
