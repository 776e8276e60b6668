/*
 * Carries out player controls on the tick clock and reports what the music must do about them.
 * apply picks the action, the clock is changed at once, and the returned PlayerStep holds only the
 * music changes that follow, with unset fields meaning "leave it". Seeks, scene jumps and single
 * ticks all pass through move_to, which keeps the range and decides when the show ends.
 */
#include "player.hpp"

#include <algorithm>
#include <iterator>

#include "moment.hpp"

namespace tavir {

Ticks previous_scene_start(Ticks tick) {
    Ticks target = 0;
    for (const Scene& scene : show_scenes()) {
        const Ticks start = static_cast<Ticks>(scene.first_tick);
        // Later matches overwrite earlier ones, so the scenes must come in ascending order. A
        // scene counts only once scene_restart_ticks have passed since its start; before that, the
        // scene before it stays the target, or 0 if there is none.
        if (start + scene_restart_ticks <= tick) target = start;
    }
    return target;
}

Ticks next_scene_start(Ticks tick) {
    for (const Scene& scene : show_scenes()) {
        const Ticks start = static_cast<Ticks>(scene.first_tick);
        if (start > tick) return start;
    }
    return static_cast<Ticks>(show_end_tick);
}

PlayerStep Player::move_to(int64_t tick) {
    PlayerStep step;
    if (tick >= show_end_tick) {
        // The end as the show reaches it: music playing, the fade from 25100.
        tick = show_end_tick;
        step.ends_show = true;
        // A paused clock would hold the show at its last tick, so reaching the end resumes it and
        // tells the music to play.
        if (clock_.paused()) {
            clock_.resume();
            step.music_paused = false;
        }
    }
    if (tick < 0) tick = 0;
    clock_.move_to(static_cast<Ticks>(tick));
    step.music_seconds = seconds_at_tick(tick);
    step.moved = true;
    return step;
}

PlayerStep Player::pause_or_resume() { return clock_.paused() ? resume() : pause(); }

PlayerStep Player::pause() {
    PlayerStep step;
    if (clock_.paused()) return step;
    clock_.pause();
    step.music_paused = true;
    return step;
}

PlayerStep Player::resume() {
    PlayerStep step;
    if (!clock_.paused()) return step;
    clock_.resume();
    step.music_seconds = seconds_at_tick(clock_.now());
    step.music_paused = false;
    return step;
}

// A tick step pauses first, as a frame step does in any player.
PlayerStep Player::step_by(int64_t ticks) {
    const bool was_playing = !clock_.paused();
    clock_.pause();
    PlayerStep step = move_to(int64_t{clock_.now()} + ticks);
    // At the end move_to has already resumed the clock and asked for music, and a pause set here
    // would undo that. If the clock was paused before, the music is silent already.
    if (was_playing && !step.ends_show) step.music_paused = true;
    return step;
}

// The music is set to the tick again at the new speed: what the device
// had queued at the old one would otherwise stay between them.
PlayerStep Player::change_speed(int quarters) {
    clock_.set_speed(quarters);
    PlayerStep step;
    step.music_speed = quarters / static_cast<double>(TickClock::normal_speed);
    step.music_seconds = seconds_at_tick(clock_.now());
    step.note = speed_text(quarters);
    return step;
}

PlayerStep Player::change_listening(Listening next) {
    // Callers add or subtract a step without checking: 110 becomes 100 and -10 becomes 0.
    next.volume_percent = std::clamp(next.volume_percent, 0, 100);
    listening_ = next;
    PlayerStep step;
    step.music_level = next.level();
    step.note = next.muted ? "muted" : "volume " + std::to_string(next.volume_percent) + "%";
    return step;
}

std::string speed_text(int quarters) {
    std::string text = "speed " + std::to_string(quarters / 4);
    const char* fractions[] = {"", ".25", ".5", ".75"};
    // For 5 quarters, 5 / 4 gives "1" and 5 % 4 picks ".25", so the text reads "speed 1.25" and
    // the sign.
    return text + fractions[quarters % 4] + "\xc3\x97";  // U+00D7, the multiplication sign, in UTF-8
}

PlayerStep Player::apply(const Control& control) {
    // Held as a signed 64-bit number so that a seek back from near the start goes below zero,
    // where move_to clamps it, instead of wrapping.
    const int64_t tick = clock_.now();
    const int quarters = clock_.speed_quarters();
    // The steps below move to a neighbour of this entry, so the clock's speed should be one on the
    // ladder. At either end the speed stays, but the note is still shown; faster from 6 goes to 8.
    const int* const rung = std::find(std::begin(speed_ladder), std::end(speed_ladder), quarters);
    switch (control.action) {
        case KeyAction::pause_or_resume: return pause_or_resume();
        case KeyAction::step_forward: return step_by(1);
        case KeyAction::step_back: return step_by(-1);
        case KeyAction::slower: return change_speed(rung == std::begin(speed_ladder) ? quarters : *(rung - 1));
        case KeyAction::faster: return change_speed(rung + 1 >= std::end(speed_ladder) ? quarters : *(rung + 1));
        case KeyAction::normal_speed: return change_speed(TickClock::normal_speed);
        case KeyAction::toggle_mute: return change_listening({listening_.volume_percent, !listening_.muted});
        // Both volume keys pass false for muted, so changing the volume also ends a mute.
        case KeyAction::volume_up:
            return change_listening({listening_.volume_percent + volume_step_percent, false});
        case KeyAction::volume_down:
            return change_listening({listening_.volume_percent - volume_step_percent, false});
        // Multiplying before dividing keeps the tenths exact: 5 gives 25100 * 5 / 10 = 12550.
        case KeyAction::seek_tenths: return move_to(int64_t{show_end_tick} * control.tenths / 10);
        case KeyAction::to_end: return move_to(show_end_tick);
        case KeyAction::play: return resume();
        case KeyAction::pause: return pause();
        case KeyAction::back: return move_to(tick - seek_step_ticks);
        case KeyAction::forward: return move_to(tick + seek_step_ticks);
        case KeyAction::previous_scene: return move_to(previous_scene_start(static_cast<Ticks>(tick)));
        case KeyAction::next_scene: return move_to(next_scene_start(static_cast<Ticks>(tick)));
        case KeyAction::beginning: return move_to(0);
        case KeyAction::none:
        case KeyAction::end_show:
        case KeyAction::toggle_full_screen:
        case KeyAction::print_moment:
        case KeyAction::save_frame:
        case KeyAction::toggle_help: return {};
    }
    return {};
}

std::string Player::start_option() { return "--start " + minutes_text(clock_.now()); }

}  // namespace tavir
