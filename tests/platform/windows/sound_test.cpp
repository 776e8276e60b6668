// The Windows sound layer under wine, on ALSA's null device (scripts/with-wine.sh):
// the real device lists of each output, opening and playing on each, the
// volume clamp. What the module sounds like is the shared decoding's test.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_devices.hpp"
#include "support/test_module.hpp"
#include "win32_sound.hpp"

namespace tavir {
namespace {

namespace fs = std::filesystem;

class Win32SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tavir_win32_sound_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(dir_);
        module_ = (dir_ / "ibo.mod").string();
        ASSERT_TRUE(testing::write_bytes(module_, testing::make_test_module()));
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> names(Win32Sound& sound) {
        std::vector<std::string> listed;
        for (int i = 0; i < sound.driver_count(); ++i) listed.push_back(sound.driver_name(i));
        return listed;
    }

    fs::path dir_;
    std::string module_;
};

TEST_F(Win32SoundTest, StartsOnDirectSoundsFirstDevice) {
    Win32Sound sound;
    EXPECT_EQ(sound.output(), 2);
    EXPECT_EQ(sound.driver(), 0);
    EXPECT_EQ(sound.mixer(), 0);
    EXPECT_FALSE(sound.using_mulaw());
}

TEST_F(Win32SoundTest, ListsTheSystemsDevicesOfTheOutputSetLast) {
    Win32Sound sound;
    sound.set_output(output_direct_sound);
    const std::vector<std::string> direct_sound = names(sound);
    sound.set_output(output_wave_out);
    const std::vector<std::string> wave_out = names(sound);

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
    EXPECT_EQ(sound.driver_name(-1), "");
    EXPECT_EQ(sound.driver_name(sound.driver_count()), "");
}

TEST_F(Win32SoundTest, OpensAndPlaysOnEachOutputWhateverTheDeviceIndex) {
    for (int output : {output_direct_sound, output_wave_out, 7}) {
        for (int driver : {0, -1, 42}) {
            Win32Sound sound;
            sound.set_output(output);
            sound.set_driver(driver);
            sound.set_update_rate(40);
            sound.set_mix_ahead(100);
            ASSERT_TRUE(sound.init(44100, 64)) << output << " " << driver;
            auto song = sound.load_song(module_);
            ASSERT_NE(song, nullptr);
            song->play();
            Sleep(60);
            song->set_master_volume(7084);
            EXPECT_EQ(song->master_volume(), 256);
            song->set_master_volume(-3);
            EXPECT_EQ(song->master_volume(), 0);
        }
    }
}

TEST_F(Win32SoundTest, EveryMixerAndMuLawSettingLoadsAndPlays) {
    for (int mixer : {0, 1, 2, 3, 4, 5}) {
        for (bool mulaw : {false, true}) {
            Win32Sound sound;
            sound.set_mixer(mixer);
            sound.use_mulaw(mulaw);
            ASSERT_TRUE(sound.init(22050, 64));
            auto song = sound.load_song(module_);
            ASSERT_NE(song, nullptr) << mixer << " " << mulaw;
            song->play();
        }
    }
}

TEST_F(Win32SoundTest, RefusesARateOfNothingAndAFileThatIsNoModule) {
    Win32Sound sound;
    EXPECT_FALSE(sound.init(0, 64));
    const std::string noise = (dir_ / "noise.mod").string();
    ASSERT_TRUE(testing::write_bytes(noise, testing::make_noise(4096, 2)));
    EXPECT_EQ(sound.load_song(noise), nullptr);
    EXPECT_EQ(sound.load_song((dir_ / "missing.mod").string()), nullptr);
}

// A device keeps asking for frames after its first queue: its refill loop runs.
TEST(AudioDevices, EachKeepsPullingFramesWhileOpen) {
    const StreamShape shape{44100, 40, 100};
    using Opener = std::unique_ptr<AudioDevice> (*)(int, StreamShape, FillAudio, std::string*);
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
        Sleep(400);
        // Four tenths of a second at 44.1 kHz, with room for a slow machine.
        EXPECT_GT(pulled - early, 44100u / 10) << (open == &open_wave_out ? "waveOut" : "DirectSound");
    }
}

}  // namespace
}  // namespace tavir
