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
// The speeds [ and ] step through, in quarters of the show's own pace.
constexpr int speed_ladder[] = {1, 2, 3, 4, 5, 6, 8};
// Up and Down move the listener's volume this far, in percent, within 0..100.
constexpr int volume_step_percent = 10;

// "speed 0.5×", "speed 1.25×" for a speed in quarters.
std::string speed_text(int quarters);

// What the listener hears at: the volume, muted or not.
struct Listening {
    int volume_percent = 100;
    bool muted = false;

    double level() const { return muted ? 0.0 : volume_percent / 100.0; }
};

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
    // The music plays at this factor of its tempo from now on.
    std::optional<double> music_speed;
    // The listener's level changed to this.
    std::optional<double> music_level;
    // A short line saying what the control did, for the screen.
    std::string note;
};

class Player {
public:
    explicit Player(TickClock& clock) : clock_(clock) {}

    // Does what a player-mode control asks; none, end_show, print_moment,
    // save_frame, toggle_full_screen and toggle_help leave the clock as it is.
    PlayerStep apply(const Control& control);
    PlayerStep apply(KeyAction action) { return apply(Control{action, std::nullopt, 0}); }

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
    // The counter reading at which the timeline goes, once touched.
    std::optional<uint64_t> timeline_ends() const {
        return touched_ ? std::optional<uint64_t>(touched_at_ + timeline_counts) : std::nullopt;
    }

    const Listening& listening() const { return listening_; }

private:
    PlayerStep pause_or_resume();
    PlayerStep step_by(int64_t ticks);
    PlayerStep change_speed(int quarters);
    PlayerStep change_listening(Listening next);
    PlayerStep pause();
    PlayerStep resume();

    TickClock& clock_;
    Listening listening_;
    // Not a std::optional: GCC 12 at -O1 takes its value for unset where it is read.
    bool touched_ = false;
    uint64_t touched_at_ = 0;
};

// The scene start a previous- or next-scene jump from tick lands on; past the
// last scene, the picture's end.
Ticks previous_scene_start(Ticks tick);
Ticks next_scene_start(Ticks tick);

}  // namespace tavir
