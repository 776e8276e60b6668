/*
 * Carries commands from the system's media controls to the player and the clock's state back to
 * them. Commands are polled one at a time and translated into the same controls that keys give; a
 * stop only sets a flag. The state is published once on opening and again after a step that
 * changed position, pause or speed. The controls and the clock are held by reference and must
 * outlive the link.
 */
#include "media_link.hpp"

namespace tavir {
namespace {

// Within the show, so that no far offset wraps around a tick's range.
Control seek_to(int64_t tick) {
    const int64_t end = show_end_tick;
    // The action stays none, so the receiver has to look at seek_to as well. At tick 100, an
    // offset of -500 lands on -400 and becomes 0.
    return {KeyAction::none, static_cast<Ticks>(tick < 0 ? 0 : tick > end ? end : tick)};
}

}  // namespace

Control control_for(const MediaCommand& command, Ticks now) {
    using Kind = MediaCommand::Kind;
    switch (command.kind) {
    case Kind::play: return {KeyAction::play, std::nullopt};
    case Kind::pause: return {KeyAction::pause, std::nullopt};
    case Kind::play_pause: return {KeyAction::pause_or_resume, std::nullopt};
    case Kind::stop: return {KeyAction::end_show, std::nullopt};
    case Kind::next: return {KeyAction::next_scene, std::nullopt};
    case Kind::previous: return {KeyAction::previous_scene, std::nullopt};
    // Widened before adding, so a step back past the beginning goes negative and is clamped
    // instead of wrapping.
    case Kind::seek_by: return seek_to(static_cast<int64_t>(now) + command.ticks);
    case Kind::seek_to: return seek_to(command.ticks);
    }
    return {};
}

MediaLink::MediaLink(MediaControls& controls, TickClock& clock) : controls_(controls), clock_(clock) {
    listed_ = controls_.open();
    publish(false);
}

MediaLink::~MediaLink() { controls_.close(); }

bool MediaLink::next_control(Control& control) {
    MediaCommand command;
    // A stop is noted and polling goes on, so commands queued behind it are still delivered; false
    // means the queue is empty.
    while (controls_.poll(command)) {
        control = control_for(command, clock_.now());
        if (control.action != KeyAction::end_show) return true;
        stopped_ = true;
    }
    return false;
}

void MediaLink::follow(const PlayerStep& step) {
    if (step.moved || step.music_paused || step.music_speed) publish(step.moved);
}

void MediaLink::publish(bool seeked) {
    // The divisor is a double, so speeds below normal keep their fraction.
    const double rate = clock_.speed_quarters() / static_cast<double>(TickClock::normal_speed);
    controls_.publish({show_title, show_artist, !clock_.paused(), clock_.now(), rate, static_cast<Ticks>(show_end_tick)},
                      seeked);
}

}  // namespace tavir
