// The show's tick clock: ticks since it was started, read from a counter.
// A player can pause it, move it to another tick and run it faster or
// slower; untouched, it counts exactly as the show's clock always has.
#pragma once

#include <cstdint>

#include "ports/counter.hpp"
#include "core/show/timing.hpp"

namespace tavir {

class TickClock {
public:
    // The moment of construction is tick 0.
    explicit TickClock(Counter& counter) : counter_(counter), start_(counter.read()) {}

    Ticks now() { return paused_ ? base_ : base_ + ticks_since_start(counter_.read()); }

    // Counts from now until the clock shows the next tick; while paused, one
    // tick's counts, so a caller that waits on it still comes back to look.
    uint64_t counts_to_next_tick() {
        if (paused_) return counts_per_tick;
        const uint64_t now_count = counter_.read();
        const uint64_t next = uint64_t{ticks_since_start(now_count)} + 1;
        // The first whole 1024-count unit that reaches it at this speed.
        const uint64_t units = (next * units_per_tick * normal_speed + quarters_ - 1) / quarters_;
        return (start_ / 1024 + units) * 1024 - now_count;
    }

    // Runs at quarters / 4 of the show's pace from this moment on, at the
    // tick it shows now.
    void set_speed(int quarters) {
        move_to(now());
        quarters_ = quarters;
    }
    int speed_quarters() const { return quarters_; }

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

    // The show's own pace, in quarters.
    static constexpr int normal_speed = 4;

private:
    static constexpr uint64_t units_per_tick = counts_per_tick / 1024;

    // At the show's own pace exactly ticks_between; at another, the same
    // 1024-count units, scaled.
    Ticks ticks_since_start(uint64_t now_count) const {
        if (quarters_ == normal_speed) return ticks_between(start_, now_count);
        const uint64_t units = now_count / 1024 - start_ / 1024;
        return static_cast<Ticks>(units * static_cast<uint64_t>(quarters_) / (units_per_tick * normal_speed));
    }

    Counter& counter_;
    uint64_t start_;
    // The tick at start_, and while paused the tick shown.
    Ticks base_ = 0;
    bool paused_ = false;
    int quarters_ = normal_speed;
};

}  // namespace tavir
