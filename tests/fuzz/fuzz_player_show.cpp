// The show in player mode over the null platform: random batches of keys,
// clicks, timeline seeks and window closes after each picture, and random
// time between pictures, stops of the process among it. However the batches
// go, the show ends within the fade's time of being asked to end: by a key
// or a close, by a seek to the end, or by its clock reaching the end.
//
// Input: bytes 0-1 the start tick (modulo the end), byte 2 bit 0 the show
// without player mode; then batches, each a count byte (its low two bits the
// number of events), two bytes an event (kind and key, and a seek's tick),
// and a byte of time until the next picture (255: a stop of 5 s).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_check.hpp"
#include "platform/null/null_platform.hpp"
#include "loop/run_show.hpp"

namespace {

using namespace tavir;

// The keys that do something in player mode, a few that do not, and one
// that ends the show.
constexpr Key keys[] = {Key::space,     Key::left,   Key::right, Key::page_up,        Key::page_down,
                        Key::home,      Key::escape, Key::enter, letter_key('p'),     letter_key('f'),
                        letter_key('k'), Key::comma, Key::period, letter_key('a'),    Key::f11,
                        letter_key('q')};
constexpr uint64_t fade_counts = uint64_t{fade_end_tick - show_end_tick} * counts_per_tick;
constexpr int most_batches = 24;

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

WindowEvent event_from(uint8_t kind, uint8_t detail) {
    WindowEvent event;
    switch (kind % 8) {
    case 0: event.kind = WindowEvent::Kind::close; break;
    case 1: event.kind = WindowEvent::Kind::pointer_press; break;
    case 2: event.kind = WindowEvent::Kind::pointer_move; break;
    case 3:
        event.kind = WindowEvent::Kind::seek;
        // Past the end too: up to 2 x 128 x 128 ticks.
        event.tick = static_cast<Ticks>((kind / 8) * 128 * 2 + detail * 2);
        break;
    default:
        event = null::key_event(keys[(kind / 8) % std::size(keys)], (detail & 0x80) != 0);
        if ((detail & 1) != 0) event.modifiers = modifier_alt;
        break;
    }
    return event;
}

// The counter moves by the pictures' time and the loop's waits; once the
// input is spent, Escape is pressed, so every run ends.
class ShowRun {
public:
    ShowRun(const uint8_t* data, size_t size) : bytes_(data, size) {
        const uint8_t high = bytes_.next();
        const uint8_t low = bytes_.next();
        plan_.options.start = static_cast<Ticks>((high * 256 + low) % show_end_tick);
        plan_.options.player = (bytes_.next() & 1) == 0;
        plan_.print_line = [](const std::string&) {};
        null_.window.on_present = [this] { after_present(); };
        null_.counter.on_wait = [this] { after_wait(); };
    }

    void run() {
        fuzz::require(run_show(null_.ports, plan_).exit_code == 0, "the show exits with 0");
        fuzz::require(null_.counter.value - asked_to_end_ <= fade_counts + counter_rate / 1000,
                      "the show ends within the fade's time of being asked to");
    }

private:
    // The time to the next picture passes with the present: a pass that
    // ends the show, or a key in the batch, asks for the end from here.
    void after_present() {
        waits_since_present_ = 0;
        next_batch();
    }

    // A paused show waits, rightly, for a control: after 2 s of waiting
    // (the timeline has gone) the user gives the next batch, or Escape once
    // the input is spent.
    void after_wait() {
        // The window closes before the fade, whose waits are its own: a
        // millisecond each, so a fade that ends takes fewer than 5400.
        if (!null_.window.is_open || escape_pressed_) {
            fuzz::require(++waits_after_end_ < 100000, "the show and its fade end once asked");
            return;
        }
        if (++waits_since_present_ * counts_per_tick < 2 * counter_rate) return;
        waits_since_present_ = 0;
        next_batch();
    }

    void next_batch() {
        if (spent()) {
            press_escape();
            return;
        }
        ++batches_;
        const int count = bytes_.next() % 4;
        for (int i = 0; i < count; ++i) {
            const uint8_t kind = bytes_.next();
            null_.window.events.push_back(event_from(kind, bytes_.next()));
        }
        const uint8_t time = bytes_.next();
        null_.counter.value += time == 255 ? 5 * counter_rate : uint64_t{time} * counts_per_tick / 4;
        asked_to_end_ = null_.counter.value;
    }

    bool spent() const { return batches_ >= most_batches || bytes_.empty(); }

    void press_escape() {
        if (escape_pressed_) return;
        escape_pressed_ = true;
        asked_to_end_ = null_.counter.value;
        null_.window.events.push_back(null::key_event(Key::escape));
    }

    Bytes bytes_;
    null::NullPlatform null_;
    ShowPlan plan_;
    int batches_ = 0;
    uint64_t asked_to_end_ = 0;
    int waits_after_end_ = 0;
    uint64_t waits_since_present_ = 0;
    bool escape_pressed_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ShowRun(data, size).run();
    return 0;
}
