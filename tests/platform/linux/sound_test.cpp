// SDL's audio device on its silent "dummy" driver and its "disk" driver: the
// devices it lists, the stream it opens and pulls, why it fails, and the show's
// music as it comes out of it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "loop/device_sound.hpp"
#include "platform/openmpt/openmpt_module.hpp"
#include "platform/linux/sdl_audio_device.hpp"
#include "contracts/audio_device_contract.hpp"
#include "loop/sound_mix.hpp"
#include "support/scratch_dir.hpp"
#include "support/test_module.hpp"

namespace tavir {
namespace {

namespace fs = std::filesystem;

// Runs the sound through SDL with no hardware, choosing the driver by SDL_AUDIODRIVER, which has
// to be set before a device is used. On "dummy" the tests watch the callback being pulled,
// counting with atomics because SDL calls it on its own thread. On "disk", mixed plays a module
// through device, decoder and DeviceSound into a file and hands back the samples, which are
// compared exactly. The variable belongs to the whole process, so tests set it for themselves and
// do not rely on what an earlier one left.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(testing::write_bytes(scratch_.file("ibo.mod"), testing::make_test_module()));
    }

    testing::ScratchDir scratch_;
};

TEST_F(SdlAudioTest, ListsTheDevicesOfTheDriverInForce) {
    SdlAudioDevice device;
    const std::vector<std::string> names = device.devices(OutputKind::primary);
    for (const std::string& name : names) EXPECT_FALSE(name.empty());
    // Both outputs list alike only because the variable is set; without it they have different
    // drivers.
    EXPECT_EQ(device.devices(OutputKind::secondary), names) << "SDL_AUDIODRIVER overrides the output";
}

// A bound on passes, not on time: the dummy driver pulls as it plays.
bool pulled(const std::atomic<int>& pulls, int at_least) {
    // At most 2000 waits of 5 ms, about 10 s, so a device that never pulls fails the test rather
    // than hanging it.
    for (int i = 0; i < 2000 && pulls.load() < at_least; ++i) SDL_Delay(5);
    return pulls.load() >= at_least;
}

using contract::AudioDeviceContract;

INSTANTIATE_TEST_SUITE_P(Linux, AudioDeviceContract,
                         ::testing::Values(contract::AudioDeviceSubject{
                             "sdl_dummy",
                             []() -> AudioDevice& {
                                 setenv("SDL_AUDIODRIVER", "dummy", 1);
                                 // Static because the subject hands out a reference: the device
                                 // has to outlive this call, and later calls get the same one.
                                 static SdlAudioDevice device;
                                 return device;
                             },
                             [](const std::atomic<int>& pulls, int at_least) { pulled(pulls, at_least); },
                             [] { SDL_Delay(60); },
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// 40 ms at 22050 Hz is 882 frames: SDL pulls the power of two near it.
TEST_F(SdlAudioTest, PullsAPeriodOfThePowerOfTwoNearTheUpdateRate) {
    SdlAudioDevice device;
    std::atomic<int> pulls{0};
    std::atomic<size_t> frames_asked{0};
    const AudioOpened opened =
        device.open(AudioStream{OutputKind::primary, 0, 22050, 40, 100}, [&](float* stereo, size_t frames) {
            std::fill_n(stereo, frames * 2, 0.0f);
            // Stored before the count goes up, so whoever sees a pull also sees its size.
            frames_asked = frames;
            ++pulls;
        });
    ASSERT_GT(opened.rate, 0) << opened.failure;
    device.set_paused(false);
    ASSERT_TRUE(pulled(pulls, 1));
    EXPECT_EQ(frames_asked.load(), 1024u);
    // The callback holds references to pulls and frames_asked, which are destroyed before device.
    // Closing here stops the pulls while both still exist.
    device.close();
}

// The way to watch in silence is the box's to say, under this reason.
TEST_F(SdlAudioTest, FailsNamingTheDriverAndSdlsReason) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SdlAudioDevice device;
    const AudioOpened opened = device.open(AudioStream{}, [](float*, size_t) {});
    EXPECT_EQ(opened.rate, 0);
    EXPECT_NE(opened.failure.find("\"no_such_driver\""), std::string::npos) << opened.failure;
    EXPECT_TRUE(device.devices(OutputKind::primary).empty());
}

// SDL's "disk" driver writes what the device callback mixed to a file, as
// fast as it can; the leading silence of the paused device is cut off.
class SoundOutputTest : public SdlAudioTest {
protected:
    std::vector<float> mixed(int volume, bool mulaw) {
        // A new name for each run, so a second run in one test does not find the first one's
        // bytes.
        const std::string out = scratch_.file("out_" + std::to_string(runs_++) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        {
            // These live in a scope of their own so that the device is gone, and its file
            // finished, before the file is read below.
            SdlAudioDevice device;
            OpenmptDecoder decoder;
            DeviceSound sound(device, decoder);
            sound.choose({output_primary, 0, 0, mulaw});
            EXPECT_TRUE(sound.init(44100));
            auto song = sound.load_song(scratch_.file("ibo.mod"));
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
        // Where play begins in the file varies from run to run. Cutting at the first sample that
        // is not zero lines up two runs for comparison one by one.
        const auto first = std::find_if(samples.begin(), samples.end(), [](float v) { return v != 0.0f; });
        samples.erase(samples.begin(), first);
        if (samples.size() > wanted_samples) samples.resize(wanted_samples);
        return samples;
    }

    static constexpr size_t wanted_samples = 16384;
    // Bytes for four times the samples kept, at 4 bytes each: 262144. The wait asks for twice that
    // beyond the silence, leaving plenty after the cut.
    static constexpr uintmax_t wanted_bytes = 4 * wanted_samples * 4;

private:
    static uintmax_t mixed_bytes(const std::string& path) {
        std::error_code error;
        const uintmax_t size = fs::file_size(path, error);
        // file_size gives the largest value on an error, which would pass for a full file and end
        // the wait at once. A file not there yet counts as empty.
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
    // Exact equality holds because halving a float loses nothing. Nor does it make a sample zero
    // here, so both runs are cut at the same place.
    for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(half[i], full[i] * 0.5f) << i;
}

TEST_F(SoundOutputTest, MuLawOutputHoldsOnlyThe256CompandedLevels) {
    // Each level divided by 32768, a power of two, is exact as a float, so the samples can be
    // looked up without a tolerance.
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

TEST(SoundDrivers, OutputsChooseTheDriversUnlessTheEnvironmentDoes) {
    // Earlier tests in the process may have left the variable set, and it would override the
    // outputs.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(audio_drivers_for_output(OutputKind::primary), (std::vector<std::string>{"pulseaudio", "pipewire"}));
    EXPECT_EQ(audio_drivers_for_output(OutputKind::secondary), (std::vector<std::string>{"alsa"}));
    EXPECT_EQ(audio_drivers_for_output(OutputKind::any), (std::vector<std::string>{""}));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (OutputKind output : {OutputKind::primary, OutputKind::secondary, OutputKind::any}) {
        EXPECT_EQ(audio_drivers_for_output(output), (std::vector<std::string>{"dummy"}));
    }
}

TEST(SoundDrivers, CallbackPeriodIsAPowerOfTwoNearTheUpdateRate) {
    // Rate, milliseconds, frames: 44100 at 40 ms is 1764 frames and gives 2048. The result stays
    // within 256 and 8192: 48000 at 1 ms is only 48 frames, and 44100 at 5000 ms is 220500.
    const int cases[][3] = {{44100, 40, 2048}, {44100, 10, 512}, {22050, 40, 1024},
                            {48000, 1, 256},   {44100, 5000, 8192}, {44100, 0, 256}};
    for (const auto& [rate, ms, frames] : cases) EXPECT_EQ(callback_frames(rate, ms), frames) << rate << " " << ms;
}

}  // namespace
}  // namespace tavir
