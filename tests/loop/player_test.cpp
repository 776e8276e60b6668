// The tick clock's pause and moves, and player mode's controls over it,
// driven by a counter that moves only when the test says.
#include "loop/player.hpp"

#include <gtest/gtest.h>

#include "loop/moment.hpp"
#include "platform/null/null_platform.hpp"

namespace tavir {
namespace {

using null::CallLog;
using null::NullCounter;

// Not a multiple of 1024, and past 2^32, so a clock started here counts from
// inside a 1024-count unit across the low word's overflow.
constexpr uint64_t counter_base = (uint64_t{1} << 32) - 8192 * 3 + 517;
constexpr uint64_t second = counter_rate;

struct Rig {
    CallLog log;
    NullCounter counter{log};
    std::optional<TickClock> clock;

    Rig() {
        counter.value = counter_base;
        clock.emplace(counter);
    }
    void pass(uint64_t counts) { counter.value += counts; }
};

TEST(TickClock, UntouchedCountsAsTheShowsClockAlways) {
    Rig rig;
    for (uint64_t counts : {uint64_t{0}, uint64_t{1}, uint64_t{8192}, uint64_t{100000}, 3 * second, 200 * second}) {
        rig.counter.value = counter_base + counts;
        EXPECT_EQ(rig.clock->now(), ticks_between(counter_base, counter_base + counts)) << counts;
        EXPECT_FALSE(rig.clock->paused());
    }
}

TEST(TickClock, PausedTheTickStaysAndResumedItGoesOnFromThere) {
    Rig rig;
    rig.pass(1000 * 8192);
    const Ticks paused_at = rig.clock->now();
    rig.clock->pause();
    EXPECT_TRUE(rig.clock->paused());
    rig.pass(30 * second);
    EXPECT_EQ(rig.clock->now(), paused_at);
    EXPECT_EQ(rig.clock->counts_to_next_tick(), counts_per_tick);
    rig.clock->pause();
    rig.pass(second);
    EXPECT_EQ(rig.clock->now(), paused_at);

    rig.clock->resume();
    EXPECT_FALSE(rig.clock->paused());
    EXPECT_EQ(rig.clock->now(), paused_at);
    rig.pass(8191);
    EXPECT_LE(rig.clock->now(), paused_at + 1);
    rig.pass(1);
    EXPECT_EQ(rig.clock->now(), paused_at + 1);
    rig.pass(99 * 8192);
    EXPECT_EQ(rig.clock->now(), paused_at + 100);
}

TEST(TickClock, MovedItCountsFromTheNewTickRunningOrPaused) {
    Rig rig;
    rig.pass(12345);
    rig.clock->move_to(20000);
    EXPECT_EQ(rig.clock->now(), 20000u);
    const uint64_t to_next = rig.clock->counts_to_next_tick();
    EXPECT_GE(to_next, 1u);
    EXPECT_LE(to_next, counts_per_tick);
    rig.pass(to_next - 1);
    EXPECT_EQ(rig.clock->now(), 20000u);
    rig.pass(1);
    EXPECT_EQ(rig.clock->now(), 20001u);

    rig.clock->pause();
    rig.clock->move_to(7);
    rig.pass(10 * second);
    EXPECT_TRUE(rig.clock->paused());
    EXPECT_EQ(rig.clock->now(), 7u);
    rig.clock->resume();
    rig.pass(8192 * 3);
    EXPECT_EQ(rig.clock->now(), 10u);
}

struct ControlCase {
    Ticks from;
    KeyAction action;
    Ticks to;
    bool ends_show;
};

// 5 s is 728 ticks; the scenes start at 0, 2112, 4240, ... 16954, and a
// "previous" within 2 s (291 ticks) of a start goes to the one before.
constexpr ControlCase controls[] = {
    {0, KeyAction::forward, 728, false},
    {5000, KeyAction::forward, 5728, false},
    {5000, KeyAction::back, 4272, false},
    {728, KeyAction::back, 0, false},
    {500, KeyAction::back, 0, false},
    {0, KeyAction::back, 0, false},
    {24371, KeyAction::forward, 25099, false},
    {24372, KeyAction::forward, 25100, true},
    {25000, KeyAction::forward, 25100, true},
    {0, KeyAction::next_scene, 2112, false},
    {2111, KeyAction::next_scene, 2112, false},
    {2112, KeyAction::next_scene, 4240, false},
    {16953, KeyAction::next_scene, 16954, false},
    {16954, KeyAction::next_scene, 25100, true},
    {25099, KeyAction::next_scene, 25100, true},
    {5000, KeyAction::previous_scene, 4240, false},
    {4531, KeyAction::previous_scene, 4240, false},
    {4530, KeyAction::previous_scene, 2112, false},
    {4240, KeyAction::previous_scene, 2112, false},
    {200, KeyAction::previous_scene, 0, false},
    {0, KeyAction::previous_scene, 0, false},
    {25099, KeyAction::previous_scene, 16954, false},
    {10000, KeyAction::beginning, 0, false},
    {0, KeyAction::beginning, 0, false},
};

TEST(Player, SeeksAndJumpsLandOnTheirTickAndSetTheMusicThere) {
    for (bool paused : {false, true}) {
        for (const ControlCase& c : controls) {
            Rig rig;
            Player player(*rig.clock);
            rig.clock->move_to(c.from);
            if (paused) rig.clock->pause();
            const PlayerStep step = player.apply(c.action);
            const std::string what = std::to_string(c.from) + " action " + std::to_string(static_cast<int>(c.action)) +
                                     (paused ? " paused" : "");
            EXPECT_EQ(rig.clock->now(), c.to) << what;
            EXPECT_EQ(step.ends_show, c.ends_show) << what;
            EXPECT_TRUE(step.moved) << what;
            ASSERT_TRUE(step.music_seconds.has_value()) << what;
            EXPECT_EQ(*step.music_seconds, seconds_at_tick(c.to)) << what;
            // A seek keeps a pause, except to the end, whose fade needs the music.
            EXPECT_EQ(rig.clock->paused(), paused && !c.ends_show) << what;
            EXPECT_EQ(step.music_paused, paused && c.ends_show ? std::optional<bool>(false) : std::nullopt) << what;
        }
    }
}

TEST(Player, TheMusicPositionIsTheTicksTime) {
    EXPECT_DOUBLE_EQ(seconds_at_tick(728), 4.998211505034437);
    EXPECT_DOUBLE_EQ(seconds_at_tick(show_end_tick), 172.32844612137964);
}

TEST(Player, PauseHoldsTheTickSilencesTheMusicAndResumeSetsItFromTheTick) {
    Rig rig;
    Player player(*rig.clock);
    rig.pass(1000 * 8192);
    const Ticks at = rig.clock->now();

    const PlayerStep paused = player.apply(KeyAction::pause_or_resume);
    EXPECT_EQ(paused.music_paused, true);
    EXPECT_FALSE(paused.music_seconds.has_value());
    EXPECT_FALSE(paused.ends_show);
    rig.pass(60 * second);
    EXPECT_EQ(rig.clock->now(), at);

    const PlayerStep resumed = player.apply(KeyAction::pause_or_resume);
    EXPECT_EQ(resumed.music_paused, false);
    EXPECT_EQ(resumed.music_seconds, seconds_at_tick(at));
    rig.pass(8192);
    EXPECT_EQ(rig.clock->now(), at + 1);
}

// Play and pause go one way only, as the system's controls and the media
// keys that say which mean them; play/pause goes either way.
struct PlayPauseCase {
    bool paused_before;
    KeyAction action;
    bool paused_after;
    std::optional<bool> music_paused;
};

constexpr PlayPauseCase play_pause_cases[] = {
    {false, KeyAction::play, false, std::nullopt},
    {true, KeyAction::play, false, false},
    {false, KeyAction::pause, true, true},
    {true, KeyAction::pause, true, std::nullopt},
    {false, KeyAction::pause_or_resume, true, true},
    {true, KeyAction::pause_or_resume, false, false},
};

TEST(Player, PlayOnlyResumesAndPauseOnlyPauses) {
    for (const PlayPauseCase& c : play_pause_cases) {
        Rig rig;
        Player player(*rig.clock);
        rig.clock->move_to(3000);
        if (c.paused_before) rig.clock->pause();
        const PlayerStep step = player.apply(c.action);
        const std::string what = std::to_string(static_cast<int>(c.action)) + (c.paused_before ? " paused" : "");
        EXPECT_EQ(rig.clock->paused(), c.paused_after) << what;
        EXPECT_EQ(step.music_paused, c.music_paused) << what;
        // Resuming sets the music to the tick; nothing else moves it.
        EXPECT_EQ(step.music_seconds.has_value(), c.music_paused == false) << what;
        EXPECT_FALSE(step.moved) << what;
        EXPECT_EQ(rig.clock->now(), 3000u) << what;
    }
}

TEST(Player, ActionsThatAreNoControlsLeaveTheClockAndTheMusic) {
    for (KeyAction action : {KeyAction::none, KeyAction::end_show, KeyAction::toggle_full_screen,
                             KeyAction::print_moment}) {
        Rig rig;
        Player player(*rig.clock);
        rig.clock->move_to(3000);
        const PlayerStep step = player.apply(action);
        EXPECT_EQ(rig.clock->now(), 3000u) << static_cast<int>(action);
        EXPECT_FALSE(step.ends_show);
        EXPECT_FALSE(step.music_seconds.has_value());
        EXPECT_FALSE(step.music_paused.has_value());
    }
}

TEST(Player, TheStartOptionOfAPausedMomentStartsThereAgain) {
    for (Ticks tick : {Ticks{0}, Ticks{1}, Ticks{5826}, Ticks{25099}}) {
        Rig rig;
        Player player(*rig.clock);
        rig.clock->move_to(tick);
        player.apply(KeyAction::pause_or_resume);
        rig.pass(5 * second);
        const std::string option = player.start_option();
        ASSERT_TRUE(option.starts_with("--start ")) << option;
        EXPECT_EQ(parse_moment(option.substr(8)).tick, tick) << option;
    }
}

TEST(Player, TheTimelineShowsForTwoSecondsAfterATouch) {
    Rig rig;
    Player player(*rig.clock);
    EXPECT_FALSE(player.timeline_shown(counter_base));
    player.touch(counter_base);
    EXPECT_TRUE(player.timeline_shown(counter_base));
    EXPECT_TRUE(player.timeline_shown(counter_base + 2 * second - 1));
    EXPECT_FALSE(player.timeline_shown(counter_base + 2 * second));
    player.touch(counter_base + 3 * second);
    EXPECT_TRUE(player.timeline_shown(counter_base + 4 * second));
}

}  // namespace
}  // namespace tavir
