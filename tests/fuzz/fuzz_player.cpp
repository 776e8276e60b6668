// Player mode's key map, session and tick clock, driven as the loop drives
// them and checked after every step: the tick stays within the show, a
// paused tick holds however long the pause, the music follows each move of
// the clock, and a seek past the end ends the show at its end, running, with
// the music playing.
//
// Input: steps of two bytes. The first's low two bits pick the step: time
// passes (the second byte, in quarter ticks, 255 for a minute), a key (from
// the first byte's other bits, with Alt on the second's bit 0, in the show or
// on the page by bit 1), a timeline seek (to the second byte times 128), or a
// pointer move.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.hpp"
#include "key_map.hpp"
#include "player_session.hpp"
#include "sound.hpp"
#include "tick_clock.hpp"

namespace {

using namespace tavir;

class StepCounter final : public Counter {
public:
    uint64_t value = uint64_t{1} << 33;
    uint64_t read() override { return value; }
    void wait(uint64_t counts) override { value += counts; }
};

// What the session last asked of the music.
class MusicRecord final : public Song {
public:
    std::optional<double> position;
    bool paused = false;
    void play() override {}
    int master_volume() override { return master_volume_max; }
    void set_master_volume(int) override {}
    void set_position(double seconds) override { position = seconds; }
    void set_paused(bool on) override { paused = on; }
};

// Every key the map knows, and two it does not.
constexpr Key keys[] = {Key::space,      Key::left,       Key::right,      Key::page_up,    Key::page_down,
                        Key::home,       Key::escape,     Key::enter,      Key::tab,        Key::f11,
                        Key::comma,      Key::period,     letter_key('k'), letter_key('j'), letter_key('l'),
                        letter_key('f'), letter_key('p'), letter_key('q'), letter_key('a'), Key::f1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StepCounter counter;
    MusicRecord music;
    TickClock clock(counter);
    PlayerSession session(clock, music, [](const std::string& line) {
        fuzz::require(line.starts_with("--start "), "P prints a start option");
    });
    for (size_t at = 0; at + 1 < size && !session.ends_show(); at += 2) {
        const uint8_t what = data[at];
        const uint8_t detail = data[at + 1];
        const Ticks before = clock.now();
        const bool was_paused = clock.paused();
        const std::optional<double> position_before = music.position;
        Control control;
        switch (what % 4) {
        case 0:
            counter.wait(detail == 255 ? 60 * counter_rate : uint64_t{detail} * counts_per_tick / 4);
            if (was_paused) fuzz::require(clock.now() == before, "a paused tick holds");
            // The loop ends the show once its clock reaches the end.
            if (clock.now() >= static_cast<Ticks>(show_end_tick)) return 0;
            continue;
        case 1: {
            const KeyPlace place = (detail & 2) != 0 ? KeyPlace::page : KeyPlace::desktop;
            const uint32_t modifiers = (detail & 1) != 0 ? uint32_t{modifier_alt} : 0;
            control.action = key_action(keys[(what / 4) % std::size(keys)], modifiers, false, KeyMode::player, place);
            if (control.action == KeyAction::end_show) return 0;
            break;
        }
        case 2: control.seek_to = static_cast<Ticks>(detail * 128); break;
        default: session.pointer_moved(counter.read()); continue;
        }
        session.take(control, counter.read());
        const Ticks after = clock.now();
        fuzz::require(after <= static_cast<Ticks>(show_end_tick), "a control keeps the tick within the show");
        fuzz::require(music.paused == clock.paused(), "the music is paused exactly while the clock is");
        if (after != before) {
            fuzz::require(music.position == seconds_at_tick(after), "a move of the clock moves the music there");
        } else if (!clock.paused() && was_paused) {
            fuzz::require(music.position == seconds_at_tick(after), "a resume sets the music from the tick");
        } else if (after == before && clock.paused() == was_paused && !session.ends_show()) {
            fuzz::require(!music.position || music.position == position_before ||
                              music.position == seconds_at_tick(after),
                          "the music stays where the clock stays");
        }
        if (session.ends_show()) {
            fuzz::require(after == static_cast<Ticks>(show_end_tick), "a seek past the end lands on the end");
            fuzz::require(!clock.paused() && !music.paused, "the end runs, with the music playing, into the fade");
        }
        const TimelineView view = session.view(counter.read());
        fuzz::require(view.tick == after && view.paused == clock.paused(), "the timeline shows the clock");
    }
    return 0;
}
