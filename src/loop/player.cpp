#include "player.hpp"

#include "moment.hpp"

namespace tavir {

Ticks previous_scene_start(Ticks tick) {
    Ticks target = 0;
    for (const Scene& scene : show_scenes()) {
        const Ticks start = static_cast<Ticks>(scene.first_tick);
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

PlayerStep Player::apply(KeyAction action) {
    const int64_t tick = clock_.now();
    switch (action) {
        case KeyAction::pause_or_resume: return pause_or_resume();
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
        case KeyAction::print_moment: return {};
    }
    return {};
}

std::string Player::start_option() { return "--start " + moment_text(clock_.now()); }

}  // namespace tavir
