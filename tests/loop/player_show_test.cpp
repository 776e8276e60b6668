// The show in player mode from start to fade, over the null window and the
// recording sound: the start tick, the pause, seeks and the end they reach,
// the music set from the tick, and the timeline each present carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "moment.hpp"
#include "run_show.hpp"
#include "support/fake_platform.hpp"
#include "support/null_platform.hpp"
#include "window_display.hpp"

namespace tavir {
namespace {

using testing::CallLog;
using testing::FakeCounter;
using testing::FakeMessageBox;
using testing::FakeSetupDialog;
using testing::FakeSound;
using testing::NullWindow;
using testing::key_event;

// A multiple of 1024 past 2^32, so the clock starts on a whole count.
constexpr uint64_t counter_base = uint64_t{1} << 33;

struct PlayerRig {
    CallLog log;
    NullWindow window;
    FakeMessageBox box{log};
    WindowDisplay display{window, box};
    FakeSound sound{log};
    FakeCounter counter{log};
    FakeSetupDialog dialog{log};
    Platform platform{display, sound, counter, box, dialog};
    // After present n (from 0), the window reports these; each present takes a tick.
    std::map<int, std::vector<WindowEvent>> events_after;

    PlayerRig(bool player, Ticks start) {
        platform.player = player;
        platform.start_tick = start;
        counter.value = counter_base;
        window.on_present = [this] {
            counter.value += counts_per_tick;
            const auto found = events_after.find(window.presents - 1);
            if (found != events_after.end()) window.events.assign(found->second.begin(), found->second.end());
        };
    }

    int run() { return run_show(platform); }

    size_t index_of(const std::string& entry) const {
        return static_cast<size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
    }
};

std::string position_entry(Ticks tick) { return "song.set_position " + std::to_string(seconds_at_tick(tick)); }

TEST(PlayerShow, AStartTimeMovesPictureAndMusicThereAndAKeyStillEndsTheShow) {
    PlayerRig rig(false, 5826);
    rig.events_after = {{0, {key_event(Key::right)}}};
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.window.presents, 1);
    EXPECT_LT(rig.index_of(position_entry(5826)), rig.index_of("song.play"));
    // The key came at tick 5827: the fade's one setting is the ramp's there.
    EXPECT_EQ(rig.sound.song.volumes_set, std::vector<int>{fade_volume(master_volume_max, 5827)});
    EXPECT_EQ(rig.window.timelines, std::vector<std::optional<TimelineView>>{std::nullopt});
}

TEST(PlayerShow, WithoutAStartTimeTheMusicIsNotMoved) {
    PlayerRig rig(true, 0);
    rig.events_after = {{0, {key_event(Key::escape)}}};
    rig.run();
    EXPECT_TRUE(rig.sound.song.positions_set.empty());
}

TEST(PlayerShow, PausedThePictureHoldsItsTickTheMusicIsSilentAndTheTimelineGoesAfterTwoSeconds) {
    PlayerRig rig(true, 1000);
    rig.events_after = {{0, {key_event(Key::space)}}, {2, {key_event(Key::escape)}}};
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(rig.window.presents, 3);
    EXPECT_EQ(rig.window.timelines[0], TimelineView({1000, false, false}));
    EXPECT_EQ(rig.window.timelines[1], TimelineView({1001, true, true}));
    // Nothing new to show for 2 s: the loop waits, then shows the timeline gone.
    EXPECT_EQ(rig.window.timelines[2], TimelineView({1001, true, false}));
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "song.pause"), 1);
    // Only the start moved the music; a pause leaves it where it is.
    EXPECT_EQ(rig.sound.song.positions_set, std::vector<double>{seconds_at_tick(1000)});
    EXPECT_EQ(rig.sound.song.volumes_set, std::vector<int>{fade_volume(master_volume_max, 1001)});
}

TEST(PlayerShow, ASeekAndAResumeSetTheMusicFromTheTickBeforeItPlays) {
    PlayerRig rig(true, 1000);
    rig.events_after = {{0, {key_event(Key::right)}},
                        {1, {key_event(Key::space)}},
                        {2, {key_event(letter_key('k'))}},
                        {3, {key_event(letter_key('q'))}}};
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(rig.window.presents, 4);
    EXPECT_EQ(rig.window.timelines[1], TimelineView({1729, false, true}));
    EXPECT_EQ(rig.window.timelines[2], TimelineView({1730, true, true}));
    EXPECT_EQ(rig.window.timelines[3], TimelineView({1730, false, true}));
    EXPECT_EQ(rig.sound.song.positions_set,
              (std::vector<double>{seconds_at_tick(1000), seconds_at_tick(1729), seconds_at_tick(1730)}));
    const CallLog resumed(rig.log.begin() + static_cast<ptrdiff_t>(rig.index_of("song.pause")), rig.log.end());
    const auto position = std::find(resumed.begin(), resumed.end(), position_entry(1730));
    ASSERT_NE(position, resumed.end());
    EXPECT_NE(std::find(position, resumed.end(), "song.resume"), resumed.end()) << "the music plays after it moved";
}

TEST(PlayerShow, ASeekPastTheEndShowsTheLastPassAndFadesTheWholeWay) {
    PlayerRig rig(true, 25000);
    rig.events_after = {{0, {key_event(Key::page_down)}}};
    EXPECT_EQ(rig.run(), 0);
    ASSERT_EQ(rig.window.presents, 2);
    EXPECT_EQ(rig.window.timelines[1]->tick, static_cast<Ticks>(show_end_tick));
    EXPECT_EQ(rig.sound.song.positions_set.back(), seconds_at_tick(show_end_tick));
    // From tick 25101 to 26000, a setting a millisecond: the fade ran its course.
    EXPECT_GT(rig.sound.song.volumes_set.size(), 6000u);
    EXPECT_EQ(rig.sound.song.volumes_set.back(), 1);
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
        rig.window.on_present = [&rig, &last_present, &batch] {
            rig.counter.value += counts_per_tick;
            last_present = rig.counter.value;
            if (rig.window.presents == 1) rig.window.events.assign(batch.begin(), batch.end());
        };
        // A fade that never ends would hold the test: past twice its length it has failed.
        rig.sound.song.on_set_volume = [&rig] {
            if (rig.sound.song.volumes_set.size() > 20000) throw std::runtime_error("the fade does not end");
        };
        EXPECT_EQ(rig.run(), 0);
        ASSERT_EQ(rig.window.presents, 2) << batch.size();
        EXPECT_EQ(rig.window.timelines[1]->tick, static_cast<Ticks>(show_end_tick)) << batch.size();
        EXPECT_EQ(rig.sound.song.volumes_set.back(), 1) << batch.size();
        const uint64_t fade_counts = uint64_t{fade_end_tick - show_end_tick} * counts_per_tick;
        EXPECT_LE(rig.counter.value - last_present, fade_counts + counter_rate / 1000) << batch.size();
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
        rig.window.on_present = [&rig, &c] {
            rig.counter.value += counts_per_tick;
            if (rig.window.presents == 2) rig.counter.value += c.stopped_counts;
            const auto found = rig.events_after.find(rig.window.presents - 1);
            if (found != rig.events_after.end()) rig.window.events.assign(found->second.begin(), found->second.end());
        };
        rig.run();
        std::vector<double> expected{seconds_at_tick(1000)};
        // Two passes of a tick each, then the stop: the third pass's tick.
        if (c.catches_up) expected.push_back(seconds_at_tick(1000 + ticks_between(0, 2 * counts_per_tick + c.stopped_counts)));
        EXPECT_EQ(rig.sound.song.positions_set, expected) << c.label;
    }
}

TEST(PlayerShow, PPrintsTheStartOptionOfTheMomentShown) {
    PlayerRig rig(true, 5826);
    rig.events_after = {{0, {key_event(Key::space)}}, {1, {key_event(letter_key('p'))}}, {2, {key_event(Key::escape)}}};
    std::string printed;
    rig.platform.print_line = [&printed](const std::string& line) { printed += line + "\n"; };
    rig.run();
    ASSERT_TRUE(printed.starts_with("--start ")) << printed;
    ASSERT_TRUE(printed.ends_with("\n")) << printed;
    EXPECT_EQ(parse_moment(printed.substr(8, printed.size() - 9)).tick, Ticks{5827}) << printed;
}

}  // namespace
}  // namespace tavir
