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
#include <memory>
#include <optional>
#include <string>

#include "loop/device_sound.hpp"
#include "fuzz_check.hpp"
#include "loop/key_map.hpp"
#include "platform/null/null_platform.hpp"
#include "loop/player_session.hpp"
#include "loop/tick_clock.hpp"

namespace {

using namespace tavir;

// The music as the null device plays it: paused exactly while the device
// is, and at the place of its module's last seek. A move is made at the
// device's next pull, a little past the place asked by the time since it
// was asked, well under a second here.
class Music {
public:
    Music() {
        sound_.init(44100);
        song_ = sound_.load_song("ibo.mod");
        song_->play();
    }

    DeviceSong& song() { return *song_; }
    bool paused() const { return null_.audio.paused; }

    // What the device has played by now, and the place its moves left it at.
    std::optional<double> position() {
        null_.listen();
        if (null_.decoder.seeks.empty()) return std::nullopt;
        return null_.decoder.seeks.back().first;
    }

    static bool near(std::optional<double> position, double seconds) {
        return position && *position >= seconds && *position < seconds + 1.0;
    }

private:
    null::NullPlatform null_;
    DeviceSound sound_{null_.audio, null_.decoder};
    std::unique_ptr<DeviceSong> song_;
};

// Every key the map knows, and two it does not.
constexpr Key keys[] = {Key::space,        Key::left,         Key::right,        Key::page_up,      Key::page_down,
                        Key::home,         Key::end,          Key::escape,       Key::enter,        Key::tab,
                        Key::f11,          Key::comma,        Key::period,       Key::left_bracket, Key::right_bracket,
                        Key::backspace,    Key::up,           Key::down,         letter_key('k'),   letter_key('j'),
                        letter_key('l'),   letter_key('m'),   letter_key('s'),   letter_key('0'),   letter_key('7'),
                        letter_key('f'),   letter_key('p'),   letter_key('q'),   letter_key('a'),   Key::f1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    null::CallLog log;
    null::NullCounter counter(log);
    counter.value = uint64_t{1} << 33;
    Music music;
    TickClock clock(counter);
    PlayerOutlets outlets;
    outlets.print_line = [](const std::string& line) {
        fuzz::require(line.starts_with("--start "), "P prints a start option");
    };
    PlayerSession session(clock, music.song(), std::move(outlets));
    for (size_t at = 0; at + 1 < size && !session.ends_show(); at += 2) {
        const uint8_t what = data[at];
        const uint8_t detail = data[at + 1];
        const Ticks before = clock.now();
        const bool was_paused = clock.paused();
        const std::optional<double> position_before = music.position();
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
            WindowEvent event;
            event.key = keys[(what / 4) % std::size(keys)];
            event.modifiers = modifiers;
            control = key_control(event, KeyMode::player, place);
            if (control.action == KeyAction::end_show) return 0;
            break;
        }
        case 2: control.seek_to = static_cast<Ticks>(detail * 128); break;
        default: session.pointer_moved(counter.read(), std::nullopt); continue;
        }
        session.take(control, counter.read());
        const Ticks after = clock.now();
        fuzz::require(after <= static_cast<Ticks>(show_end_tick), "a control keeps the tick within the show");
        fuzz::require(music.paused() == clock.paused(), "the music is paused exactly while the clock is");
        // A paused device pulls nothing, so a move waits for the resume, which moves it again.
        const std::optional<double> position = music.position();
        if (clock.paused()) {
            fuzz::require(position == position_before, "paused, the music stays where it is");
        } else if (after != before) {
            fuzz::require(Music::near(position, seconds_at_tick(after)), "a move of the clock moves the music there");
        } else if (was_paused) {
            fuzz::require(Music::near(position, seconds_at_tick(after)), "a resume sets the music from the tick");
        } else if (!session.ends_show()) {
            fuzz::require(position == position_before || Music::near(position, seconds_at_tick(after)),
                          "the music stays where the clock stays");
        }
        if (session.ends_show()) {
            fuzz::require(after == static_cast<Ticks>(show_end_tick), "a seek past the end lands on the end");
            fuzz::require(!clock.paused() && !music.paused(), "the end runs, with the music playing, into the fade");
        }
        const TimelineView view = session.view(counter.read());
        fuzz::require(view.tick == after && view.paused == clock.paused(), "the timeline shows the clock");
    }
    return 0;
}
