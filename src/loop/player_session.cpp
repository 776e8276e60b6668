#include "player_session.hpp"

namespace tavir {

PlayerStep PlayerSession::take(const Control& control, uint64_t count) {
    if (control.action == KeyAction::none && !control.seek_to) return {};
    player_.touch(count);
    if (control.action == KeyAction::print_moment) {
        print_line_(player_.start_option());
        return {};
    }
    const PlayerStep step = control.seek_to ? player_.move_to(*control.seek_to) : player_.apply(control.action);
    // Silence first and sound last, so no stretch of the old place is heard.
    if (step.music_paused == true) song_.set_paused(true);
    if (step.music_seconds) song_.set_position(*step.music_seconds);
    if (step.music_paused == false) song_.set_paused(false);
    if (step.ends_show) ends_show_ = true;
    return step;
}

TimelineView PlayerSession::view(uint64_t count) {
    return {clock_.now(), clock_.paused(), player_.timeline_shown(count)};
}

}  // namespace tavir
