// MPRIS's times and calls for the show, apart from the bus.
#include "platform/linux/mpris_model.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace tavir {
namespace {

using Kind = MediaCommand::Kind;

// Checks the arithmetic between ticks, microseconds and the show's position, with the clock passed
// in as a number so that nothing waits. The first test pins the conversion both ways: a tick's
// microsecond is rounded up, the first that belongs to it, so one less falls in the tick before.
// The others build on it, publishing a state at a given time and then asking the model for a
// position or a command.
TEST(MprisModel, EveryTicksMicrosecondNamesThatTickAndTheOneBeforeTheTickBefore) {
    for (Ticks tick = 0; tick <= static_cast<Ticks>(show_end_tick); ++tick) {
        const int64_t at = microseconds_at_tick(tick);
        ASSERT_EQ(ticks_in_microseconds(at), tick) << tick;
        if (tick > 0) {
            ASSERT_EQ(ticks_in_microseconds(at - 1), tick - 1) << tick;
        }
    }
    EXPECT_EQ(microseconds_at_tick(728), 4998212);
    EXPECT_EQ(microseconds_at_tick(show_end_tick), 172328447);
}

MediaState state(bool playing, Ticks tick, double rate = 1.0) {
    return {"TAVIR", "quorlen and friends", playing, tick, rate, static_cast<Ticks>(show_end_tick)};
}

TEST(MprisModel, ThePositionGoesOnInRealTimeOnlyWhilePlayingAndStaysWithinTheShow) {
    MprisModel model;
    model.publish(state(false, 5826), 1000000);
    EXPECT_EQ(model.position(1000000), microseconds_at_tick(5826));
    EXPECT_EQ(model.position(9000000), microseconds_at_tick(5826));
    EXPECT_STREQ(model.playback_status(), "Paused");

    model.publish(state(true, 5826), 2000000);
    EXPECT_STREQ(model.playback_status(), "Playing");
    EXPECT_EQ(model.position(2000000), microseconds_at_tick(5826));
    EXPECT_EQ(model.position(3500000), microseconds_at_tick(5826) + 1500000);
    // The rate scales the time gone by: 2000000 microseconds at 0.5 add 1000000 to the position.
    model.publish(state(true, 5826, 0.5), 2000000);
    EXPECT_EQ(model.position(4000000), microseconds_at_tick(5826) + 1000000);
    // Past the end, the end, which the show's last pass reaches.
    model.publish(state(true, 25000), 0);
    // Tick 25000 is less than a second from the end, so 60 s later the sum is far past it and is
    // held at the length.
    EXPECT_EQ(model.position(60000000), model.length());
    EXPECT_EQ(model.length(), microseconds_at_tick(show_end_tick));
}

struct SeekCase {
    int64_t offset;
    int64_t ticks;
};

// Whole ticks towards zero, back as forward: 5 s is 728 ticks either way,
// as Left and Right move; no offset overflows.
constexpr SeekCase seek_cases[] = {
    {5000000, 728},
    {-5000000, -728},
    {0, 0},
    {6865, 0},
    {6866, 1},
    {-6866, -1},
    {std::numeric_limits<int64_t>::max(), 1343403502646295},
    {std::numeric_limits<int64_t>::min(), -1343403502646295},
};

// seek needs no published state and does not limit its result to the show, as the two extreme
// offsets show.
TEST(MprisModel, SeekIsASeekByTheOffsetsWholeTicks) {
    for (const SeekCase& c : seek_cases) {
        EXPECT_EQ(MprisModel::seek(c.offset), (MediaCommand{Kind::seek_by, c.ticks})) << c.offset;
    }
}

struct PositionCase {
    const char* track;
    int64_t position;
    // Empty where the call must be ignored, with no command at all.
    std::optional<int64_t> tick;
};

TEST(MprisModel, SetPositionMovesOnlyThisTrackAndOnlyWithinIt) {
    MprisModel model;
    model.publish(state(true, 100), 0);
    // Both ends of the track are allowed, 0 and the length itself; one microsecond outside either
    // is ignored, not clamped. The track must match in full: an id that merely begins with it is
    // refused.
    const PositionCase cases[] = {
        {mpris_track_id, 10000000, 1456},
        {mpris_track_id, 0, 0},
        {mpris_track_id, model.length(), show_end_tick},
        {mpris_track_id, model.length() + 1, std::nullopt},
        {mpris_track_id, -1, std::nullopt},
        {"/org/mpris/MediaPlayer2/TrackList/NoTrack", 10000000, std::nullopt},
        {"/org/mpris/MediaPlayer2/tavir/show/old", 10000000, std::nullopt},
    };
    for (const PositionCase& c : cases) {
        const std::optional<MediaCommand> command = model.set_position(c.track, c.position);
        const std::optional<MediaCommand> expected =
            c.tick ? std::optional<MediaCommand>(MediaCommand{Kind::seek_to, *c.tick}) : std::nullopt;
        EXPECT_EQ(command, expected) << c.track << " " << c.position;
    }
}

}  // namespace
}  // namespace tavir
