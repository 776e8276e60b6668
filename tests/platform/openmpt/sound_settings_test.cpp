// The settings every platform's sound keeps: as given, read back unchanged,
// the lengths only when positive, the devices listed once per output, and the
// mixer and mu-law in force handed to the module a song is loaded from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "show/timing.hpp"
#include "sound_settings.hpp"
#include "support/test_module.hpp"

namespace tavir {
namespace {

// A sound without a device: what the settings hand a platform is read back here.
class BareSound final : public SoundSettings {
public:
    explicit BareSound(const SoundDefaults& defaults) : SoundSettings(defaults) {}

    bool init(int, int) override { return false; }
    std::unique_ptr<Song> load_song(const std::string&) override { return nullptr; }

    using SoundSettings::load_module;
    using SoundSettings::mix_ahead_ms;
    using SoundSettings::update_rate_ms;

    int listings = 0;

private:
    // Names that tell the output they were listed for.
    std::vector<std::string> list_devices() override {
        ++listings;
        const std::string output_code = std::to_string(output());
        return {"first on " + output_code, "second on " + output_code};
    }
};

TEST(SoundSettings, StartAtThePlatformsDefaults) {
    BareSound sound({.output = output_alsa, .update_rate_ms = 25, .mix_ahead_ms = 70});
    EXPECT_EQ(sound.output(), output_alsa);
    EXPECT_EQ(sound.driver(), 0);
    EXPECT_EQ(sound.mixer(), 0);
    EXPECT_FALSE(sound.using_mulaw());
    EXPECT_EQ(sound.update_rate_ms(), 25);
    EXPECT_EQ(sound.mix_ahead_ms(), 70);
}

TEST(SoundSettings, KeepWhateverCodeTheyAreGiven) {
    for (int code : {0, 1, 2, 7, -1, 1000}) {
        BareSound sound({});
        sound.set_output(code);
        sound.set_driver(code);
        sound.set_mixer(code);
        EXPECT_EQ(sound.output(), code);
        EXPECT_EQ(sound.driver(), code);
        EXPECT_EQ(sound.mixer(), code);
    }
    BareSound sound({});
    sound.use_mulaw(true);
    EXPECT_TRUE(sound.using_mulaw());
    sound.use_mulaw(false);
    EXPECT_FALSE(sound.using_mulaw());
}

TEST(SoundSettings, KeepOnlyPositiveLengths) {
    struct Case {
        int asked;
        int kept;
    };
    for (const Case c : {Case{10, 10}, Case{1, 1}, Case{0, 40}, Case{-5, 40}}) {
        BareSound sound({.output = output_sound_server, .update_rate_ms = 40, .mix_ahead_ms = 40});
        sound.set_update_rate(c.asked);
        sound.set_mix_ahead(c.asked);
        EXPECT_EQ(sound.update_rate_ms(), c.kept) << c.asked;
        EXPECT_EQ(sound.mix_ahead_ms(), c.kept) << c.asked;
    }
}

// Listed when first asked and again only once the output is set, even to the same code.
TEST(SoundSettings, ListTheDevicesOncePerOutput) {
    BareSound sound({.output = output_sound_server, .update_rate_ms = 40, .mix_ahead_ms = 100});
    EXPECT_EQ(sound.listings, 0);
    EXPECT_EQ(sound.driver_count(), 2);
    EXPECT_EQ(sound.driver_name(1), "second on 2");
    sound.set_driver(1);
    sound.set_mixer(3);
    EXPECT_EQ(sound.driver_name(0), "first on 2");
    EXPECT_EQ(sound.listings, 1);
    sound.set_output(output_alsa);
    EXPECT_EQ(sound.listings, 1);
    EXPECT_EQ(sound.driver_name(0), "first on 1");
    EXPECT_EQ(sound.listings, 2);
    sound.set_output(output_alsa);
    EXPECT_EQ(sound.driver_count(), 2);
    EXPECT_EQ(sound.listings, 3);
}

TEST(SoundSettings, DriverNamesAreEmptyOutsideTheList) {
    BareSound sound({});
    for (int index : {-1, 2, 100}) EXPECT_EQ(sound.driver_name(index), "") << index;
}

// The module is loaded with the settings in force when asked, not at first.
TEST(SoundSettings, ModulesTakeTheMixerAndMulawInForce) {
    namespace fs = std::filesystem;
    const std::string path = (fs::temp_directory_path() / "tavir_sound_settings_test.mod").string();
    ASSERT_TRUE(testing::write_bytes(path, testing::make_test_module()));
    constexpr size_t frames = 4096;
    const auto render = [&](std::unique_ptr<OpenmptModule> module) {
        std::vector<float> stereo(frames * 2, 0.0f);
        if (module != nullptr) module->render(stereo.data(), frames, 44100, master_volume_max);
        return stereo;
    };
    BareSound sound({});
    sound.set_mixer(2);
    sound.use_mulaw(true);
    const std::vector<float> through_settings = render(sound.load_module(path));
    const std::vector<float> direct = render(OpenmptModule::load(path, 2, true));
    const std::vector<float> plain = render(OpenmptModule::load(path, 0, false));
    fs::remove(path);
    EXPECT_EQ(through_settings, direct);
    EXPECT_NE(through_settings, plain);
    EXPECT_EQ(sound.load_module("/no/such/module.mod"), nullptr);
}

}  // namespace
}  // namespace tavir
