/*
 * Connects player controls to the clock, the song and the screen. take hands a control to the
 * Player, which moves the clock, then apply passes the resulting step to the song; view and
 * next_change tell the display what to draw and when it will next change. Counts passed in must
 * come from one counter that does not run backwards, since ages are unsigned differences.
 */
#include "player_session.hpp"

#include <algorithm>

#include "moment.hpp"

namespace tavir {

PlayerStep PlayerSession::take(const Control& control, uint64_t count) {
    // A control may carry a seek target with no action, so none alone is not enough to ignore it.
    if (control.action == KeyAction::none && !control.seek_to) return {};
    if (control.action == KeyAction::toggle_help) {
        help_ = !help_;
        return {};
    }
    player_.touch(count);
    if (control.action == KeyAction::print_moment) {
        const std::string line = player_.start_option();
        outlets_.print_line(line);
        outlets_.copy_text(line);
        set_note("copied " + line, count);
        return {};
    }
    if (control.action == KeyAction::save_frame) {
        // The outlet's answer becomes the note; an empty answer shows none.
        set_note(outlets_.save_frame(clock_.now()), count);
        return {};
    }
    const PlayerStep step = control.seek_to ? player_.move_to(*control.seek_to) : player_.apply(control);
    apply(step);
    if (!step.note.empty()) set_note(step.note, count);
    return step;
}

void PlayerSession::apply(const PlayerStep& step) {
    // Silence first and sound last, so no stretch of the old place is heard.
    if (step.music_paused == true) song_.set_paused(true);
    if (step.music_speed) song_.set_speed(*step.music_speed);
    if (step.music_level) song_.set_level(*step.music_level);
    if (step.music_seconds) song_.set_position(*step.music_seconds);
    if (step.music_paused == false) song_.set_paused(false);
    if (step.ends_show) ends_show_ = true;
}

void PlayerSession::restart() {
    ends_show_ = false;
    // Moving to 0 sets the song's position too, but leaves a paused clock paused.
    apply(player_.move_to(0));
}

void PlayerSession::set_note(std::string note, uint64_t count) {
    note_ = std::move(note);
    note_at_ = count;
}

TimelineView PlayerSession::view(uint64_t count) {
    if (!note_.empty() && count - note_at_ >= note_counts) note_.clear();
    TimelineView view;
    view.tick = clock_.now();
    view.paused = clock_.paused();
    view.shown = player_.timeline_shown(count) || hover_.has_value();
    view.help = help_;
    if (view.shown && hover_) {
        view.hover = hover_;
        view.preview = preview_.at(*hover_);
    }
    view.note = note_;
    return view;
}

std::optional<uint64_t> PlayerSession::next_change(uint64_t count) const {
    std::optional<uint64_t> next;
    const auto consider = [&](uint64_t at) {
        // A time equal to count has already passed, matching view, which drops the note at exactly
        // that reading. Of those still ahead the earliest wins.
        if (at > count) next = std::min(next.value_or(at), at);
    };
    if (const std::optional<uint64_t> timeline_end = player_.timeline_ends()) consider(*timeline_end);
    if (!note_.empty()) consider(note_at_ + note_counts);
    return next;
}

}  // namespace tavir
