// The whole program driven through fakes: start-up order, the frame loop's
// exits, the music fade, and every failure path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device_sound.hpp"
#include "run_show.hpp"
#include "support/fake_platform.hpp"
#include "support/null_platform.hpp"
#include "window_display.hpp"

namespace tavir {
namespace {

using testing::CallLog;
using testing::FakeCounter;
using testing::FakeDisplay;
using testing::FakeMessageBox;
using testing::FakeSetupDialog;
using testing::FakeSound;

// A multiple of 1024 past 2^32, so the clock starts on a whole count.
constexpr uint64_t counter_base = uint64_t{1} << 33;

struct Rig {
    CallLog log;
    FakeDisplay display{log};
    FakeSound sound{log};
    FakeCounter counter{log};
    FakeMessageBox box{log};
    FakeSetupDialog dialog{log};
    Platform platform{display, sound, counter, box, dialog};

    Rig() { counter.value = counter_base; }

    void set_tick(uint64_t t) { counter.value = counter_base + t * 8192; }

    // Each pass of the frame loop reads the clock at the next of these ticks,
    // set at the first key test after the pass before; after the last, the
    // clock goes on from there as the loop waits.
    void script_passes(std::vector<uint64_t> ticks) {
        display.on_key = [this, ticks, set_for = -1]() mutable {
            if (display.updates == set_for || static_cast<size_t>(display.updates) >= ticks.size()) return;
            set_for = display.updates;
            set_tick(ticks[static_cast<size_t>(set_for)]);
        };
    }

    // After each volume setting, the fade's next clock read gives the next tick.
    void script_fade(std::vector<uint64_t> ticks) {
        sound.song.on_set_volume = [this, ticks, step = size_t{0}]() mutable {
            if (step < ticks.size()) set_tick(ticks[step++]);
        };
    }

    int run() { return run_show(platform); }

    size_t count(const std::string& entry) const { return static_cast<size_t>(std::count(log.begin(), log.end(), entry)); }

    // The log from the first entry equal to from, to the end.
    CallLog after(const std::string& from) const {
        const auto it = std::find(log.begin(), log.end(), from);
        return it == log.end() ? CallLog{} : CallLog(it + 1, log.end());
    }

    // The log after the last entry equal to from.
    CallLog after_last(const std::string& from) const {
        const auto it = std::find(log.rbegin(), log.rend(), from);
        return it == log.rend() ? CallLog{} : CallLog(it.base(), log.end());
    }
};

const std::string open_call = "display.open TAVIR - a quorlen and friends presentation 320x200";

TEST(ShowStartUp, KeyBeforeTheFirstPassDrawsNothingAndFadesOnce) {
    Rig rig;
    rig.display.key_after_updates = 0;
    EXPECT_EQ(rig.run(), 0);
    // At tick 0 the fade's ramp stands 25100 ticks before its start: 256 + 255 * 25100 / 900.
    const CallLog expected{
        "dialog.run",
        "display.create_console",
        "display.create_format",
        open_call,
        "display.width",
        "display.height",
        "display.create_surface 320x200",
        "sound.set_update_rate 40",
        "sound.set_mix_ahead 100",
        "sound.init 44100",
        "sound.load_song ibo.mod",
        "song.play",
        "display.key",
        "display.destroy_surface",
        "display.destroy_format",
        "display.destroy_console",
        "song.master_volume",
        "song.set_master_volume 7367",
        "song.free",
    };
    EXPECT_EQ(rig.log, expected);
    EXPECT_EQ(rig.display.updates, 0);
}

TEST(ShowStartUp, ASurfaceOfAnotherSizeThanTheFramesIsADisplayError) {
    Rig rig;
    rig.display.console_width = 640;
    rig.display.console_height = 400;
    rig.display.key_after_updates = 0;
    EXPECT_EQ(rig.run(), 0);
    // The surface takes the size the console reports, which the frames do not fill.
    EXPECT_EQ(rig.after("display.create_surface 640x400"),
              (CallLog{"display.destroy_surface", "display.destroy_format", "display.destroy_console",
                       "display.report The display is 640x400, not the 320x200 the show draws"}));
}

struct DialogCase {
    const char* name;
    int result;
    std::optional<uint8_t> window_mode;
    std::optional<int32_t> sample_rate;
    bool starts;
    bool windowed;
    int init_rate;
};

class ShowDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ShowDialog, ResultAndChoicesDecideHowTheShowStarts) {
    const DialogCase& c = GetParam();
    Rig rig;
    rig.dialog.result = c.result;
    rig.dialog.window_mode = c.window_mode;
    rig.dialog.sample_rate = c.sample_rate;
    rig.display.key_after_updates = 0;

    const int exit_code = rig.run();

    EXPECT_EQ(rig.dialog.sample_rate_seen, 44100);
    EXPECT_EQ(rig.dialog.window_mode_seen, 0);
    if (!c.starts) {
        EXPECT_EQ(exit_code, 1);
        EXPECT_EQ(rig.log, CallLog{"dialog.run"});
        return;
    }
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(rig.count("display.set_option windowed output"), c.windowed ? 1u : 0u);
    if (c.windowed) {
        // The option is set between creating the format and opening.
        EXPECT_EQ(rig.after("display.create_format").front(), "display.set_option windowed output");
    }
    EXPECT_EQ(rig.count("sound.init " + std::to_string(c.init_rate)), 1u);
    EXPECT_EQ(rig.count(open_call), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ShowDialog,
    ::testing::Values(DialogCase{"ok_windowed", 1, 1, 44100, true, true, 44100},
                      DialogCase{"ok_full_screen", 1, 0, 44100, true, false, 44100},
                      DialogCase{"ok_any_nonzero_mode_is_windowed", 1, 2, 44100, true, true, 44100},
                      DialogCase{"ok_rate_as_left_by_the_dialog", 1, 1, 22050, true, true, 22050},
                      DialogCase{"cannot_be_shown_means_full_screen_44100", -1, std::nullopt, std::nullopt, true,
                                 false, 44100},
                      DialogCase{"cancelled", 0, std::nullopt, std::nullopt, false, false, 0},
                      DialogCase{"only_the_low_byte_counts_256_is_cancel", 256, 1, 44100, false, false, 0},
                      DialogCase{"only_the_low_byte_counts_257_is_ok", 257, 1, 44100, true, true, 44100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowLoop, KeyAtTick1000EndsTheLoopAndTheFadeRunsOncePastItsWindow) {
    Rig rig;
    rig.script_passes({0, 1000});
    rig.display.key_after_updates = 2;
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.display.updates, 2);
    // 256 + (1 - 256) / 900 * (1000 - 25100) = 7084.33: the sound layer clamps it.
    EXPECT_EQ(rig.sound.song.volumes_set, std::vector<int>{7084});
    EXPECT_EQ(rig.log.back(), "song.free");
    // A key test before each pass, and the one that ends the loop.
    EXPECT_EQ(rig.count("display.key"), 3u);
}

struct PacingCase {
    const char* name;
    uint64_t start_offset;     // counts past a whole 1024 when the clock starts
    uint64_t counts_per_pass;  // how far the clock moves while a pass draws
    std::vector<uint64_t> waits;  // the waits before the second and the third pass
};

class ShowPacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(ShowPacing, ATickAlreadyShownIsWaitedOutInOneWaitNotDrawnAgain) {
    const PacingCase& c = GetParam();
    Rig rig;
    rig.counter.value += c.start_offset;
    rig.display.on_copy = [&rig, &c] { rig.counter.value += c.counts_per_pass; };
    rig.display.key_after_updates = 3;
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.display.updates, 3);

    const CallLog pass{"display.copy_to_console", "display.update"};
    CallLog expected{"display.key"};
    for (size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            expected.push_back("display.key");
            expected.push_back("counter.wait " + std::to_string(c.waits[i - 1]));
            expected.push_back("display.key");
        }
        expected.insert(expected.end(), pass.begin(), pass.end());
    }
    expected.push_back("display.key");
    const CallLog loop = rig.after("song.play");
    ASSERT_GE(loop.size(), expected.size());
    EXPECT_EQ(CallLog(loop.begin(), loop.begin() + static_cast<long>(expected.size())), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, ShowPacing,
    ::testing::Values(
        // Ticks start every 8192 counts from the clock's start: a 3000-count pass leaves 5192.
        PacingCase{"the_rest_of_the_tick", 0, 3000, {5192, 5192}},
        // The start is cut to 1024 counts, so the first tick is 500 counts short.
        PacingCase{"start_cut_to_1024_counts", 500, 3000, {4692, 5192}},
        PacingCase{"one_count_left", 0, 8191, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowLoop, EachPassDrawsCopiesAndUpdatesInThatOrder) {
    Rig rig;
    rig.script_passes({0});
    rig.display.key_after_updates = 1;
    EXPECT_EQ(rig.run(), 0);
    const CallLog loop = rig.after("song.play");
    ASSERT_GE(loop.size(), 4u);
    EXPECT_EQ(CallLog(loop.begin(), loop.begin() + 4),
              (CallLog{"display.key", "display.copy_to_console", "display.update", "display.key"}));
}

struct FadeCase {
    int start_volume;
    std::vector<int> volumes;  // set at ticks 25100, 25550, 25999, 26000
};

class ShowFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(ShowFade, NormalEndPresentsTick25100ThenFadesToOneByTick26000) {
    const FadeCase& c = GetParam();
    Rig rig;
    rig.sound.song.start_volume = c.start_volume;
    rig.script_passes({0, 12000, 25099, 25100});
    rig.script_fade({25550, 25999, 26000});
    EXPECT_EQ(rig.run(), 0);

    EXPECT_EQ(rig.display.updates, 4);
    // Every layer is empty at tick 25100, and the console takes the whole frame.
    ASSERT_EQ(rig.display.presented.size(), 64000u);
    EXPECT_TRUE(std::all_of(rig.display.presented.begin(), rig.display.presented.end(),
                            [](uint32_t p) { return p == 0; }));
    EXPECT_EQ(rig.sound.song.volumes_set, c.volumes);
    // The display is gone before the music fades.
    const CallLog tail = rig.after_last("display.update");
    ASSERT_GE(tail.size(), 4u);
    EXPECT_EQ(CallLog(tail.begin(), tail.begin() + 4),
              (CallLog{"display.destroy_surface", "display.destroy_format", "display.destroy_console",
                       "song.master_volume"}));
    EXPECT_EQ(rig.log.back(), "song.free");
    EXPECT_EQ(rig.count("display.report"), 0u);
}

INSTANTIATE_TEST_SUITE_P(StartVolumes, ShowFade,
                         ::testing::Values(FadeCase{256, {256, 128, 1, 1}}, FadeCase{100, {100, 50, 1, 1}},
                                           FadeCase{1, {1, 1, 1, 1}}));

TEST(ShowFade, PassPastTheEndIsPresentedAndTheFadeStartsWhereTheClockIs) {
    Rig rig;
    rig.script_passes({0, 25107});
    rig.script_fade({25800, 26003});
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.display.updates, 2);
    // 256 - 255 * 7 / 900 = 254.0, 256 - 255 * 700 / 900 = 57.7; at 26003 the loop stops.
    EXPECT_EQ(rig.sound.song.volumes_set, (std::vector<int>{254, 57, 0}));
}

TEST(ShowFade, LastPassBeyondTheFadeWindowSetsOneValueBelowOne) {
    Rig rig;
    rig.script_passes({26500});
    EXPECT_EQ(rig.run(), 0);
    // 256 - 255 * 1400 / 900 = -140.67, passed on as trunc gives it.
    EXPECT_EQ(rig.sound.song.volumes_set, std::vector<int>{-140});
}

struct SoundFailureCase {
    const char* name;
    bool init_succeeds;
    bool load_succeeds;
    const char* first_line;
};

class ShowSoundFailure : public ::testing::TestWithParam<SoundFailureCase> {};

TEST_P(ShowSoundFailure, ShowsTheBoxOverTheOpenDisplayThenReleasesItAndExits1) {
    const SoundFailureCase& c = GetParam();
    Rig rig;
    rig.sound.init_succeeds = c.init_succeeds;
    rig.sound.load_succeeds = c.load_succeeds;
    EXPECT_EQ(rig.run(), 1);

    ASSERT_EQ(rig.box.shown.size(), 1u);
    const std::string& text = rig.box.shown[0].text;
    EXPECT_EQ(text.substr(0, text.find('\n')), c.first_line) << "the box's first line is the one it always was";
    EXPECT_EQ(rig.box.shown[0].caption, "Error");
    EXPECT_EQ(rig.box.shown[0].flags, 0x1010u);
    EXPECT_EQ(rig.after("box Error 0x1010: " + text),
              (CallLog{"display.destroy_surface", "display.destroy_format", "display.destroy_console"}));
    EXPECT_EQ(rig.count("sound.load_song ibo.mod"), c.init_succeeds ? 1u : 0u);
    EXPECT_FALSE(rig.sound.song.played);
    EXPECT_TRUE(rig.sound.song.volumes_set.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ShowSoundFailure,
    ::testing::Values(SoundFailureCase{"init", false, true, "FSOUND_Init - Can't initialize player"},
                      SoundFailureCase{"load", true, false, "FMUSIC_LoadSong - Can't load the module ibo.mod"}),
    [](const auto& info) { return std::string(info.param.name); });

// Under its first line the box says what failed, in the system's words, and
// what to do, so a show started from a menu, where no stderr is seen, says it.
TEST(ShowSoundFailure, TheInitBoxGivesTheSystemsReasonAndTheWayOut) {
    Rig rig;
    rig.sound.init_succeeds = false;
    rig.sound.init_failure = "no sound device could be opened (PulseAudio: Connection refused)";
    EXPECT_EQ(rig.run(), 1);
    ASSERT_EQ(rig.box.shown.size(), 1u);
    EXPECT_EQ(rig.box.shown[0].text,
              "FSOUND_Init - Can't initialize player\n"
              "\n"
              "No sound output could be opened: no sound device could be opened (PulseAudio: Connection refused).\n"
              "Start it with --no-sound, or choose another output in the dialog.");
}

// The box names the module as the user knows it: the default under its usual
// name, wherever it was looked for; a file given with --module as given. Under
// that it names the file read, the decoder's reason and every place searched.
TEST(ShowModule, IsLoadedFromItsPlaceAndAFailureNamesItAsTheUserKnowsIt) {
    struct Case {
        const char* path;
        const char* name;
        std::vector<std::string> places;
        const char* reason;
        const char* text;
    };
    for (const Case& c : {
             Case{"ibo.mod",
                  "ibo.mod",
                  {"ibo.mod (the working directory)", "/usr/games/ibo.mod", "/usr/share/games/tavir/ibo.mod"},
                  "missing",
                  "FMUSIC_LoadSong - Can't load the module ibo.mod\n\n"
                  "ibo.mod: missing.\n"
                  "Places searched: ibo.mod (the working directory), /usr/games/ibo.mod, "
                  "/usr/share/games/tavir/ibo.mod.\n"
                  "Put a tracker module named ibo.mod in one of them, or name one with --module PATH."},
             Case{"/usr/share/games/tavir/ibo.mod",
                  "ibo.mod",
                  {"ibo.mod beside the page"},
                  "not a module libopenmpt can play",
                  "FMUSIC_LoadSong - Can't load the module ibo.mod\n\n"
                  "/usr/share/games/tavir/ibo.mod: not a module libopenmpt can play.\n"
                  "Places searched: ibo.mod beside the page.\n"
                  "Put a tracker module named ibo.mod in one of them, or name one with --module PATH."},
             Case{"/tmp/nope.mod",
                  "/tmp/nope.mod",
                  {},
                  "missing",
                  "FMUSIC_LoadSong - Can't load the module /tmp/nope.mod\n\n"
                  "/tmp/nope.mod: missing.\n"
                  "Give --module a tracker module the show can play."},
             Case{"music/other ibo.mod",
                  "music/other ibo.mod",
                  {},
                  "is a directory",
                  "FMUSIC_LoadSong - Can't load the module music/other ibo.mod\n\n"
                  "music/other ibo.mod: is a directory.\n"
                  "Give --module a tracker module the show can play."},
         }) {
        SCOPED_TRACE(c.path);
        Rig rig;
        rig.platform.module_path = c.path;
        rig.platform.module_name = c.name;
        rig.platform.module_places = c.places;
        rig.sound.load_succeeds = false;
        rig.sound.load_failure = c.reason;
        EXPECT_EQ(rig.run(), 1);
        EXPECT_EQ(rig.count(std::string("sound.load_song ") + c.path), 1u);
        ASSERT_EQ(rig.box.shown.size(), 1u);
        EXPECT_EQ(rig.box.shown[0].text, c.text);
    }
}

struct DisplayErrorCase {
    const char* stage;
    CallLog destroyed;  // in the order they must go
    bool song_loaded;
};

class ShowDisplayError : public ::testing::TestWithParam<DisplayErrorCase> {};

TEST_P(ShowDisplayError, DestroysWhatExistsReportsFadesAndExits0) {
    const DisplayErrorCase& c = GetParam();
    Rig rig;
    rig.dialog.window_mode = 1;
    rig.display.fail_at = c.stage;
    rig.display.key_after_updates = 2;
    rig.script_passes({0});
    EXPECT_EQ(rig.run(), 0);

    const std::string failed_call = [&] {
        const std::string prefix = std::string("display.") + c.stage;
        for (const std::string& entry : rig.log) {
            if (entry.rfind(prefix, 0) == 0) return entry;
        }
        return std::string();
    }();
    ASSERT_FALSE(failed_call.empty());
    CallLog expected = c.destroyed;
    expected.push_back(std::string("display.report ") + c.stage + " failed");
    if (c.song_loaded) {
        expected.push_back("song.master_volume");
        expected.push_back("song.set_master_volume 7367");
        expected.push_back("song.free");
    }
    EXPECT_EQ(rig.after(failed_call), expected);
    EXPECT_TRUE(rig.box.shown.empty());
}

const CallLog no_objects{};
const CallLog console_only{"display.destroy_console"};
const CallLog format_and_console{"display.destroy_format", "display.destroy_console"};
const CallLog all_three{"display.destroy_surface", "display.destroy_format", "display.destroy_console"};

INSTANTIATE_TEST_SUITE_P(
    Stages, ShowDisplayError,
    ::testing::Values(DisplayErrorCase{"create_console", no_objects, false},
                      DisplayErrorCase{"create_format", console_only, false},
                      DisplayErrorCase{"set_option", format_and_console, false},
                      DisplayErrorCase{"open", format_and_console, false},
                      DisplayErrorCase{"width", format_and_console, false},
                      DisplayErrorCase{"height", format_and_console, false},
                      DisplayErrorCase{"create_surface", format_and_console, false},
                      DisplayErrorCase{"key", all_three, true},
                      DisplayErrorCase{"copy_to_console", all_three, true},
                      DisplayErrorCase{"update", all_three, true},
                      // A surface that fails to go away still lets the format and console go.
                      DisplayErrorCase{"destroy_surface", format_and_console, true}),
    [](const auto& info) { return std::string(info.param.stage); });

TEST(ShowDisplayError, ErrorOnALaterPassFadesFromThatPassTick) {
    Rig rig;
    int copies = 0;
    rig.set_tick(0);
    rig.display.on_copy = [&rig, &copies] {
        if (++copies == 1) {
            rig.set_tick(1000);
        } else {
            rig.display.fail_at = "update";
        }
    };
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.display.updates, 1);
    EXPECT_EQ(rig.sound.song.volumes_set, std::vector<int>{7084});
    EXPECT_EQ(rig.count("display.report update failed"), 1u);
}

// The whole show over the null platform: the one console and the one module
// player between run_show and a window and a sound card that do nothing.
struct NullRig {
    CallLog log;
    testing::NullWindow window;
    testing::NullAudioDevice device;
    testing::NullDecoder decoder;
    FakeMessageBox box{log};
    WindowDisplay display{window, box};
    DeviceSound sound{device, decoder};
    FakeCounter counter{log};
    FakeSetupDialog dialog{log};
    Platform platform{display, sound, counter, box, dialog};

    NullRig() { counter.value = counter_base; }
    void set_tick(uint64_t t) { counter.value = counter_base + t * 8192; }
};

TEST(ShowOverTheNullPlatform, PlaysToTheEndPresentingBlackAtTick25100ThenFadesAndStops) {
    NullRig rig;
    rig.dialog.window_mode = 1;
    rig.window.on_present = [&rig] { rig.set_tick(25100); };
    EXPECT_EQ(run_show(rig.platform), 0);
    ASSERT_EQ(rig.window.opened.size(), 1u);
    EXPECT_EQ(rig.window.opened[0].title, "TAVIR - a quorlen and friends presentation");
    EXPECT_EQ(rig.window.opened[0].mode, WindowMode::windowed);
    EXPECT_EQ(rig.window.presents, 2);
    ASSERT_EQ(rig.window.presented.size(), 64000u);
    EXPECT_TRUE(std::all_of(rig.window.presented.begin(), rig.window.presented.end(), [](uint32_t p) { return p == 0; }));
    EXPECT_EQ(rig.window.closes, 1);
    ASSERT_EQ(rig.device.streams.size(), 1u);
    EXPECT_EQ(rig.device.streams[0].rate, 44100);
    EXPECT_EQ(rig.decoder.paths, std::vector<std::string>{"ibo.mod"});
    // The fade waited a millisecond a pass until tick 26000, then the song stopped.
    EXPECT_GE(rig.counter.value, counter_base + 26000u * 8192u);
    EXPECT_TRUE(rig.device.paused);
    EXPECT_TRUE(rig.box.shown.empty());
}

TEST(ShowOverTheNullPlatform, AKeyInTheWindowEndsTheShowAfterItsPass) {
    NullRig rig;
    rig.window.on_present = [&rig] { rig.window.events.push_back(testing::key_event(Key::escape)); };
    EXPECT_EQ(run_show(rig.platform), 0);
    EXPECT_EQ(rig.window.presents, 1);
    EXPECT_EQ(rig.window.opened[0].mode, WindowMode::full_screen);
    EXPECT_TRUE(rig.display.key_seen());
    EXPECT_EQ(rig.window.closes, 1);
}

TEST(ShowOverTheNullPlatform, NoSoundDeviceShowsTheBoxOverTheOpenWindowAndExits1) {
    NullRig rig;
    rig.device.opens_at_rate = 0;
    EXPECT_EQ(run_show(rig.platform), 1);
    EXPECT_EQ(rig.log, (CallLog{"dialog.run", "box Error 0x1010: FSOUND_Init - Can't initialize player\n\n"
                                              "No sound output could be opened: no device here.\n"
                                              "Start it with --no-sound, or choose another output in the dialog."}));
    EXPECT_EQ(rig.window.presents, 0);
    EXPECT_EQ(rig.window.closes, 1);
    EXPECT_TRUE(rig.decoder.paths.empty());
}

TEST(ShowOverTheNullPlatform, AWindowThatFailsIsReportedInTheDisplaysBoxAndTheMusicStillFades) {
    NullRig rig;
    rig.window.fail_at = "present";
    EXPECT_EQ(run_show(rig.platform), 0);
    EXPECT_EQ(rig.log, (CallLog{"dialog.run", "box TAVIR - display error 0x1010: present failed"}));
    EXPECT_EQ(rig.window.closes, 1);
    EXPECT_TRUE(rig.device.paused) << "the song was played, faded once and stopped";
}

}  // namespace
}  // namespace tavir
