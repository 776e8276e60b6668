// Player mode during the show: the controls a display reports, applied to the
// clock and the song, the moment printed on P, and the view of the timeline.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "key_map.hpp"
#include "player.hpp"
#include "device_sound.hpp"
#include "tick_clock.hpp"
#include "ports/window.hpp"

namespace tavir {

class PlayerSession {
public:
    // print_line gets the "--start TIME" line P asks for.
    PlayerSession(TickClock& clock, DeviceSong& song, std::function<void(const std::string&)> print_line)
        : clock_(clock), song_(song), player_(clock), print_line_(std::move(print_line)) {}

    // Applies a control that came at counter reading count; what it did.
    PlayerStep take(const Control& control, uint64_t count);
    void pointer_moved(uint64_t count) { player_.touch(count); }

    // A seek reached the end: the show goes to its last pass and its fade.
    bool ends_show() const { return ends_show_; }

    TimelineView view(uint64_t count);

private:
    TickClock& clock_;
    DeviceSong& song_;
    Player player_;
    std::function<void(const std::string&)> print_line_;
    bool ends_show_ = false;
};

}  // namespace tavir
