// The whole program over the null platform: start-up order, the frame loop's
// exits, the music fade, and every failure path, as the ports see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/null/null_platform.hpp"
#include "loop/run_show.hpp"

namespace tavir {
namespace {

using null::CallLog;
using null::key_event;

constexpr auto ok = SetupAnswer::Outcome::ok;

struct Rig {
    null::NullPlatform null;
    ShowPlan plan;
    // Each pass of the frame loop reads the clock at the next of these ticks,
    // set at the first key test after the pass before; after the last, the
    // clock goes on from there as the loop waits.
    std::vector<uint64_t> pass_ticks;
    // Escape is pressed at the first key test once this many frames are presented; -1 never.
    int key_after_presents = -1;
    // Each wait once the window has closed (the fade's) moves the clock to the next of these.
    std::vector<uint64_t> fade_ticks;

    Rig() {
        null.window.on_poll = [this] {
            const int presents = null.window.presents;
            if (presents != ticks_set_for_ && static_cast<size_t>(presents) < pass_ticks.size()) {
                ticks_set_for_ = presents;
                null.set_tick(pass_ticks[static_cast<size_t>(presents)]);
            }
            if (key_after_presents >= 0 && presents >= key_after_presents && !key_given_) {
                key_given_ = true;
                null.window.events.push_back(key_event(Key::escape));
            }
        };
        null.counter.on_wait = [this] {
            if (!null.window.is_open && fade_step_ < fade_ticks.size()) null.set_tick(fade_ticks[fade_step_++]);
            null.listen();
        };
    }

    ShowEnd run() { return run_show(null.ports, plan); }
    const CallLog& log() const { return null.log; }

    size_t count(const std::string& entry) const { return static_cast<size_t>(std::count(log().begin(), log().end(), entry)); }

    // The log from the first entry equal to from, to the end.
    CallLog after(const std::string& from) const {
        const auto it = std::find(log().begin(), log().end(), from);
        return it == log().end() ? CallLog{} : CallLog(it + 1, log().end());
    }

    // The log after the last entry equal to from.
    CallLog after_last(const std::string& from) const {
        const auto it = std::find(log().rbegin(), log().rend(), from);
        return it == log().rend() ? CallLog{} : CallLog(it.base(), log().end());
    }

private:
    int ticks_set_for_ = -1;
    bool key_given_ = false;
    size_t fade_step_ = 0;
};

const std::string title = "TAVIR - a quorlen and friends presentation";
const std::string open_full_screen = "window.open " + title + " 320x200 full_screen";
const std::string open_windowed = "window.open " + title + " 320x200 windowed";
const std::string open_audio = "audio.open primary 0 44100 40 100";

// What the device plays of the module's 0.5 at a master volume.
float level_at(int volume) { return 0.5f * static_cast<float>(volume) / 256.0f; }

// The song stops (the device pauses) and the sound closes the device.
const CallLog song_freed{"audio.pause", "audio.close"};

TEST(ShowStartUp, KeyBeforeTheFirstPassDrawsNothingAndStopsTheMusicWithoutAFade) {
    Rig rig;
    rig.key_after_presents = 0;
    EXPECT_EQ(rig.run().exit_code, 0);
    const CallLog expected{
        "dialog.run", open_full_screen, open_audio, "decoder.load ibo.mod", "audio.resume",
        // The key test: the key, then nothing more waiting.
        "window.poll", "window.poll", "window.close", "audio.pause", "audio.close",
    };
    EXPECT_EQ(rig.log(), expected);
    EXPECT_EQ(rig.null.window.presents, 0);
}

TEST(ShowStartUp, TheDialogIsOfferedTheSoundsSettingsAndItsDevices) {
    Rig rig;
    rig.key_after_presents = 0;
    std::vector<std::string> listed;
    // The listing works while the dialog runs, on the device the show will open.
    rig.null.dialog.choose = [&rig, &listed](const SetupOffer& offer) {
        EXPECT_TRUE(rig.null.audio.listed.empty()) << "the dialog lists when it needs to";
        if (offer.devices) listed = offer.devices(output_secondary);
        return SetupAnswer{ok, offer.sound, std::nullopt, 44100};
    };
    rig.run();
    ASSERT_EQ(rig.null.dialog.offers.size(), 1u);
    const SetupOffer& offer = rig.null.dialog.offers[0];
    EXPECT_EQ(offer.sound, (SoundChoices{output_primary, 0, 0, false}));
    EXPECT_FALSE(offer.preset_mode);
    EXPECT_EQ(listed, std::vector<std::string>{"default"});
    EXPECT_EQ(rig.null.audio.listed, std::vector<OutputKind>{OutputKind::secondary});
}

struct DialogCase {
    const char* name;
    SetupAnswer answer;
    int exit_code;
    CallLog start;  // the log from the dialog to the module
};

class ShowDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ShowDialog, TheAnswerDecidesHowTheShowStarts) {
    const DialogCase& c = GetParam();
    Rig rig;
    rig.null.dialog.answer = c.answer;
    rig.key_after_presents = 0;
    EXPECT_EQ(rig.run().exit_code, c.exit_code);
    const CallLog start(rig.log().begin(), rig.log().begin() + static_cast<long>(std::min(rig.log().size(), c.start.size())));
    EXPECT_EQ(start, c.start);
    if (c.exit_code == 1) {
        EXPECT_EQ(rig.log(), c.start) << "nothing is opened after Cancel";
    }
}

const SoundChoices plain{output_primary, 0, 0, false};

INSTANTIATE_TEST_SUITE_P(
    Answers, ShowDialog,
    ::testing::Values(
        DialogCase{"ok_windowed", {ok, plain, WindowMode::windowed, 44100}, 0, {"dialog.run", open_windowed, open_audio}},
        DialogCase{"ok_full_screen", {ok, plain, WindowMode::full_screen, 44100}, 0,
                   {"dialog.run", open_full_screen, open_audio}},
        DialogCase{"ok_without_a_mode_is_full_screen", {ok, plain, std::nullopt, 44100}, 0,
                   {"dialog.run", open_full_screen, open_audio}},
        DialogCase{"ok_rate_as_the_dialog_gives_it", {ok, plain, WindowMode::windowed, 22050}, 0,
                   {"dialog.run", open_windowed, "audio.open primary 0 22050 40 100"}},
        DialogCase{"ok_output_and_device_chosen",
                   {ok, {output_secondary, 3, 5, false}, WindowMode::windowed, 44100},
                   0,
                   {"dialog.run", open_windowed, "audio.open secondary 3 44100 40 100", "decoder.load ibo.mod"}},
        DialogCase{"ok_no_device_chosen_is_the_outputs_default",
                   {ok, {7, -1, 0, false}, WindowMode::windowed, 44100},
                   0,
                   {"dialog.run", open_windowed, "audio.open any -1 44100 40 100"}},
        // The settings of an answer that is not OK are not taken.
        DialogCase{"cannot_be_shown_means_full_screen_44100", {SetupAnswer::Outcome::not_shown, {1, 4, 5, true}, WindowMode::windowed, 22050},
                   0, {"dialog.run", open_full_screen, open_audio}},
        DialogCase{"cancelled", {SetupAnswer::Outcome::cancelled, {1, 4, 5, true}, WindowMode::windowed, 44100}, 1,
                   {"dialog.run"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowStartUp, TheChosenMixerAndMuLawReachTheModuleAndTheMix) {
    Rig rig;
    rig.null.dialog.answer = SetupAnswer{ok, {output_primary, 0, 3, true}, std::nullopt, 44100};
    rig.null.window.on_present = [&rig] { rig.null.listen(); };
    rig.key_after_presents = 1;
    rig.run();
    EXPECT_EQ(rig.null.decoder.interpolations, std::vector<Interpolation>{Interpolation::cubic});
    // 0.5 through 8-bit mu-law is 16764 in 16 bits.
    EXPECT_EQ(rig.null.heard, std::vector<float>{16764.0f / 32768.0f});
}

struct OptionCase {
    const char* name;
    ShowOptions options;
    CallLog start;
};

class ShowOptionsStart : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ShowOptionsStart, TheOptionsDecideTheDialogAndTheDevice) {
    const OptionCase& c = GetParam();
    Rig rig;
    rig.plan.options = c.options;
    rig.key_after_presents = 0;
    EXPECT_EQ(rig.run().exit_code, 0);
    const CallLog start(rig.log().begin(), rig.log().begin() + static_cast<long>(std::min(rig.log().size(), c.start.size())));
    EXPECT_EQ(start, c.start);
}

ShowOptions options_with(void (*set)(ShowOptions&)) {
    ShowOptions options;
    set(options);
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Options, ShowOptionsStart,
    ::testing::Values(
        OptionCase{"no_setup_is_full_screen", options_with([](ShowOptions& o) { o.skip_setup = true; }),
                   {open_full_screen, open_audio}},
        OptionCase{"no_setup_windowed",
                   options_with([](ShowOptions& o) {
                       o.skip_setup = true;
                       o.windowed = true;
                   }),
                   {open_windowed, open_audio}},
        // In silence no device opens, but the module is still loaded and checked.
        OptionCase{"no_sound", options_with([](ShowOptions& o) { o.silent = true; }),
                   {"dialog.run", open_full_screen, "decoder.load ibo.mod", "window.poll"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowStartUp, AWindowModeOnTheCommandLineIsTheDialogsPreset) {
    for (const bool windowed : {false, true}) {
        Rig rig;
        rig.plan.options.windowed = windowed;
        rig.key_after_presents = 0;
        rig.run();
        ASSERT_EQ(rig.null.dialog.offers.size(), 1u);
        EXPECT_EQ(rig.null.dialog.offers[0].preset_mode, windowed ? WindowMode::windowed : WindowMode::full_screen);
    }
}

// After a key, or a last pass beyond the fade's window, the ramp's one value
// lies outside 1..V: it is set once, with no wait, and the music stops.
TEST(ShowLoop, AnEarlyEndSetsTheFadeOnceAndStopsTheMusicAtOnce) {
    const struct {
        std::vector<uint64_t> passes;
        int key_after_presents;
    } cases[] = {{{0, 1000}, 2}, {{26500}, -1}};
    for (const auto& c : cases) {
        Rig rig;
        rig.pass_ticks = c.passes;
        rig.key_after_presents = c.key_after_presents;
        EXPECT_EQ(rig.run().exit_code, 0);
        EXPECT_EQ(rig.null.window.presents, static_cast<int>(c.passes.size()));
        CallLog expected{"window.close"};
        expected.insert(expected.end(), song_freed.begin(), song_freed.end());
        const CallLog tail = rig.after_last("window.present");
        EXPECT_EQ(CallLog(tail.end() - static_cast<long>(expected.size()), tail.end()), expected);
        EXPECT_EQ(std::count_if(tail.begin(), tail.end(), [](const std::string& e) { return e.starts_with("counter.wait"); }), 0);
    }
}

TEST(ShowLoop, AKeyEndsTheLoopAtTheKeyTestBeforeThePass) {
    Rig rig;
    rig.pass_ticks = {0, 1000};
    rig.key_after_presents = 2;
    EXPECT_TRUE(rig.run().by_key);
    // A key test before each pass, and the one that ends the loop (the key, then none).
    EXPECT_EQ(rig.after("audio.resume"), (CallLog{"window.poll", "window.present", "window.poll", "window.present",
                                                  "window.poll", "window.poll", "window.close", "audio.pause",
                                                  "audio.close"}));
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
    rig.null.counter.value += c.start_offset;
    rig.null.window.on_present = [&rig, &c] { rig.null.counter.value += c.counts_per_pass; };
    rig.key_after_presents = 3;
    EXPECT_EQ(rig.run().exit_code, 0);
    EXPECT_EQ(rig.null.window.presents, 3);

    CallLog expected{"window.poll"};
    for (size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            expected.push_back("window.poll");
            expected.push_back("counter.wait " + std::to_string(c.waits[i - 1]));
            expected.push_back("window.poll");
        }
        expected.push_back("window.present");
    }
    expected.push_back("window.poll");
    const CallLog loop = rig.after("audio.resume");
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

TEST(ShowFade, NormalEndPresentsTick25100ThenClosesThenFadesToOneByTick26000) {
    Rig rig;
    rig.pass_ticks = {0, 12000, 25099, 25100};
    rig.fade_ticks = {25550, 25999, 26000};
    EXPECT_EQ(rig.run().exit_code, 0);

    EXPECT_EQ(rig.null.window.presents, 4);
    // Every layer is empty at tick 25100, and the window takes the whole frame.
    ASSERT_EQ(rig.null.window.presented.size(), 64000u);
    EXPECT_TRUE(std::all_of(rig.null.window.presented.begin(), rig.null.window.presented.end(),
                            [](uint32_t p) { return p == 0; }));
    // Set at 25100, 25550 and 25999 and heard over each wait; 1 again at 26000, when it stops.
    EXPECT_EQ(rig.null.heard, (std::vector<float>{level_at(256), level_at(128), level_at(1)}));
    // The window is gone before the music fades; a millisecond between the fade's passes.
    // (The clock's jumps here read as stops of the process, after which the music is
    // set to the picture's moment: the player's cases check that.)
    CallLog tail = rig.after_last("window.present");
    std::erase_if(tail, [](const std::string& entry) { return entry.starts_with("module.seek"); });
    EXPECT_EQ(tail,
              (CallLog{"window.close", "counter.wait 1193", "counter.wait 1193", "counter.wait 1193", "audio.pause",
                       "audio.close"}));
    EXPECT_TRUE(rig.null.box.shown.empty());
}

TEST(ShowFade, PassPastTheEndIsPresentedAndTheFadeStartsWhereTheClockIs) {
    Rig rig;
    rig.pass_ticks = {0, 25107};
    rig.fade_ticks = {25800, 26003};
    EXPECT_EQ(rig.run().exit_code, 0);
    EXPECT_EQ(rig.null.window.presents, 2);
    // 256 - 255 * 7 / 900 = 254.0, 256 - 255 * 700 / 900 = 57.7; at 26003 the fade stops.
    EXPECT_EQ(rig.null.heard, (std::vector<float>{level_at(254), level_at(57)}));
}

struct SoundFailureCase {
    const char* name;
    bool device_opens;
    bool decoder_refuses;
    const char* first_line;
    CallLog tail;  // from the device's opening
};

class ShowSoundFailure : public ::testing::TestWithParam<SoundFailureCase> {};

TEST_P(ShowSoundFailure, ShowsTheBoxOverTheOpenWindowThenClosesItAndExits1) {
    const SoundFailureCase& c = GetParam();
    Rig rig;
    if (!c.device_opens) rig.null.audio.opens_at_rate = 0;
    rig.null.decoder.refuses = c.decoder_refuses;
    EXPECT_EQ(rig.run().exit_code, 1);
    EXPECT_EQ(rig.after("dialog.run"), c.tail);
    ASSERT_EQ(rig.null.box.shown.size(), 1u);
    const std::string& text = rig.null.box.shown[0].text;
    EXPECT_EQ(text.substr(0, text.find('\n')), c.first_line) << "the box's first line is the one it always was";
    EXPECT_EQ(rig.null.box.shown[0].caption, "Error");
    EXPECT_EQ(rig.null.box.shown[0].kind, BoxKind::error);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ShowSoundFailure,
    ::testing::Values(SoundFailureCase{"init", false, false, "FSOUND_Init - Can't initialize player",
                                       {open_full_screen, open_audio,
                                        "box Error error: FSOUND_Init - Can't initialize player\n\n"
                                        "No sound output could be opened: no device here.\n"
                                        "Start it with --no-sound, or choose another output in the dialog.",
                                        "window.close"}},
                      SoundFailureCase{"load", true, true, "FMUSIC_LoadSong - Can't load the module ibo.mod",
                                       {open_full_screen, open_audio, "decoder.load ibo.mod",
                                        "box Error error: FMUSIC_LoadSong - Can't load the module ibo.mod\n\n"
                                        "ibo.mod: refused.\n"
                                        "Give --module a tracker module the show can play.",
                                        "window.close", "audio.close"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Under its first line the box says what failed, in the system's words, and
// what to do, so a show started from a menu, where no stderr is seen, says it.
TEST(ShowSoundFailure, TheInitBoxGivesTheSystemsReasonAndTheWayOut) {
    Rig rig;
    rig.null.audio.opens_at_rate = 0;
    rig.null.audio.failure = "no sound device could be opened (PulseAudio: Connection refused)";
    EXPECT_EQ(rig.run().exit_code, 1);
    ASSERT_EQ(rig.null.box.shown.size(), 1u);
    EXPECT_EQ(rig.null.box.shown[0].text,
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
        rig.plan.module_path = c.path;
        rig.plan.module_name = c.name;
        rig.plan.module_places = c.places;
        rig.null.decoder.refuses = true;
        rig.null.decoder.refusal = c.reason;
        EXPECT_EQ(rig.run().exit_code, 1);
        EXPECT_EQ(rig.null.decoder.paths, std::vector<std::string>{c.path});
        ASSERT_EQ(rig.null.box.shown.size(), 1u);
        EXPECT_EQ(rig.null.box.shown[0].text, c.text);
    }
}

struct DisplayErrorCase {
    const char* stage;
    // The tick of the pass whose present fails, for a failing present.
    uint64_t tick;
    CallLog after_failure;
};

class ShowDisplayError : public ::testing::TestWithParam<DisplayErrorCase> {};

TEST_P(ShowDisplayError, ClosesTheWindowReportsFadesAndExits0) {
    const DisplayErrorCase& c = GetParam();
    Rig rig;
    rig.null.dialog.answer = SetupAnswer{ok, plain, WindowMode::windowed, 44100};
    rig.null.window.fail_at = c.stage;
    rig.pass_ticks = {c.tick};
    rig.key_after_presents = 2;
    EXPECT_EQ(rig.run().exit_code, 0);

    const auto failed = std::find_if(rig.log().begin(), rig.log().end(), [&c](const std::string& entry) {
        return entry.starts_with(std::string("window.") + c.stage);
    });
    ASSERT_NE(failed, rig.log().end());
    EXPECT_EQ(CallLog(failed + 1, rig.log().end()), c.after_failure);
    ASSERT_EQ(rig.null.box.shown.size(), 1u);
    EXPECT_EQ(rig.null.box.shown[0].kind, BoxKind::error);
}

const std::string report_open = "box TAVIR - display error error: open failed";
const std::string report_poll = "box TAVIR - display error error: poll failed";
const std::string report_present = "box TAVIR - display error error: present failed";

INSTANTIATE_TEST_SUITE_P(
    Stages, ShowDisplayError,
    ::testing::Values(
        // Before the sound: no song, no fade.
        DisplayErrorCase{"open", 0, {report_open}},
        // At tick 0 the fade's one value lies outside the window: set once, the music stops.
        DisplayErrorCase{"poll", 0, {"window.close", report_poll, "audio.pause", "audio.close"}},
        DisplayErrorCase{"present", 0, {"window.close", report_present, "audio.pause", "audio.close"}}),
    [](const auto& info) { return std::string(info.param.stage); });

TEST(ShowDisplayError, AnErrorInTheFadesWindowIsFollowedByTheWholeFade) {
    Rig rig;
    rig.null.window.on_present = [&rig] {
        rig.null.set_tick(25500);
        rig.null.window.fail_at = "present";
    };
    EXPECT_EQ(rig.run().exit_code, 0);
    EXPECT_EQ(rig.null.window.presents, 1);
    const CallLog tail = rig.after(report_present);
    // From 25500 to 26000, a wait of a millisecond a pass: 500 ticks of 8192 counts over 1193.
    EXPECT_EQ(std::count(tail.begin(), tail.end(), "counter.wait 1193"), 3434);
    ASSERT_FALSE(rig.null.heard.empty());
    // 256 - 255 * 400 / 900 = 142.7 at first, 1 at the end.
    EXPECT_EQ(rig.null.heard.front(), level_at(142));
    EXPECT_EQ(rig.null.heard.back(), level_at(1));
}

TEST(ShowOverTheNullPlatform, PlaysToTheEndPresentingBlackAtTick25100ThenFadesAndStops) {
    Rig rig;
    rig.null.dialog.answer = SetupAnswer{ok, plain, WindowMode::windowed, 44100};
    rig.null.window.on_present = [&rig] { rig.null.set_tick(25100); };
    const ShowEnd end = rig.run();
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_FALSE(end.by_key);
    ASSERT_EQ(rig.null.window.opened.size(), 1u);
    EXPECT_EQ(rig.null.window.opened[0].title, title);
    EXPECT_EQ(rig.null.window.presents, 2);
    EXPECT_EQ(rig.null.window.closes, 1);
    // The fade waited a millisecond a pass until tick 26000, then the song stopped.
    EXPECT_GE(rig.null.counter.value, null::NullPlatform::counter_base + 26000u * 8192u);
    EXPECT_TRUE(rig.null.audio.paused);
    EXPECT_TRUE(rig.null.box.shown.empty());
}

}  // namespace
}  // namespace tavir
