// Player mode and the system's media controls: what they send, as the
// player's own controls, and the player's state, told them when it changes.
#pragma once

#include "key_map.hpp"
#include "ports/media_controls.hpp"
#include "player.hpp"
#include "tick_clock.hpp"

namespace tavir {

// What the system's controls call the show.
constexpr const char* show_title = "TAVIR";
constexpr const char* show_artist = "quorlen and friends";

// The player's control a command asks for, the clock being at tick now: stop
// is end_show, and a seek by an offset is a seek to where it lands, kept
// between the beginning and the end.
Control control_for(const MediaCommand& command, Ticks now);

// Opens the controls and tells them the clock's state; closes them when it
// goes, which is when the picture ends.
class MediaLink {
public:
    MediaLink(MediaControls& controls, TickClock& clock);
    ~MediaLink();
    MediaLink(const MediaLink&) = delete;
    MediaLink& operator=(const MediaLink&) = delete;

    // The next command since the last call, as a control; stop is kept for
    // stopped() instead.
    bool next_control(Control& control);
    // The system's controls took the show: they wait on the loop to hear them.
    bool listed() const { return listed_; }
    // The system asked the show to end.
    bool stopped() const { return stopped_; }
    // A control was applied: the controls hear of what it changed.
    void follow(const PlayerStep& step);

private:
    void publish(bool seeked);

    MediaControls& controls_;
    TickClock& clock_;
    bool stopped_ = false;
    bool listed_ = false;
};

}  // namespace tavir
