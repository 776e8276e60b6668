#include "run_show.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "show/frame_pass.hpp"
#include "show/show_state.hpp"
#include "show/timing.hpp"
#include "failure_text.hpp"
#include "player_session.hpp"
#include "tick_clock.hpp"

namespace tavir {
namespace {

// The console objects that exist, so an error destroys exactly those, surface
// first, the reverse of their creation.
struct ConsoleObjects {
    Display& display;
    bool console = false;
    bool format = false;
    bool surface = false;

    void destroy() {
        if (surface) {
            surface = false;
            display.destroy_surface();
        }
        if (format) {
            format = false;
            display.destroy_format();
        }
        if (console) {
            console = false;
            display.destroy_console();
        }
    }
};

// Lowers the music from its volume V at tick 25100 to 1 at tick 26000,
// waiting a millisecond between passes. After an early exit the first tick
// lies outside that window and it runs once. It counts on a clock of its
// own from the show's last tick, so nothing done to the show's clock (a
// pause in player mode) can hold it.
void fade_music(Song& song, Ticks from, Counter& counter) {
    TickClock clock(counter);
    clock.move_to(from);
    const int start_volume = song.master_volume();
    for (;;) {
        const Ticks t = clock.now();
        song.set_master_volume(fade_volume(start_volume, t));
        if (t < static_cast<Ticks>(show_end_tick) || t >= static_cast<Ticks>(fade_end_tick)) return;
        counter.wait(counter_rate / 1000);
    }
}

// Longer than any pass of the show takes between two turns of the loop: a
// gap this long means the process stood still (Ctrl-Z, a debugger, a
// suspended machine), and with it the music, which the clock has left behind
// by the whole gap.
constexpr uint64_t clock_gap_counts = counter_rate / 4;

void show_error(MessageBox& box, std::string_view text) { box.show(text, "Error", box_error_flags); }

}  // namespace

int run_show(Platform& platform) {
    int32_t sample_rate = 44100;
    uint8_t window_mode = 0;
    // Only the low byte counts: -1 (no dialog could be shown) means accepted.
    if (static_cast<uint8_t>(platform.dialog.run(&sample_rate, &window_mode)) == 0) return 1;

    Display& display = platform.display;
    ConsoleObjects objects{display};
    std::unique_ptr<Song> song;
    std::optional<TickClock> clock;
    try {
        if (platform.player) display.use_player_mode();
        display.create_console();
        objects.console = true;
        display.create_format();
        objects.format = true;
        if (window_mode != 0) display.set_option("windowed output");
        display.open(window_title, frame_width, frame_height);
        const int width = display.width();
        const int height = display.height();
        display.create_surface(width, height);
        objects.surface = true;
        // The frame pass draws frame_width x frame_height words and the console
        // takes them whole, rows without a gap: a console of any other size
        // cannot show them.
        if (width != frame_width || height != frame_height) {
            throw DisplayError("The display is " + std::to_string(width) + "x" + std::to_string(height) + ", not the " +
                               std::to_string(frame_width) + "x" + std::to_string(frame_height) + " the show draws");
        }

        Sound& sound = platform.sound;
        sound.set_update_rate(40);
        sound.set_mix_ahead(100);
        if (!sound.init(sample_rate)) {
            show_error(platform.message_box, sound_failure_text(sound.failure()));
            objects.destroy();
            return 1;
        }
        song = sound.load_song(platform.module_path);
        if (!song) {
            show_error(platform.message_box, module_failure_text(platform.module_name, platform.module_path,
                                                                 sound.failure(), platform.module_places));
            objects.destroy();
            return 1;
        }

        auto state = std::make_unique<ShowState>();
        const Ticks start = platform.start_tick;
        if (start != 0) song->set_position(seconds_at_tick(start));
        song->play();
        clock.emplace(platform.counter);
        if (start != 0) clock->move_to(start);
        std::optional<PlayerSession> player;
        if (platform.player) {
            player.emplace(*clock, *song, platform.print_line);
        }

        // Every picture is a function of its tick: a pass within the tick
        // already shown would draw it again, so the loop waits for the next.
        // In player mode a new view of the timeline is worth a pass too.
        std::optional<Ticks> shown;
        std::optional<TimelineView> shown_view;
        uint64_t last_turn = platform.counter.read();
        for (;;) {
            if (display.key()) break;
            const uint64_t count = platform.counter.read();
            // After a gap the music is set to the picture's moment, as a seek
            // sets it; a paused show has nothing to catch up.
            if (count - last_turn > clock_gap_counts && !clock->paused()) song->set_position(seconds_at_tick(clock->now()));
            last_turn = count;
            std::optional<TimelineView> view;
            if (player) {
                Control control;
                // Once a seek has reached the end, the controls after it in
                // the batch are for a show that is over.
                while (!player->ends_show() && display.next_control(control)) player->take(control, count);
                if (display.pointer_moved()) player->pointer_moved(count);
                view = player->view(count);
            }
            if (shown && clock->now() == *shown && view == shown_view) {
                platform.counter.wait(clock->counts_to_next_tick());
                continue;
            }
            const Ticks t = clock->now();
            render_pass(*state, static_cast<int32_t>(t));
            display.copy_to_console(state->output_frame().pixels.data());
            if (view) {
                view->tick = t;
                display.show_timeline(*view);
            }
            display.update();
            shown = t;
            shown_view = view;
            if (t >= static_cast<Ticks>(show_end_tick)) break;
        }
        objects.destroy();
    } catch (const DisplayError& error) {
        try {
            objects.destroy();
        } catch (const DisplayError&) {
            // An object that fails to go away is gone as far as the show is concerned.
        }
        display.report(error);
    }

    if (song && clock) {
        fade_music(*song, clock->now(), platform.counter);
        song.reset();
    }
    return 0;
}

}  // namespace tavir
