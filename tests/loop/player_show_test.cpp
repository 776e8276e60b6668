// The show in player mode from start to fade, over the null platform: the
// start tick, the pause, seeks and the end they reach, the music moved to the
// tick, and the timeline each present carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "loop/frame_preview.hpp"
#include "loop/moment.hpp"
#include "loop/run_show.hpp"
#include "ports/media_controls.hpp"
#include "loop/saved_frame.hpp"
#include "platform/null/null_platform.hpp"
#include "support/scratch_dir.hpp"
#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"

namespace tavir {
namespace {

using null::CallLog;
using null::key_event;

struct PlayerRig {
    null::NullPlatform null;
    ShowPlan plan;
    // After present n (from 0), the window reports these, and the system's
    // media controls send those; each present takes a tick.
    std::map<int, std::vector<WindowEvent>> events_after;
    std::map<int, std::vector<MediaCommand>> commands_after;

    PlayerRig(bool player, Ticks start) {
        plan.options.player = player;
        plan.options.start = start;
        null.window.on_present = [this] {
            null.counter.value += counts_per_tick;
            // The device plays on as time passes, and makes any move asked of it.
            null.listen();
            const auto found = events_after.find(null.window.presents - 1);
            if (found != events_after.end()) null.window.events.assign(found->second.begin(), found->second.end());
            const auto sent = commands_after.find(null.window.presents - 1);
            if (sent != commands_after.end()) null.media.commands.assign(sent->second.begin(), sent->second.end());
        };
        null.counter.on_wait = [this] { null.listen(); };
    }

    int run() { return run_show(null.ports, plan).exit_code; }

    // The ticks and notes of the presents, in order.
    std::vector<Ticks> shown_ticks() const {
        std::vector<Ticks> ticks;
        for (const auto& view : null.window.timelines) ticks.push_back(view ? view->tick : 0);
        return ticks;
    }
    std::vector<std::string> notes() const {
        std::vector<std::string> notes;
        for (const auto& view : null.window.timelines) notes.push_back(view ? view->note : "");
        return notes;
    }
    const CallLog& log() const { return null.log; }

    size_t index_of(const std::string& entry) const {
        return static_cast<size_t>(std::find(log().begin(), log().end(), entry) - log().begin());
    }

    // The media controls' entries of the log, in order.
    CallLog media_log() const {
        CallLog entries;
        for (const std::string& entry : log()) {
            if (entry.starts_with("media.")) entries.push_back(entry);
        }
        return entries;
    }

    // Whether the music was moved to these ticks, move by move. A move is made
    // at the device's next pull, to where the music has got to by then: a
    // little past the tick asked, by the real time the pass took.
    ::testing::AssertionResult moved_to(const std::vector<Ticks>& ticks) const {
        const auto& seeks = null.decoder.seeks;
        if (seeks.size() != ticks.size()) {
            return ::testing::AssertionFailure() << seeks.size() << " moves, not " << ticks.size();
        }
        for (size_t i = 0; i < ticks.size(); ++i) {
            const double asked = seconds_at_tick(ticks[i]);
            if (seeks[i].first < asked || seeks[i].first >= asked + 1.0) {
                return ::testing::AssertionFailure() << "move " << i << " to " << seeks[i].first << " s, not " << asked;
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST(PlayerShow, AStartTimeMovesPictureAndMusicThereAndAKeyStillEndsTheShow) {
    PlayerRig rig(false, 5826);
    rig.events_after = {{0, {key_event(Key::right)}}};
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.null.window.presents, 1);
    EXPECT_EQ(rig.null.window.opened.size(), 1u);
    // The music is moved at its first pull after play, to the start tick.
    EXPECT_TRUE(rig.moved_to({5826}));
    EXPECT_LT(rig.index_of("audio.resume"), rig.index_of("window.present"));
    // The key came at tick 5827: the fade's one setting, then the music stops at once.
    EXPECT_EQ(rig.null.heard, std::vector<float>{0.5f});
    const CallLog tail(rig.log().end() - 3, rig.log().end());
    EXPECT_EQ(tail, (CallLog{"window.close", "audio.pause", "audio.close"}));
    EXPECT_EQ(rig.null.window.timelines, std::vector<std::optional<TimelineView>>{std::nullopt});
}

TEST(PlayerShow, WithoutAStartTimeTheMusicIsNotMoved) {
    PlayerRig rig(true, 0);
    rig.events_after = {{0, {key_event(Key::escape)}}};
    rig.run();
    EXPECT_TRUE(rig.null.decoder.seeks.empty());
}

TEST(PlayerShow, PausedThePictureHoldsItsTickTheMusicIsSilentAndTheTimelineGoesAfterTwoSeconds) {
    PlayerRig rig(true, 1000);
    rig.events_after = {{0, {key_event(Key::space)}}, {2, {key_event(Key::escape)}}};
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(rig.null.window.presents, 3);
    EXPECT_EQ(rig.null.window.timelines[0], null::timeline_view(1000, false, false));
    EXPECT_EQ(rig.null.window.timelines[1], null::timeline_view(1001, true, true));
    // Nothing new to show for 2 s: the loop waits, then shows the timeline gone.
    EXPECT_EQ(rig.null.window.timelines[2], null::timeline_view(1001, true, false));
    // Paused once, and nothing heard while paused: the one block is the first present's.
    EXPECT_EQ(std::count(rig.log().begin(), rig.log().end(), "audio.pause"), 2) << "the pause, and the song's end";
    EXPECT_EQ(rig.null.heard, std::vector<float>{0.5f});
    // Only the start moved the music; a pause leaves it where it is.
    EXPECT_TRUE(rig.moved_to({1000}));
}

TEST(PlayerShow, ASeekAndAResumeSetTheMusicFromTheTickBeforeItPlays) {
    PlayerRig rig(true, 1000);
    rig.events_after = {{0, {key_event(Key::right)}},
                        {1, {key_event(Key::space)}},
                        {2, {key_event(letter_key('k'))}},
                        {3, {key_event(letter_key('q'))}}};
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(rig.null.window.presents, 4);
    EXPECT_EQ(rig.null.window.timelines[1], null::timeline_view(1729, false, true));
    EXPECT_EQ(rig.null.window.timelines[2], null::timeline_view(1730, true, true));
    EXPECT_EQ(rig.null.window.timelines[3], null::timeline_view(1730, false, true));
    EXPECT_TRUE(rig.moved_to({1000, 1729, 1730}));
    // The music was paused before the resume's move, and plays again after it.
    const size_t pause = rig.index_of("audio.pause");
    const CallLog resumed(rig.log().begin() + static_cast<ptrdiff_t>(pause), rig.log().end());
    EXPECT_NE(std::find(resumed.begin(), resumed.end(), "audio.resume"), resumed.end()) << "the music plays after it moved";
}

TEST(PlayerShow, ASeekPastTheEndShowsTheLastPassAndFadesTheWholeWay) {
    PlayerRig rig(true, 25000);
    rig.events_after = {{0, {key_event(Key::page_down)}}};
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(rig.null.window.presents, 2);
    EXPECT_EQ(rig.null.window.timelines[1]->tick, static_cast<Ticks>(show_end_tick));
    ASSERT_FALSE(rig.null.decoder.seeks.empty());
    EXPECT_GE(rig.null.decoder.seeks.back().first, seconds_at_tick(show_end_tick));
    // From tick 25101 to 26000, a setting a millisecond: the fade ran its course.
    EXPECT_GT(rig.null.heard.size(), 6000u);
    EXPECT_EQ(rig.null.heard.back(), 0.5f / 256.0f);
}

// A seek to the end with more controls in the same batch, as keys sent
// together arrive: the end holds, and the fade runs its 900 ticks from the
// last pass, whatever the controls after the seek asked of the clock.
TEST(PlayerShow, ASeekToTheEndEndsWithTheFadeWhateverFollowsItInTheSameBatch) {
    const std::vector<WindowEvent> batches[] = {
        {key_event(Key::page_down), key_event(Key::space)},
        {key_event(Key::page_down), key_event(Key::left)},
        {key_event(Key::page_down), key_event(Key::home), key_event(Key::space)},
        {key_event(Key::right), key_event(Key::space), key_event(Key::space)},
    };
    for (const std::vector<WindowEvent>& batch : batches) {
        PlayerRig rig(true, 24760);
        rig.events_after = {{0, batch}};
        uint64_t last_present = 0;
        rig.null.window.on_present = [&rig, &last_present, &batch] {
            rig.null.counter.value += counts_per_tick;
            last_present = rig.null.counter.value;
            rig.null.listen();
            if (rig.null.window.presents == 1) rig.null.window.events.assign(batch.begin(), batch.end());
        };
        // A fade that never ends would hold the test: past twice its length (a
        // millisecond a wait) it has failed.
        int fade_waits = 0;
        rig.null.counter.on_wait = [&rig, &fade_waits] {
            rig.null.listen();
            if (!rig.null.window.is_open && ++fade_waits > 20000) throw std::runtime_error("the fade does not end");
        };
        EXPECT_EQ(rig.run(), 0);
        ASSERT_EQ(rig.null.window.presents, 2) << batch.size();
        EXPECT_EQ(rig.null.window.timelines[1]->tick, static_cast<Ticks>(show_end_tick)) << batch.size();
        // The last setting heard before the music stopped is 1.
        ASSERT_FALSE(rig.null.heard.empty()) << batch.size();
        EXPECT_EQ(rig.null.heard.back(), 0.5f / 256.0f) << batch.size();
        const uint64_t fade_counts = uint64_t{fade_end_tick - show_end_tick} * counts_per_tick;
        EXPECT_LE(rig.null.counter.value - last_present, fade_counts + counter_rate / 1000) << batch.size();
    }
}

// The process stopped for a while after a pass (Ctrl-Z and fg): the clock
// went on, the music did not, so the next turn sets the music to the
// picture's moment. A slow pass is no stop, and a paused show has nothing to
// catch up.
TEST(PlayerShow, AfterTheProcessStoodStillTheMusicIsSetToThePicturesMoment) {
    struct StopCase {
        const char* label;
        bool player;
        bool paused;
        uint64_t stopped_counts;
        bool catches_up;
    };
    const StopCase cases[] = {
        {"the show, 5 s", false, false, 5 * counter_rate, true},
        {"the show, 0.3 s", false, false, counter_rate * 3 / 10, true},
        {"the show, a pass of 0.2 s", false, false, counter_rate / 5, false},
        {"player mode, 5 s", true, false, 5 * counter_rate, true},
        {"player mode paused, 5 s", true, true, 5 * counter_rate, false},
    };
    for (const StopCase& c : cases) {
        PlayerRig rig(c.player, 1000);
        if (c.paused) rig.events_after[0] = {key_event(Key::space)};
        rig.events_after[2] = {key_event(Key::escape)};
        rig.null.window.on_present = [&rig, &c] {
            rig.null.counter.value += counts_per_tick;
            rig.null.listen();
            if (rig.null.window.presents == 2) rig.null.counter.value += c.stopped_counts;
            const auto found = rig.events_after.find(rig.null.window.presents - 1);
            if (found != rig.events_after.end()) {
                rig.null.window.events.assign(found->second.begin(), found->second.end());
            }
        };
        rig.run();
        std::vector<Ticks> expected{1000};
        // Two passes of a tick each, then the stop: the third pass's tick.
        if (c.catches_up) expected.push_back(1000 + ticks_between(0, 2 * counts_per_tick + c.stopped_counts));
        EXPECT_TRUE(rig.moved_to(expected)) << c.label;
    }
}

// The frame at tick as the show draws it, halved.
std::vector<uint32_t> preview_of(Ticks tick) {
    auto state = std::make_unique<ShowState>();
    render_pass(*state, static_cast<int32_t>(tick));
    PreviewPixels pixels{};
    halve_frame(state->output_frame(), pixels);
    return {pixels.begin(), pixels.end()};
}

// The pointer on the timeline shows the timeline, and over it the exact
// frame at the tick under the pointer; drawn apart, it leaves the show's own
// frames as they would be.
TEST(PlayerShow, ThePointerOnTheTimelineShowsTheExactFrameThere) {
    PlayerRig rig(true, 1000);
    rig.events_after = {{0, {null::pointer_move(Ticks{16265})}},
                        {1, {null::pointer_move(Ticks{9000})}},
                        {2, {null::pointer_move(std::nullopt)}},
                        {3, {key_event(Key::escape)}}};
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(rig.null.window.presents, 4);
    const auto& views = rig.null.window.timelines;
    EXPECT_EQ(views[0]->hover, std::nullopt);
    EXPECT_TRUE(rig.null.window.previews[0].empty());
    for (int i : {1, 2}) {
        const Ticks hover = i == 1 ? 16265 : 9000;
        EXPECT_TRUE(views[i]->shown) << i;
        EXPECT_EQ(views[i]->hover, hover) << i;
        EXPECT_EQ(views[i]->tick, static_cast<Ticks>(1000 + i)) << "the show goes on";
        EXPECT_EQ(rig.null.window.previews[i], preview_of(hover)) << i;
    }
    // Off the timeline: no preview, and the timeline for its 2 s as after any move.
    EXPECT_EQ(views[3]->hover, std::nullopt);
    EXPECT_TRUE(views[3]->shown);
    EXPECT_TRUE(rig.null.window.previews[3].empty());
    auto state = std::make_unique<ShowState>();
    render_pass(*state, 1003);
    EXPECT_TRUE(std::equal(rig.null.window.presented.begin(), rig.null.window.presented.end(),
                           state->output_frame().pixels.begin()));
}

// ? shows the keys' card, any key hides it and does nothing else: Escape
// with the card up leaves the show running.
TEST(PlayerShow, HelpShowsTheCardAndAnyKeyHidesIt) {
    PlayerRig rig(true, 1000);
    rig.events_after = {{0, {key_event(Key::slash)}},
                        {1, {key_event(Key::escape)}},
                        {2, {key_event(Key::f1)}},
                        {3, {key_event(letter_key('a'))}},
                        {4, {key_event(Key::escape)}}};
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(rig.null.window.presents, 5);
    const auto& views = rig.null.window.timelines;
    const bool expected[] = {false, true, false, true, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(views[i]->help, expected[i]) << i;
}

TEST(PlayerShow, PPrintsTheStartOptionOfTheMomentShown) {
    PlayerRig rig(true, 5826);
    rig.events_after = {{0, {key_event(Key::space)}}, {1, {key_event(letter_key('p'))}}, {2, {key_event(Key::escape)}}};
    std::string printed;
    rig.plan.print_line = [&printed](const std::string& line) { printed += line + "\n"; };
    rig.run();
    ASSERT_TRUE(printed.starts_with("--start ")) << printed;
    ASSERT_TRUE(printed.ends_with("\n")) << printed;
    EXPECT_EQ(parse_moment(printed.substr(8, printed.size() - 9)).tick, Ticks{5827}) << printed;
}

TEST(PlayerShow, TenTickStepsFromAPauseMovePsMomentByTenTicksAndPCopiesIt) {
    PlayerRig rig(true, 5826);
    std::vector<WindowEvent> steps(10, key_event(Key::period));
    rig.events_after = {{0, {key_event(Key::space)}},
                        {1, {key_event(letter_key('p'))}},
                        {2, steps},
                        {3, {key_event(letter_key('p'))}},
                        {4, {key_event(Key::escape)}}};
    std::vector<std::string> printed;
    rig.plan.print_line = [&printed](const std::string& line) { printed.push_back(line); };
    rig.run();
    ASSERT_EQ(printed.size(), 2u);
    const Ticks first = *parse_moment(printed[0].substr(8)).tick;
    EXPECT_EQ(parse_moment(printed[1].substr(8)).tick, first + 10) << printed[1];
    EXPECT_EQ(rig.null.window.copied, printed);
    EXPECT_EQ(rig.notes()[2], "copied " + printed[0]);
}

TEST(PlayerShow, ANoteShowsForTwoSecondsAndPausedTheLoopWaitsOnTheWindowNotATickAtATime) {
    PlayerRig rig(true, 1000);
    rig.events_after = {{0, {key_event(Key::space)}}, {1, {key_event(letter_key('m'))}}};
    bool ended = false;
    rig.null.window.on_poll = [&rig, &ended] {
        // 5 s into the pause: the test's Escape.
        if (!ended && rig.null.counter.value > null::NullPlatform::counter_base + 5 * counter_rate) {
            ended = true;
            rig.null.window.events.push_back(key_event(Key::escape));
        }
    };
    rig.run();
    const std::vector<std::string> notes = rig.notes();
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(notes[2], "muted");
    EXPECT_EQ(notes.back(), "");
    size_t waits = 0;
    for (const std::string& entry : rig.log()) {
        EXPECT_FALSE(entry == "counter.wait 8192") << "paused, the loop came back every tick";
        if (entry.starts_with("window.wait ")) {
            ++waits;
            EXPECT_GE(std::stoi(entry.substr(12)), 200) << entry;
        }
    }
    // 5 s paused at 200 ms or more a wait: one to the note's and the
    // timeline's end, the rest as long as nothing is due.
    EXPECT_GE(waits, 2u);
    EXPECT_LE(waits, 26u);
    // Presents only for what changed: the pause, the note, then the note and
    // the timeline gone together.
    EXPECT_EQ(rig.null.window.presents, 4) << ::testing::PrintToString(notes);
}

TEST(PlayerShow, TheVolumeAndTheMuteAreHeardAndHoldThroughASeek) {
    PlayerRig rig(true, 1000);
    rig.events_after = {{0, {key_event(Key::down), key_event(Key::down), key_event(Key::down)}},
                        {2, {key_event(Key::right)}},
                        {4, {key_event(letter_key('m'))}},
                        {6, {key_event(Key::escape)}}};
    rig.run();
    const std::vector<float>& heard = rig.null.heard;
    ASSERT_GE(heard.size(), 7u);
    EXPECT_FLOAT_EQ(heard[0], 0.5f);
    for (size_t i : {size_t{2}, size_t{3}, size_t{4}}) EXPECT_NEAR(heard[i], 0.35f, 1e-6) << i;
    EXPECT_EQ(heard[6], 0.0f);
    EXPECT_EQ(rig.notes()[1], "volume 70%");
}

TEST(PlayerShow, AtTwiceTheSpeedEveryOtherTickIsShownAndTheMusicGoesAtTwiceItsTempo) {
    PlayerRig rig(true, 1000);
    rig.events_after = {{0, {key_event(Key::right_bracket), key_event(Key::right_bracket), key_event(Key::right_bracket)}},
                        {6, {key_event(Key::backspace)}},
                        {9, {key_event(Key::escape)}}};
    rig.run();
    const std::vector<Ticks> ticks = rig.shown_ticks();
    ASSERT_GE(ticks.size(), 10u);
    // Each present takes a tick's counts: at 2x the clock moves two.
    for (size_t i = 2; i <= 6; ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 2u) << i;
    for (size_t i = 8; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 1u) << i;
    EXPECT_EQ(rig.null.decoder.tempos, (std::vector<double>{2.0, 1.0}));
    EXPECT_EQ(rig.notes()[1], "speed 2\xc3\x97");
}

TEST(PlayerShow, SSavesTheExactFrameOfTheTickInTheFolderGivenAndSaysSo) {
    testing::ScratchDir folder;
    PlayerRig rig(true, 5826);
    rig.plan.options.screenshot_dir = folder.path().string();
    rig.events_after = {{0, {key_event(Key::space)}}, {1, {key_event(letter_key('s'))}}, {2, {key_event(Key::escape)}}};
    rig.run();
    const Ticks tick = rig.shown_ticks()[1];
    const std::filesystem::path saved = folder.path() / ("tavir-" + std::to_string(tick) + ".png");
    std::ifstream file(saved, std::ios::binary);
    ASSERT_TRUE(file) << saved;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, frame_png(tick));
    EXPECT_EQ(rig.notes()[2], "saved tavir-" + std::to_string(tick) + ".png");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary left";
}

TEST(PlayerShow, OnThePageSIsADownload) {
    PlayerRig rig(true, 300);
    rig.null.window.downloads = true;
    rig.events_after = {{0, {key_event(Key::space)}}, {1, {key_event(letter_key('s'))}}, {2, {key_event(Key::escape)}}};
    rig.run();
    ASSERT_EQ(rig.null.window.downloaded.size(), 1u);
    EXPECT_EQ(rig.null.window.downloaded[0].first, "tavir-301.png");
    EXPECT_EQ(rig.null.window.downloaded[0].second, frame_png(301));
}

TEST(PlayerShow, LoopedTheShowStartsAgainFromItsFirstTickAfterTheFadeUntilAKey) {
    PlayerRig rig(true, 25090);
    rig.plan.options.loop = true;
    int starts = 0;
    rig.null.window.on_present = [&rig, &starts] {
        rig.null.counter.value += counts_per_tick;
        rig.null.listen();
        const TimelineView& view = *rig.null.window.timelines.back();
        if (view.tick == 0 && ++starts == 2) rig.null.window.events.push_back(key_event(Key::escape));
        // From the start, straight on to the end again.
        if (view.tick == 1) rig.null.window.events.push_back(key_event(Key::end));
    };
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(starts, 2);
    // The music went back to its start each time, at its full volume.
    size_t to_start = 0;
    for (const auto& seek : rig.null.decoder.seeks) to_start += seek.first < 1.0 ? 1 : 0;
    EXPECT_EQ(to_start, 2u);
    // The fade ran down to its last setting, and the volume came back after it.
    EXPECT_NE(std::find(rig.null.heard.begin(), rig.null.heard.end(), 0.5f / 256.0f), rig.null.heard.end());
    EXPECT_EQ(rig.null.heard.back(), 0.5f);
}

using Kind = MediaCommand::Kind;

TEST(PlayerShow, TheShowWithoutControlsNeverOffersItselfToTheSystem) {
    PlayerRig rig(false, 1000);
    rig.commands_after = {{0, {{Kind::pause, 0}, {Kind::stop, 0}}}};
    rig.events_after = {{2, {key_event(Key::escape)}}};
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.media_log(), CallLog{});
    EXPECT_EQ(rig.null.window.presents, 3) << "the commands were never taken";
}

TEST(PlayerShow, TheSystemsControlsHearTheStartTheChangesAndTheEnd) {
    PlayerRig rig(true, 1000);
    rig.events_after = {{0, {key_event(Key::space)}}, {1, {key_event(Key::right)}}, {2, {key_event(letter_key('p'))}},
                        {3, {key_event(Key::space)}}, {4, {key_event(Key::escape)}}};
    EXPECT_EQ(rig.run(), 0);
    // P changes nothing they show; the end of the picture closes them before its window goes.
    EXPECT_EQ(rig.media_log(), (CallLog{"media.open", "media.publish playing 1000", "media.publish paused 1001",
                                        "media.publish paused 1729 seeked", "media.publish playing 1729",
                                        "media.close"}));
    EXPECT_LT(rig.index_of("audio.resume"), rig.index_of("media.open")) << "offered once the music plays";
    EXPECT_LT(rig.index_of("media.close"), rig.index_of("window.close"));
    const MediaState& first = rig.null.media.published.front();
    EXPECT_EQ(first.title, "TAVIR");
    EXPECT_EQ(first.artist, "quorlen and friends");
    EXPECT_EQ(first.length, static_cast<Ticks>(show_end_tick));
    EXPECT_EQ(first.rate, 1.0);
}

struct CommandCase {
    Ticks start;
    bool paused;  // Space before the command
    MediaCommand command;
    Ticks tick;  // of the present after it
    bool paused_after;
    std::string published;  // what the command published, if anything
};

// 5 s is 728 ticks; the scenes start at 0, 2112, 4240, ... The command comes
// after the second present: playing, two ticks after the start; paused, at
// the pause's tick. A paused show it leaves alone presents again when the
// timeline goes.
const CommandCase command_cases[] = {
    {1000, false, {Kind::pause, 0}, 1002, true, "media.publish paused 1002"},
    {1000, true, {Kind::pause, 0}, 1001, true, ""},
    {1000, false, {Kind::play, 0}, 1002, false, ""},
    {1000, true, {Kind::play, 0}, 1001, false, "media.publish playing 1001"},
    {1000, false, {Kind::play_pause, 0}, 1002, true, "media.publish paused 1002"},
    {1000, true, {Kind::play_pause, 0}, 1001, false, "media.publish playing 1001"},
    {1000, false, {Kind::next, 0}, 2112, false, "media.publish playing 2112 seeked"},
    {5000, true, {Kind::previous, 0}, 4240, true, "media.publish paused 4240 seeked"},
    {1000, false, {Kind::seek_by, 728}, 1730, false, "media.publish playing 1730 seeked"},
    {1000, true, {Kind::seek_by, -728}, 273, true, "media.publish paused 273 seeked"},
    {1000, true, {Kind::seek_by, -5000}, 0, true, "media.publish paused 0 seeked"},
    {1000, true, {Kind::seek_to, 9000}, 9000, true, "media.publish paused 9000 seeked"},
    {1000, true, {Kind::seek_to, -1}, 0, true, "media.publish paused 0 seeked"},
};

TEST(PlayerShow, EachCommandOfTheSystemIsThePlayersOwnControl) {
    for (const CommandCase& c : command_cases) {
        PlayerRig rig(true, c.start);
        if (c.paused) rig.events_after[0] = {key_event(Key::space)};
        rig.commands_after[1] = {c.command};
        rig.events_after[2] = {key_event(Key::escape)};
        const std::string what = std::to_string(static_cast<int>(c.command.kind)) + " " + std::to_string(c.command.ticks) +
                                 (c.paused ? " paused" : "");
        EXPECT_EQ(rig.run(), 0) << what;
        ASSERT_GE(rig.null.window.presents, 3) << what;
        const TimelineView& view = *rig.null.window.timelines[2];
        EXPECT_EQ(view.tick, c.tick) << what;
        EXPECT_EQ(view.paused, c.paused_after) << what;
        CallLog published = rig.media_log();
        // open, the start's publish and the pause's, if any, before; close after.
        published.erase(published.begin(), published.begin() + (c.paused ? 3 : 2));
        published.pop_back();
        EXPECT_EQ(published, c.published.empty() ? CallLog{} : CallLog{c.published}) << what;
    }
}

TEST(PlayerShow, StopEndsTheShowAsEscapeDoes) {
    PlayerRig rig(true, 1000);
    rig.commands_after = {{1, {{Kind::stop, 0}}}};
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.null.window.presents, 2);
    EXPECT_EQ(rig.media_log().back(), "media.close");
    const CallLog tail(rig.log().end() - 3, rig.log().end());
    EXPECT_EQ(tail, (CallLog{"window.close", "audio.pause", "audio.close"}));
}

TEST(PlayerShow, ASeekToTheEndOfTheSystemsControlsFadesAsTheShowsEndDoes) {
    PlayerRig rig(true, 25000);
    rig.commands_after = {{0, {{Kind::seek_by, 1000}}}};
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(rig.null.window.presents, 2);
    EXPECT_EQ(rig.null.window.timelines[1]->tick, static_cast<Ticks>(show_end_tick));
    EXPECT_GT(rig.null.heard.size(), 6000u) << "the whole fade";
}

}  // namespace
}  // namespace tavir
