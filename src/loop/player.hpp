// Player mode's controls over the tick clock: pause, seek, scene jumps, the
// beginning, and what the music must do after each, plus when the timeline
// is on screen. The show without controls never touches any of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "key_map.hpp"
#include "tick_clock.hpp"

namespace tavir {

// A seek moves this far: 5 s of show time, whole ticks.
constexpr Ticks seek_step_ticks = static_cast<Ticks>(5 * counter_rate / counts_per_tick);
// Within this much of a scene's start, "previous" goes to the scene before.
constexpr Ticks scene_restart_ticks = static_cast<Ticks>(2 * counter_rate / counts_per_tick);
// The timeline stays on screen this long after a control or a pointer move.
constexpr uint64_t timeline_counts = 2 * counter_rate;

// What follows a control.
struct PlayerStep {
    // The show goes to its end: the last pass at tick 25100, then the fade.
    bool ends_show = false;
    // The clock was moved: a seek, a jump or the beginning.
    bool moved = false;
    // Where to set the music, in seconds, after a seek, a jump or a resume.
    std::optional<double> music_seconds;
    // The music is silent from now on (pause), or plays again (resume, end).
    std::optional<bool> music_paused;
};

class Player {
public:
    explicit Player(TickClock& clock) : clock_(clock) {}

    // Does what a player-mode action asks; none, end_show, print_moment and
    // toggle_full_screen leave the clock as it is.
    PlayerStep apply(KeyAction action);

    // Moves the clock to tick, clamped at 0; 25100 or beyond ends the show
    // there. A paused clock stays paused, short of the end.
    PlayerStep move_to(int64_t tick);

    // "--start TIME" for the clock's tick, which starts the show there again.
    std::string start_option();

    // A control or a pointer move at counter reading count shows the timeline.
    void touch(uint64_t count) {
        touched_ = true;
        touched_at_ = count;
    }
    bool timeline_shown(uint64_t count) const { return touched_ && count - touched_at_ < timeline_counts; }

private:
    PlayerStep pause_or_resume();
    PlayerStep pause();
    PlayerStep resume();

    TickClock& clock_;
    // Not a std::optional: GCC 12 at -O1 takes its value for unset where it is read.
    bool touched_ = false;
    uint64_t touched_at_ = 0;
};

// The scene start a previous- or next-scene jump from tick lands on; past the
// last scene, the picture's end.
Ticks previous_scene_start(Ticks tick);
Ticks next_scene_start(Ticks tick);

}  // namespace tavir
