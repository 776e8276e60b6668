// What MPRIS says of the show and what its calls ask of it, apart from the
// bus: times in microseconds, the one track's id, and the position between
// two publishes, which goes on in real time while the show plays.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ports/media_controls.hpp"

namespace tavir {

// The show is one track; a call naming any other is about a track that has gone.
constexpr const char* mpris_track_id = "/org/mpris/MediaPlayer2/tavir/show";

// The first microsecond of tick, so that it names that tick again.
int64_t microseconds_at_tick(Ticks tick);
// Whole ticks in a span of time, towards zero.
int64_t ticks_in_microseconds(int64_t microseconds);

class MprisModel {
public:
    // The show's state at monotonic time now (microseconds).
    void publish(const MediaState& state, int64_t now);
    const MediaState& state() const { return state_; }

    // "Playing" or "Paused".
    const char* playback_status() const { return state_.playing ? "Playing" : "Paused"; }
    int64_t length() const { return microseconds_at_tick(state_.length); }
    // Where the show is at monotonic time now, within the track.
    int64_t position(int64_t now) const;

    // Seek(Offset): from where the show is, by the ticks in offset.
    static MediaCommand seek(int64_t offset);
    // SetPosition(TrackId, Position): to position, unless it names another
    // track or lies outside this one, which MPRIS says are ignored.
    std::optional<MediaCommand> set_position(std::string_view track_id, int64_t position) const;

private:
    MediaState state_;
    int64_t published_at_ = 0;
};

}  // namespace tavir
