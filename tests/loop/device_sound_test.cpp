// The one module player, over the null platform's audio device and decoder:
// its settings as a library keeps them, the stream it opens, the songs it
// hands out as the device hears them, and the show in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "loop/device_sound.hpp"
#include "loop/silent_audio_device.hpp"
#include "platform/null/null_platform.hpp"

namespace tavir {
namespace {

using null::CallLog;
using null::NullAudioDevice;
using null::NullDecoder;

// Members are built in this order and torn down in reverse. The log must stand before the device
// and the decoder that write to it, and both must stand before the sound that plays through them.
// A song declared after the rig is freed while the rig is still whole.
struct Rig {
    CallLog log;
    NullAudioDevice device{log};
    NullDecoder decoder{log};
    DeviceSound sound{device, decoder};
};

// Every sample of a block the device pulled, when they are all one value.
float level_of(const std::vector<float>& block) {
    // The two negative marks lie outside the levels these tests expect, so a failed comparison
    // tells an empty block (-99) from one of mixed samples (-98).
    if (block.empty()) return -99.0f;
    const auto [low, high] = std::minmax_element(block.begin(), block.end());
    // Equality takes -0 for 0, so a block of negative zeros passes here as silence; a test that
    // cares about the sign has to look at the samples itself.
    return *low == *high ? *low : -98.0f;
}

TEST(DeviceSound, StartsOnThePrimaryOutputsFirstDeviceWithTheDefaultMixer) {
    Rig rig;
    // In order: the output's code, the device's index in that output's list, the mixer's code and
    // whether mu-law is on.
    EXPECT_EQ(rig.sound.choices(), (SoundChoices{2, 0, 0, false}));
    ASSERT_TRUE(rig.sound.init(44100));
    ASSERT_EQ(rig.device.streams.size(), 1u);
    const AudioStream& stream = rig.device.streams[0];
    EXPECT_EQ(stream.output, OutputKind::primary);
    EXPECT_EQ(stream.device_index, 0);
    EXPECT_EQ(stream.rate, 44100);
    // These are the lengths in force when neither set_update_rate nor set_mix_ahead has been
    // called.
    EXPECT_EQ(stream.period_ms, 40);
    EXPECT_EQ(stream.ahead_ms, 100);
}

TEST(DeviceSound, KeepsWhateverCodeItIsGivenAndOpensTheOutputItNames) {
    // Only 2 and 1 name an output of their own; 0, negative codes and codes too large all open as
    // any.
    const struct {
        int code;
        OutputKind output;
    } cases[] = {{2, OutputKind::primary}, {1, OutputKind::secondary}, {0, OutputKind::any},
                 {7, OutputKind::any},     {-1, OutputKind::any},      {1000, OutputKind::any}};
    for (const auto& c : cases) {
        Rig rig;
        // One code goes into all three numbers, so a clamp on any of them would show in choices().
        // Mu-law is on for code 1 alone, which tries both of its values.
        rig.sound.choose({c.code, c.code, c.code, c.code == 1});
        EXPECT_EQ(rig.sound.choices(), (SoundChoices{c.code, c.code, c.code, c.code == 1}));
        ASSERT_TRUE(rig.sound.init(22050));
        EXPECT_EQ(rig.device.streams.back().output, c.output) << c.code;
        EXPECT_EQ(rig.device.streams.back().device_index, c.code) << "a device index is passed on as it is";
    }
}

TEST(DeviceSound, TheStreamKeepsOnlyPositiveLengths) {
    // Each row is the length asked for, then the period and the read-ahead the stream gets. 1 is
    // kept as the smallest length, while 0 and -5 leave the defaults of 40 and 100 ms.
    const int cases[][3] = {{10, 10, 10}, {1, 1, 1}, {0, 40, 100}, {-5, 40, 100}};
    for (const auto& [asked, period, ahead] : cases) {
        Rig rig;
        rig.sound.set_update_rate(asked);
        rig.sound.set_mix_ahead(asked);
        ASSERT_TRUE(rig.sound.init(44100));
        EXPECT_EQ(rig.device.streams.back().period_ms, period) << asked;
        EXPECT_EQ(rig.device.streams.back().ahead_ms, ahead) << asked;
    }
}

// Listed afresh each time they are asked for, whatever output is in force.
TEST(DeviceSound, ListsTheDevicesOfTheOutputAskedFor) {
    Rig rig;
    // Only the secondary output's list is replaced; the primary's two names below are the null
    // device's own.
    rig.device.devices_by_output[OutputKind::secondary] = {"HDA Intel PCH", "HDMI 0", "Loopback"};
    EXPECT_TRUE(rig.device.listed.empty()) << "nothing is listed before it is asked for";
    EXPECT_EQ(rig.sound.devices(2), (std::vector<std::string>{"Built-in Audio", "USB Headset"}));
    EXPECT_EQ(rig.sound.devices(1), (std::vector<std::string>{"HDA Intel PCH", "HDMI 0", "Loopback"}));
    EXPECT_EQ(rig.sound.devices(1).size(), 3u);
    EXPECT_TRUE(rig.sound.devices(7).empty());
    // Four calls leave four entries, the secondary output twice, so no list is kept from one call
    // to the next. Code 7 is listed as any, just as it would be opened.
    EXPECT_EQ(rig.device.listed, (std::vector<OutputKind>{OutputKind::primary, OutputKind::secondary,
                                                          OutputKind::secondary, OutputKind::any}));
    EXPECT_EQ(rig.sound.choices().output, 2) << "listing chooses nothing";
}

TEST(DeviceSound, InitFailsForARateOfNothingAndWhenTheDeviceDoesNotOpen) {
    Rig rig;
    EXPECT_FALSE(rig.sound.init(0));
    EXPECT_FALSE(rig.sound.init(-44100));
    // The reason belongs to the latest failure: -44100 has replaced the 0 refused before it.
    EXPECT_EQ(rig.sound.failure(), "cannot play at a rate of -44100 Hz");
    EXPECT_TRUE(rig.device.streams.empty()) << "no device is asked for a rate of nothing";
    // An opening rate of 0 makes the null device refuse to open.
    rig.device.opens_at_rate = 0;
    EXPECT_FALSE(rig.sound.init(44100));
    // The null device notes the stream asked for even when it refuses it, so one entry here means
    // that it was asked exactly once.
    EXPECT_EQ(rig.device.streams.size(), 1u);
    EXPECT_EQ(rig.sound.failure(), "no device here") << "the device's own reason, for the box";
    // A song loaded anyway plays nowhere, quietly.
    auto song = rig.sound.load_song("ibo.mod");
    ASSERT_NE(song, nullptr);
    song->play();
    EXPECT_TRUE(rig.device.paused);
}

TEST(DeviceSound, ASongPlaysOnlyFromPlayAndStopsWhenFreed) {
    Rig rig;
    ASSERT_TRUE(rig.sound.init(44100));
    auto song = rig.sound.load_song("ibo.mod");
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(rig.device.paused) << "nothing is pulled before play";
    song->play();
    EXPECT_FALSE(rig.device.paused);
    // 0.5 is the null decoder's level, unchanged at full volume.
    EXPECT_EQ(level_of(rig.device.pull(64)), 0.5f);
    song.reset();
    EXPECT_TRUE(rig.device.paused);
    // Freeing the song paused the device. It is set running again by hand so that the pull gets
    // through: the block must come back full of zeros, not empty, with nothing of the freed song
    // read.
    rig.device.paused = false;
    EXPECT_EQ(level_of(rig.device.pull(64)), 0.0f) << "a freed song is not heard";
}

TEST(DeviceSound, TheDeviceHearsTheClampedMasterVolumeAsAGain) {
    Rig rig;
    ASSERT_TRUE(rig.sound.init(44100));
    auto song = rig.sound.load_song("ibo.mod");
    ASSERT_NE(song, nullptr);
    song->play();
    EXPECT_EQ(song->master_volume(), 256);
    // The module's level is 0.5; 7084 is what the fade asks for after a key at tick 1000.
    const struct {
        int asked;
        int kept;
        float heard;
    } cases[] = {{128, 128, 0.25f}, {0, 0, 0.0f}, {7084, 256, 0.5f}, {-140, 0, 0.0f}, {64, 64, 0.125f}};
    for (const auto& c : cases) {
        song->set_master_volume(c.asked);
        EXPECT_EQ(song->master_volume(), c.kept) << c.asked;
        EXPECT_EQ(level_of(rig.device.pull(32)), c.heard) << c.asked;
    }
}

// The listener's level comes after the master volume and the fade, and
// muted is zeros, never -0 from a negative sample.
TEST(DeviceSound, TheListenersLevelScalesWhatTheDeviceHearsAndMutedIsZeros) {
    Rig rig;
    // A negative sample times a gain of zero gives -0, which a positive one would never show.
    rig.decoder.sample_level = -0.5f;
    ASSERT_TRUE(rig.sound.init(44100));
    auto song = rig.sound.load_song("ibo.mod");
    song->play();
    song->set_master_volume(128);
    // Volume 128 halves -0.5 to -0.25 before the listener's level applies, so 0.7 gives -0.175.
    // The row after the muted one shows that the sound comes back. 0.7 has no exact binary form,
    // hence the comparison with a tolerance.
    const std::pair<double, float> cases[] = {{1.0, -0.25f}, {0.7, -0.175f}, {0.0, 0.0f}, {0.5, -0.125f}};
    for (const auto& [level, heard] : cases) {
        song->set_level(level);
        const std::vector<float> block = rig.device.pull(32);
        EXPECT_FLOAT_EQ(level_of(block), heard) << level;
        if (level == 0.0) {
            EXPECT_TRUE(std::none_of(block.begin(), block.end(), [](float x) { return std::signbit(x); }));
        }
    }
}

// A new speed reaches the module at the next pull, before a move asked with
// it, whose time since is counted at that speed.
TEST(DeviceSound, ASpeedIsSetAtTheNextPullBeforeTheMove) {
    Rig rig;
    ASSERT_TRUE(rig.sound.init(44100));
    auto song = rig.sound.load_song("ibo.mod");
    song->play();
    song->set_speed(2.0);
    song->set_position(30.0);
    // set_speed only leaves a request; the module is not touched until the device pulls.
    EXPECT_TRUE(rig.decoder.tempos.empty());
    rig.device.pull(16);
    EXPECT_EQ(rig.decoder.tempos, std::vector<double>{2.0});
    // If no tempo was logged, find returns the end, which is not before anything, and the order
    // check below fails.
    const auto tempo = std::find(rig.log.begin(), rig.log.end(), "module.tempo 2.000000");
    const auto seek = std::find_if(rig.log.begin(), rig.log.end(), [](const std::string& e) { return e.starts_with("module.seek"); });
    EXPECT_LT(tempo, seek);
    rig.device.pull(16);
    EXPECT_EQ(rig.decoder.tempos.size(), 1u) << "set once";
}

TEST(DeviceSound, RendersAtTheRateTheDeviceOpenedAtAndIsSilentOnceTheModuleEnds) {
    Rig rig;
    // The device opens at another rate than the one asked for, so the two can be told apart in
    // what the decoder is given.
    rig.device.opens_at_rate = 48000;
    rig.decoder.frames_long = 10;
    ASSERT_TRUE(rig.sound.init(44100));
    auto song = rig.sound.load_song("ibo.mod");
    song->play();
    const std::vector<float> block = rig.device.pull(16);
    EXPECT_EQ(rig.decoder.rendered_rate, 48000);
    ASSERT_EQ(block.size(), 32u);
    // A frame is two samples, so 16 frames make a block of 32. The module's 10 frames fill the
    // first 20, and the last 12 must be written as zeros.
    EXPECT_EQ(level_of(std::vector<float>(block.begin(), block.begin() + 20)), 0.5f);
    EXPECT_EQ(level_of(std::vector<float>(block.begin() + 20, block.end())), 0.0f);
}

TEST(DeviceSound, AMoveIsMadeAtTheNextPullAtTheDevicesRateTheLastOneAskedWinning) {
    Rig rig;
    rig.device.opens_at_rate = 48000;
    ASSERT_TRUE(rig.sound.init(44100));
    auto song = rig.sound.load_song("ibo.mod");
    song->play();
    song->set_position(3.0);
    // This replaces the move to 3.0, which is never made: the decoder sees one seek, not two.
    song->set_position(12.5);
    EXPECT_TRUE(rig.decoder.seeks.empty()) << "not before the device pulls";
    rig.device.pull(16);
    ASSERT_EQ(rig.decoder.seeks.size(), 1u);
    // Where the music has got to by the pull: the moment asked and the little since.
    EXPECT_GE(rig.decoder.seeks[0].first, 12.5);
    // The clock runs on between the request and the pull, so the exact place can't be known; a
    // second is room enough for a slow machine.
    EXPECT_LT(rig.decoder.seeks[0].first, 13.5);
    EXPECT_EQ(rig.decoder.seeks[0].second, 48000);
    rig.device.pull(16);
    EXPECT_EQ(rig.decoder.seeks.size(), 1u) << "a move is made once";
}

TEST(DeviceSound, APausedSongIsNotPulledAndAPauseOfAnotherSongLeavesTheDevice) {
    Rig rig;
    ASSERT_TRUE(rig.sound.init(44100));
    // This song is loaded but never played, so it must have no hold on the device.
    auto idle = rig.sound.load_song("other.mod");
    auto song = rig.sound.load_song("ibo.mod");
    song->play();
    song->set_paused(true);
    EXPECT_TRUE(rig.device.paused);
    // An empty block means that the paused device asked for nothing; a block of zeros would mean
    // that it had been given silence.
    EXPECT_TRUE(rig.device.pull(16).empty());
    idle->set_paused(false);
    EXPECT_TRUE(rig.device.paused) << "only the playing song pauses and resumes the device";
    song->set_paused(false);
    EXPECT_EQ(level_of(rig.device.pull(16)), 0.5f);
}

// The module is loaded with the settings in force when asked, not at first.
TEST(DeviceSound, SongsTakeTheMixerAndMuLawInForceWhenLoaded) {
    Rig rig;
    ASSERT_TRUE(rig.sound.init(44100));
    // Mixer code 2 loads the module without interpolation and code 5 with the 8-tap sinc.
    rig.sound.choose({2, 0, 2, true});
    auto companded = rig.sound.load_song("a.mod");
    rig.sound.choose({2, 0, 5, false});
    auto plain = rig.sound.load_song("b.mod");
    EXPECT_EQ(rig.decoder.paths, (std::vector<std::string>{"a.mod", "b.mod"}));
    EXPECT_EQ(rig.decoder.interpolations, (std::vector<Interpolation>{Interpolation::none, Interpolation::sinc_8_tap}));
    // Mu-law has been switched off since this song was loaded, yet it still plays companded: the
    // setting stays with the song.
    companded->play();
    // 0.5 is 16384 in 16 bits, which 8-bit mu-law keeps as 0x8F, that is 16764.
    EXPECT_EQ(level_of(rig.device.pull(8)), 16764.0f / 32768.0f);
    // Playing the second song takes the device over from the first, with no pause or free between
    // them.
    plain->play();
    EXPECT_EQ(level_of(rig.device.pull(8)), 0.5f);
}

TEST(DeviceSound, AModuleTheDecoderRefusesIsNoSong) {
    Rig rig;
    rig.decoder.refuses = true;
    EXPECT_EQ(rig.sound.load_song("ibo.mod"), nullptr);
    EXPECT_EQ(rig.sound.failure(), "refused") << "the decoder's own reason, for the box";
}

// --no-sound: the dialog still lists the real devices and the module is still
// checked, but no device opens and nothing is pulled.
TEST(SilentAudioDevice, ListsTheRealDevicesOpensNothingAndStillChecksTheModule) {
    CallLog log;
    NullAudioDevice real{log};
    // The real device would refuse to open, so the init that succeeds below can't have gone
    // through it.
    real.opens_at_rate = 0;
    SilentAudioDevice silent(real);
    NullDecoder decoder{log};
    DeviceSound sound(silent, decoder);
    EXPECT_EQ(sound.devices(1), std::vector<std::string>{"default"});
    EXPECT_EQ(real.listed, std::vector<OutputKind>{OutputKind::secondary});
    EXPECT_TRUE(sound.init(44100));
    // A rate of nothing is refused in silence too, so a bad rate fails the same way with and
    // without sound.
    EXPECT_FALSE(sound.init(0));
    EXPECT_TRUE(real.streams.empty());
    auto song = sound.load_song("ibo.mod");
    ASSERT_NE(song, nullptr);
    song->play();
    song->set_master_volume(100);
    EXPECT_EQ(song->master_volume(), 100);
    // The decoder is the one used with sound, so its refusal still reaches the caller as a null
    // song.
    decoder.refuses = true;
    EXPECT_EQ(sound.load_song("ibo.mod"), nullptr) << "a module the real sound refuses fails as with sound";
}

}  // namespace
}  // namespace tavir
