/*
 * Holds the last published state and computes from it where playback is now, so clients can ask at
 * any time without a new publish; it also turns their microseconds into ticks.
 */
#include "mpris_model.hpp"

#include <algorithm>

namespace tavir {
namespace {

// A tick is counts_per_tick / counter_rate seconds; a 128-bit product holds
// any tick's or any offset's microseconds exactly.
constexpr __int128 microsecond_counts = __int128{counts_per_tick} * 1000000;

}  // namespace

// Rounds up, while ticks_in_microseconds rounds down, so a tick survives the round trip: were a
// tick 2.5 microseconds long, tick 1 would give 3, and 3 / 2.5 gives 1 again.
int64_t microseconds_at_tick(Ticks tick) {
    return static_cast<int64_t>((__int128{tick} * microsecond_counts + counter_rate - 1) / counter_rate);
}

int64_t ticks_in_microseconds(int64_t microseconds) {
    return static_cast<int64_t>(__int128{microseconds} * counter_rate / microsecond_counts);
}

void MprisModel::publish(const MediaState& state, int64_t now) {
    state_ = state;
    published_at_ = now;
}

int64_t MprisModel::position(int64_t now) const {
    int64_t at = microseconds_at_tick(state_.tick);
    // At rate 2, 500000 microseconds since the publish add 1000000.
    if (state_.playing) at += static_cast<int64_t>(static_cast<double>(now - published_at_) * state_.rate);
    return std::clamp<int64_t>(at, 0, length());
}

MediaCommand MprisModel::seek(int64_t offset) { return {MediaCommand::Kind::seek_by, ticks_in_microseconds(offset)}; }

std::optional<MediaCommand> MprisModel::set_position(std::string_view track_id, int64_t position) const {
    if (track_id != mpris_track_id || position < 0 || position > length()) return std::nullopt;
    return MediaCommand{MediaCommand::Kind::seek_to, ticks_in_microseconds(position)};
}

}  // namespace tavir
