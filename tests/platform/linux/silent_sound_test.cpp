// The show in silence: nothing reaches a device, the rest is the real sound's.
#include <gtest/gtest.h>

#include <algorithm>

#include "silent_sound.hpp"
#include "support/fake_platform.hpp"

namespace tavir {
namespace {

using testing::CallLog;
using testing::FakeSound;

bool logged(const CallLog& log, const std::string& entry) { return std::find(log.begin(), log.end(), entry) != log.end(); }

TEST(SilentSound, OpensNoDeviceYetChecksTheModuleAndPlaysNothing) {
    CallLog log;
    FakeSound real(log);
    real.init_succeeds = false;  // a machine without sound
    SilentSound silent(real);

    EXPECT_TRUE(silent.init(44100, 64));
    EXPECT_FALSE(logged(log, "sound.init 44100 64"));

    std::unique_ptr<Song> song = silent.load_song("ibo.mod");
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(logged(log, "sound.load_song ibo.mod"));
    // The real song was only a check, freed at once; the silent one is never played anywhere.
    EXPECT_TRUE(real.song.freed);
    song->play();
    EXPECT_FALSE(real.song.played);
    // Its volume behaves as the real layer's: clamped to 0..256.
    song->set_master_volume(7084);
    EXPECT_EQ(song->master_volume(), 256);
    song->set_master_volume(-140);
    EXPECT_EQ(song->master_volume(), 0);
}

TEST(SilentSound, AModuleTheRealSoundRefusesFailsAsWithSound) {
    CallLog log;
    FakeSound real(log);
    real.load_succeeds = false;
    SilentSound silent(real);
    EXPECT_EQ(silent.load_song("ibo.mod"), nullptr);
}

TEST(SilentSound, TheDialogsSettingsReachTheRealSound) {
    CallLog log;
    FakeSound real(log);
    SilentSound silent(real);
    silent.set_output(output_alsa);
    silent.set_driver(0);
    silent.set_mixer(3);
    silent.use_mulaw(true);
    EXPECT_EQ(real.output_code, output_alsa);
    EXPECT_EQ(real.mixer_code, 3);
    EXPECT_TRUE(real.mulaw);
    EXPECT_EQ(silent.driver_count(), 1);
    EXPECT_EQ(silent.driver_name(0), "default");
}

}  // namespace
}  // namespace tavir
