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
#include "frame_preview.hpp"
#include "tick_clock.hpp"
#include "ports/window.hpp"

namespace tavir {

// A note stays on screen this long.
constexpr uint64_t note_counts = 2 * counter_rate;

// What P and S hand on beyond the player: the "--start TIME" line P prints
// and puts on the clipboard, and the frame S saves, which answers the note.
struct PlayerOutlets {
    std::function<void(const std::string&)> print_line = [](const std::string&) {};
    std::function<void(const std::string&)> copy_text = [](const std::string&) {};
    std::function<std::string(Ticks)> save_frame = [](Ticks) { return std::string(); };
};

class PlayerSession {
public:
    PlayerSession(TickClock& clock, DeviceSong& song, PlayerOutlets outlets)
        : clock_(clock), song_(song), player_(clock), outlets_(std::move(outlets)) {}

    // Applies a control that came at counter reading count; what it did.
    PlayerStep take(const Control& control, uint64_t count);
    // The pointer moved at count, to hover on the timeline or elsewhere.
    void pointer_moved(uint64_t count, std::optional<Ticks> hover) {
        player_.touch(count);
        hover_ = hover;
    }

    // A seek reached the end: the show goes to its last pass and its fade.
    bool ends_show() const { return ends_show_; }

    // The timeline at count: shown for a while after a control or a move,
    // and while the pointer rests on it, with the exact frame at the tick
    // under the pointer; the keys' card while it is asked for.
    TimelineView view(uint64_t count);

    // The counter reading after count at which what is shown changes by
    // itself (the timeline or a note going), if anything shown will.
    std::optional<uint64_t> next_change(uint64_t count) const;

    // The show starts again from its first tick, at the speed and volume it has.
    void restart();

private:
    void set_note(std::string note, uint64_t count);
    void apply(const PlayerStep& step);

    TickClock& clock_;
    DeviceSong& song_;
    Player player_;
    PlayerOutlets outlets_;
    bool ends_show_ = false;
    std::string note_;
    uint64_t note_at_ = 0;
    bool help_ = false;
    std::optional<Ticks> hover_;
    FramePreview preview_;
};

}  // namespace tavir
