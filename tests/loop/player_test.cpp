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
// About 145.65 ticks, so a pass in seconds ends partway through a tick. Where a test needs an
// exact number of ticks it passes multiples of 8192 instead.
constexpr uint64_t second = counter_rate;

// The clock reads the counter again at each question, so the counter is declared first and
// outlives it. The clock is optional because it may be built only once the counter holds its
// starting value.
struct Rig {
    CallLog log;
    NullCounter counter{log};
    std::optional<TickClock> clock;

    Rig() {
        // Must come before the clock is built: the count at that moment is the clock's start,
        // which the first test passes to ticks_between.
        counter.value = counter_base;
        clock.emplace(counter);
    }
    void pass(uint64_t counts) { counter.value += counts; }
};

TEST(TickClock, UntouchedCountsAsTheShowsClockAlways) {
    Rig rig;
    // The low word overflows 24059 counts after the start, so 100000 and the longer runs cross it.
    // 200 seconds is about 29130 ticks, past the show's end at 25100: the clock itself does not
    // stop there.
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
    // No next tick is coming while paused, yet the answer is one whole tick, not zero or what was
    // left of the tick at the pause.
    EXPECT_EQ(rig.clock->counts_to_next_tick(), counts_per_tick);
    // A second pause must not take a new hold on the count, or the 30 seconds already passed would
    // show up in the tick.
    rig.clock->pause();
    rig.pass(second);
    EXPECT_EQ(rig.clock->now(), paused_at);

    rig.clock->resume();
    EXPECT_FALSE(rig.clock->paused());
    EXPECT_EQ(rig.clock->now(), paused_at);
    rig.pass(8191);
    // At most, not exactly: the clock was 517 counts into its tick at the pause, and whether that
    // part survives is left open. If it does, the tick turns before 8191 counts are up. A full
    // 8192 counts gives exactly one tick either way.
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
    // Where inside tick 20000 the move lands is not fixed, so the test asks the clock and then
    // holds it to the answer: one count less must still be 20000, and the last count must turn it.
    const uint64_t to_next = rig.clock->counts_to_next_tick();
    EXPECT_GE(to_next, 1u);
    EXPECT_LE(to_next, counts_per_tick);
    rig.pass(to_next - 1);
    EXPECT_EQ(rig.clock->now(), 20000u);
    rig.pass(1);
    EXPECT_EQ(rig.clock->now(), 20001u);

    rig.clock->pause();
    // A move while paused changes the tick and keeps the pause. The ten seconds after it are
    // dropped, so three ticks' worth of counts after the resume give 7 + 3 = 10.
    rig.clock->move_to(7);
    rig.pass(10 * second);
    EXPECT_TRUE(rig.clock->paused());
    EXPECT_EQ(rig.clock->now(), 7u);
    rig.clock->resume();
    rig.pass(8192 * 3);
    EXPECT_EQ(rig.clock->now(), 10u);
}

// One press and where it must land. Landings are held within 0 and 25100, and reaching 25100 is
// what ends the show: forward from 24371 gives 25099 and the show goes on, from 24372 gives 25100
// and it ends, and from 25000 the sum 25728 is cut to 25100.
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
    {10000, KeyAction::to_end, 25100, true},
    {0, KeyAction::to_end, 25100, true},
};

TEST(Player, SeeksAndJumpsLandOnTheirTickAndSetTheMusicThere) {
    for (bool paused : {false, true}) {
        for (const ControlCase& c : controls) {
            Rig rig;
            Player player(*rig.clock);
            rig.clock->move_to(c.from);
            // The pause is put on the clock, not pressed through the player, so the player has to
            // go by the clock's own state.
            if (paused) rig.clock->pause();
            const PlayerStep step = player.apply(c.action);
            const std::string what = std::to_string(c.from) + " action " + std::to_string(static_cast<int>(c.action)) +
                                     (paused ? " paused" : "");
            EXPECT_EQ(rig.clock->now(), c.to) << what;
            EXPECT_EQ(step.ends_show, c.ends_show) << what;
            // Holds even where the tick stays the same, as with back at 0: the press still counts
            // as a move and the music is still set.
            EXPECT_TRUE(step.moved) << what;
            ASSERT_TRUE(step.music_seconds.has_value()) << what;
            // The position comes from the tick landed on, after any cut to the show's range, so
            // music and picture stay together. Back from 500 sets the music to 0 s, not to a
            // negative time.
            EXPECT_EQ(*step.music_seconds, seconds_at_tick(c.to)) << what;
            // A seek keeps a pause, except to the end, whose fade needs the music.
            EXPECT_EQ(rig.clock->paused(), paused && !c.ends_show) << what;
            // An empty music_paused means the music's pause is left as it is. A value appears only
            // when the press changes it: here, when a paused show jumps to its end and must play
            // again.
            EXPECT_EQ(step.music_paused, paused && c.ends_show ? std::optional<bool>(false) : std::nullopt) << what;
        }
    }
}

TEST(Player, ATickStepMovesOneTickAndPausesAndStepsBackToZeroAtMost) {
    struct StepCase {
        Ticks from;
        KeyAction action;
        Ticks to;
    };
    const StepCase steps[] = {{5000, KeyAction::step_forward, 5001}, {5000, KeyAction::step_back, 4999},
                              {0, KeyAction::step_back, 0},           {25098, KeyAction::step_forward, 25099}};
    for (bool paused : {false, true}) {
        for (const StepCase& c : steps) {
            Rig rig;
            Player player(*rig.clock);
            rig.clock->move_to(c.from);
            if (paused) rig.clock->pause();
            const PlayerStep step = player.apply(c.action);
            EXPECT_EQ(rig.clock->now(), c.to) << c.from;
            // A step leaves the clock paused whichever way it began. The music is told to pause
            // only if it was still playing.
            EXPECT_TRUE(rig.clock->paused()) << c.from;
            EXPECT_EQ(step.music_paused, paused ? std::nullopt : std::optional<bool>(true)) << c.from;
            // Comparing the optional with a plain number also fails when it is empty, so this
            // checks that the music was set at all.
            EXPECT_EQ(step.music_seconds, seconds_at_tick(c.to)) << c.from;
            // Ten seconds would be over 1400 ticks on a running clock, so this shows that the
            // step's pause really holds.
            rig.pass(10 * second);
            EXPECT_EQ(rig.clock->now(), c.to) << c.from;
        }
    }
    // Off the end, as any seek: the last pass and the fade, playing.
    Rig rig;
    Player player(*rig.clock);
    rig.clock->move_to(25099);
    const PlayerStep step = player.apply(KeyAction::step_forward);
    EXPECT_TRUE(step.ends_show);
    EXPECT_FALSE(rig.clock->paused());
}

// The first press pauses the clock and the rest act on it paused. Any part of a tick gained or
// lost in a step would add up over ten of them.
TEST(Player, TenStepsForwardAndTenBackReturnToTheTick) {
    Rig rig;
    Player player(*rig.clock);
    rig.clock->move_to(9000);
    for (int i = 0; i < 10; ++i) player.apply(KeyAction::step_forward);
    EXPECT_EQ(rig.clock->now(), 9010u);
    for (int i = 0; i < 10; ++i) player.apply(KeyAction::step_back);
    EXPECT_EQ(rig.clock->now(), 9000u);
}

TEST(Player, ADigitSeeksToItsTenthOfTheShow) {
    for (int tenths = 0; tenths <= 9; ++tenths) {
        Rig rig;
        Player player(*rig.clock);
        rig.clock->move_to(12345);
        // The digit travels in the Control beside the action. The target is a tenth of 25100 times
        // the digit, whatever the tick before: 5 gives 12550, and 9 gives 22590, still short of
        // the end.
        const PlayerStep step = player.apply(Control{KeyAction::seek_tenths, std::nullopt, tenths});
        EXPECT_EQ(rig.clock->now(), static_cast<Ticks>(2510 * tenths)) << tenths;
        EXPECT_EQ(step.music_seconds, seconds_at_tick(2510 * tenths)) << tenths;
        EXPECT_FALSE(step.ends_show);
    }
}

TEST(Player, TheSpeedStepsThroughItsLadderAndStopsAtEachEnd) {
    Rig rig;
    Player player(*rig.clock);
    // One run on one player, each press starting from the speed the last one left. The rungs are
    // uneven: faster goes from 1.5 straight to 2. A press at either end keeps the speed but still
    // gives the full answer.
    const std::pair<KeyAction, const char*> presses[] = {
        {KeyAction::faster, "1.25"}, {KeyAction::faster, "1.5"},  {KeyAction::faster, "2"},
        {KeyAction::faster, "2"},    {KeyAction::normal_speed, "1"}, {KeyAction::slower, "0.75"},
        {KeyAction::slower, "0.5"},  {KeyAction::slower, "0.25"}, {KeyAction::slower, "0.25"},
        {KeyAction::faster, "0.5"},
    };
    for (const auto& [action, speed] : presses) {
        // The extra 77 counts shift where in a tick each change falls. At the changing speeds the
        // ten passes come to about 10500 ticks, so the show's end stays out of reach.
        rig.pass(1000 * 8192 + 77);
        const Ticks at = rig.clock->now();
        const PlayerStep step = player.apply(action);
        EXPECT_EQ(step.note, std::string("speed ") + speed + "\xc3\x97");
        ASSERT_TRUE(step.music_speed.has_value());
        // The clock keeps its speed as a whole number of quarters, so 1.25 is 5 and the division
        // is exact.
        EXPECT_DOUBLE_EQ(*step.music_speed, rig.clock->speed_quarters() / 4.0);
        // The music is set again at the tick the speed changed at.
        EXPECT_EQ(step.music_seconds, seconds_at_tick(at)) << speed;
        EXPECT_EQ(rig.clock->now(), at) << speed;
    }
}

TEST(TickClock, AtASpeedTicksPassThatMuchFasterAndTheNextTickIsWhereItSays) {
    for (int quarters : speed_ladder) {
        Rig rig;
        // With the 517 counts of the start this is 817 counts into tick 5, so the speed changes in
        // the middle of a tick and must not move it.
        rig.pass(5 * 8192 + 300);
        rig.clock->set_speed(quarters);
        const Ticks from = rig.clock->now();
        EXPECT_EQ(from, 5u);
        rig.pass(4 * second);
        // 4 s of counts at quarters / 4: within a tick of the exact figure.
        const double expected = 4.0 * quarters / 4.0 * counter_rate / counts_per_tick;
        // Both readings are cut to whole ticks, so their difference can be off by just under one.
        // At 8 quarters about 1165 ticks are expected.
        EXPECT_NEAR(rig.clock->now() - from, expected, 1.0) << quarters;
        // At 3 quarters a tick lasts 8192 * 4 / 3 = 10922.67 counts, so the counts to the next
        // tick must be rounded up, and some ticks are a count longer than others. Fifty in a row
        // show that the rounding does not build up.
        for (int i = 0; i < 50; ++i) {
            const Ticks before = rig.clock->now();
            const uint64_t to_next = rig.clock->counts_to_next_tick();
            // Zero would make to_next - 1 wrap round to a huge unsigned count.
            ASSERT_GE(to_next, 1u);
            rig.pass(to_next - 1);
            ASSERT_EQ(rig.clock->now(), before) << quarters;
            rig.pass(1);
            ASSERT_EQ(rig.clock->now(), before + 1) << quarters;
        }
    }
}

TEST(Player, MuteAndVolumeSayWhatTheyDidAndHoldTheirLevel) {
    Rig rig;
    Player player(*rig.clock);
    struct LevelCase {
        KeyAction action;
        double level;
        const char* note;
    };
    // One run on one player: volume up at 100% stays there, unmuting brings back the 80% from
    // before, and volume down while muted both unmutes and steps from 80 to 70.
    const LevelCase presses[] = {
        {KeyAction::volume_up, 1.0, "volume 100%"},   {KeyAction::volume_down, 0.9, "volume 90%"},
        {KeyAction::volume_down, 0.8, "volume 80%"},  {KeyAction::toggle_mute, 0.0, "muted"},
        {KeyAction::toggle_mute, 0.8, "volume 80%"},  {KeyAction::toggle_mute, 0.0, "muted"},
        {KeyAction::volume_down, 0.7, "volume 70%"},
    };
    for (const LevelCase& c : presses) {
        const PlayerStep step = player.apply(c.action);
        ASSERT_TRUE(step.music_level.has_value()) << c.note;
        EXPECT_NEAR(*step.music_level, c.level, 1e-9) << c.note;
        EXPECT_EQ(step.note, c.note);
    }
    // From 70%, seven presses reach 0 and the other two must stay there. The next press still says
    // its level.
    for (int i = 0; i < 9; ++i) player.apply(KeyAction::volume_down);
    EXPECT_EQ(player.apply(KeyAction::volume_down).note, "volume 0%");
    // Seeks leave the level alone.
    EXPECT_FALSE(player.apply(KeyAction::forward).music_level.has_value());
    EXPECT_EQ(player.listening().volume_percent, 0);
}

TEST(Player, TheMusicPositionIsTheTicksTime) {
    // Written out as figures, because the other tests compare with seconds_at_tick itself and
    // would follow a wrong rate or tick length. 728 * 8192 counts fall just short of 5 s, since 5
    // s is cut to whole ticks.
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
    // Pausing gives no position. The music gets one on resuming, from the held tick, so it rejoins
    // the picture wherever it had stopped itself.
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
    // Empty where the press finds the show already as it asks, so the music is not told again.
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
        // Resuming sets the music's position but is no move: moved speaks of the tick, which stays
        // at 3000.
        EXPECT_FALSE(step.moved) << what;
        EXPECT_EQ(rig.clock->now(), 3000u) << what;
    }
}

TEST(Player, ActionsThatAreNoControlsLeaveTheClockAndTheMusic) {
    // Ending the show by key is among these: the player reports no end for it, as ends_show stands
    // for reaching the last tick.
    for (KeyAction action : {KeyAction::none, KeyAction::end_show, KeyAction::toggle_full_screen,
                             KeyAction::print_moment, KeyAction::save_frame}) {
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
    // Ticks 0 and 1 check that the option's text is fine enough to tell neighbours apart, and
    // 25099 is the last tick before the end.
    for (Ticks tick : {Ticks{0}, Ticks{1}, Ticks{5826}, Ticks{25099}}) {
        Rig rig;
        Player player(*rig.clock);
        rig.clock->move_to(tick);
        player.apply(KeyAction::pause_or_resume);
        // The option must name the held tick, not where the counter has got to since.
        rig.pass(5 * second);
        const std::string option = player.start_option();
        ASSERT_TRUE(option.starts_with("--start ")) << option;
        // The prefix is 8 characters long, and what follows must parse back to the same tick. The
        // assertion above also keeps substr from throwing on a shorter text.
        EXPECT_EQ(parse_moment(option.substr(8)).tick, tick) << option;
    }
}

TEST(Player, TheTimelineShowsForTwoSecondsAfterATouch) {
    Rig rig;
    Player player(*rig.clock);
    EXPECT_FALSE(player.timeline_shown(counter_base));
    player.touch(counter_base);
    EXPECT_TRUE(player.timeline_shown(counter_base));
    // The moments are given as counts, so the rig's counter stays put. The two seconds include
    // their first count and not the one at their end. A later touch starts them afresh.
    EXPECT_TRUE(player.timeline_shown(counter_base + 2 * second - 1));
    EXPECT_FALSE(player.timeline_shown(counter_base + 2 * second));
    player.touch(counter_base + 3 * second);
    EXPECT_TRUE(player.timeline_shown(counter_base + 4 * second));
}

}  // namespace
}  // namespace tavir
