// The show's tick clock: ticks since it was started, read from a counter.
// A player can pause it and move it to another tick; untouched, it counts
// exactly as the show's clock always has.
#pragma once

#include <cstdint>

#include "ports/counter.hpp"
#include "core/show/timing.hpp"

namespace tavir {

class TickClock {
public:
    // The moment of construction is tick 0.
    explicit TickClock(Counter& counter) : counter_(counter), start_(counter.read()) {}

    Ticks now() { return paused_ ? base_ : base_ + ticks_between(start_, counter_.read()); }

    // Counts from now until the clock shows the next tick; while paused, one
    // tick's counts, so a caller that waits on it still comes back to look.
    uint64_t counts_to_next_tick() {
        if (paused_) return counts_per_tick;
        const uint64_t now_count = counter_.read();
        return tick_start_count(start_, ticks_between(start_, now_count) + 1) - now_count;
    }

    // The tick stays where it is until resume; pausing twice changes nothing.
    void pause() {
        if (paused_) return;
        base_ = now();
        paused_ = true;
    }

    // Counting goes on from the paused tick, as from a fresh start there.
    void resume() {
        if (!paused_) return;
        start_ = counter_.read();
        paused_ = false;
    }

    bool paused() const { return paused_; }

    // This moment becomes tick; a paused clock stays paused there.
    void move_to(Ticks tick) {
        base_ = tick;
        start_ = counter_.read();
    }

private:
    Counter& counter_;
    uint64_t start_;
    // The tick at start_, and while paused the tick shown.
    Ticks base_ = 0;
    bool paused_ = false;
};

}  // namespace tavir
