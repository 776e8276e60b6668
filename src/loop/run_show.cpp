#include "run_show.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"
#include "core/show/timing.hpp"
#include "device_sound.hpp"
#include "failure_text.hpp"
#include "media_link.hpp"
#include "player_session.hpp"
#include "preset_setup_dialog.hpp"
#include "saved_frame.hpp"
#include "silent_audio_device.hpp"
#include "tick_clock.hpp"
#include "window_display.hpp"

namespace tavir {
namespace {

// The console objects that exist, so an error destroys exactly those, surface
// first, the reverse of their creation.
struct ConsoleObjects {
    WindowDisplay& display;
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
void fade_music(DeviceSong& song, Ticks from, Counter& counter) {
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

void show_error(MessageBox& box, std::string_view text) { box.show(text, "Error", BoxKind::error); }

// The dialog is offered the sound's settings, and its choices on OK become
// them. A dialog that could not be shown leaves everything as it was: full
// screen at 44100 Hz.
SetupAnswer ask_setup(SetupDialog& dialog, DeviceSound& sound, const ShowOptions& options) {
    SetupOffer offer{sound.choices(), [&sound](int output) { return sound.devices(output); }, std::nullopt};
    if (options.windowed) offer.preset_mode = *options.windowed ? WindowMode::windowed : WindowMode::full_screen;
    const SetupAnswer answer = dialog.run(offer);
    if (answer.outcome != SetupAnswer::Outcome::ok) return {answer.outcome, sound.choices(), std::nullopt, 44100};
    sound.choose(answer.sound);
    return answer;
}

// One showing, from opening the display to the end of the fade.
class Showing {
public:
    Showing(Platform& platform, const ShowPlan& plan, WindowDisplay& display, DeviceSound& sound)
        : platform_(platform), plan_(plan), display_(display), sound_(sound) {}

    ShowEnd run(const SetupAnswer& answer);

private:
    void open_display(bool windowed);
    bool start_sound(int sample_rate);
    void start_music();
    void frame_loop();
    void wait_paused();
    bool starts_again();
    std::string save_frame(Ticks tick);
    void catch_up_music(uint64_t count, uint64_t& last_turn);
    std::optional<TimelineView> take_controls(uint64_t count);
    void take(const Control& control, uint64_t count);
    void present(Ticks t, std::optional<TimelineView> view);

    Platform& platform_;
    const ShowPlan& plan_;
    WindowDisplay& display_;
    DeviceSound& sound_;
    ConsoleObjects objects_{display_};
    std::unique_ptr<ShowState> state_;
    std::unique_ptr<DeviceSong> song_;
    std::optional<TickClock> clock_;
    std::optional<PlayerSession> player_;
    std::optional<MediaLink> media_;
};

ShowEnd Showing::run(const SetupAnswer& answer) {
    try {
        open_display(answer.mode == WindowMode::windowed);
        if (!start_sound(answer.sample_rate)) {
            objects_.destroy();
            return {1, false};
        }
        start_music();
        do {
            frame_loop();
        } while (starts_again());
        media_.reset();
        objects_.destroy();
    } catch (const DisplayError& error) {
        try {
            objects_.destroy();
        } catch (const DisplayError&) {
            // An object that fails to go away is gone as far as the show is concerned.
        }
        display_.report(error);
    }
    // The picture is over, and with it what the system's controls can do.
    media_.reset();
    if (song_ && clock_) {
        fade_music(*song_, clock_->now(), platform_.counter);
        song_.reset();
    }
    return {0, display_.key_seen()};
}

void Showing::open_display(bool windowed) {
    if (plan_.options.player) display_.use_player_mode();
    display_.create_console();
    objects_.console = true;
    display_.create_format();
    objects_.format = true;
    if (windowed) display_.set_option("windowed output");
    display_.open(window_title, frame_width, frame_height);
    const int width = display_.width();
    const int height = display_.height();
    display_.create_surface(width, height);
    objects_.surface = true;
    // The frame pass draws frame_width x frame_height words and the console
    // takes them whole, rows without a gap: a console of any other size
    // cannot show them.
    if (width != frame_width || height != frame_height) {
        throw DisplayError("The display is " + std::to_string(width) + "x" + std::to_string(height) + ", not the " +
                           std::to_string(frame_width) + "x" + std::to_string(frame_height) + " the show draws");
    }
}

// False after the box that says what did not start.
bool Showing::start_sound(int sample_rate) {
    sound_.set_update_rate(40);
    sound_.set_mix_ahead(100);
    if (!sound_.init(sample_rate)) {
        show_error(platform_.message_box, sound_failure_text(sound_.failure()));
        return false;
    }
    song_ = sound_.load_song(plan_.module_path);
    if (!song_) {
        show_error(platform_.message_box,
                   module_failure_text(plan_.module_name, plan_.module_path, sound_.failure(), plan_.module_places));
        return false;
    }
    return true;
}

void Showing::start_music() {
    state_ = std::make_unique<ShowState>();
    const Ticks start = plan_.options.start;
    if (start != 0) song_->set_position(seconds_at_tick(start));
    song_->play();
    clock_.emplace(platform_.counter);
    if (start != 0) clock_->move_to(start);
    if (!plan_.options.player) return;
    PlayerOutlets outlets{plan_.print_line, [this](const std::string& text) { display_.copy_text(text); },
                          [this](Ticks tick) { return save_frame(tick); }};
    player_.emplace(*clock_, *song_, std::move(outlets));
    if (platform_.media) media_.emplace(*platform_.media, *clock_);
}

// With --loop the show goes on from its first tick after the fade, at the
// volume it had, as long as no key or close ended it.
bool Showing::starts_again() {
    if (!plan_.options.loop || !player_ || display_.key_seen() || (media_ && media_->stopped())) return false;
    const int volume = song_->master_volume();
    fade_music(*song_, clock_->now(), platform_.counter);
    song_->set_master_volume(volume);
    player_->restart();
    return true;
}

std::string Showing::save_frame(Ticks tick) {
    const std::string name = saved_frame_name(tick);
    const std::vector<uint8_t> png = frame_png(tick);
    if (display_.offer_download(name, png)) return "saved " + name;
    return save_in_folder(screenshot_folder(plan_.options.screenshot_dir, std::getenv), name, png);
}

// Paused, nothing changes until a control or the timeline's or a note's
// time: the window is waited on, never polled a tick at a time; a wait
// lasts 200 ms at least and, with nothing due, 5 s. Each wake costs a few
// milliseconds of a core (the window's events pumped), so fewer is cheaper.
void Showing::wait_paused() {
    constexpr uint64_t shortest_ms = 200;
    constexpr uint64_t longest_ms = 5000;
    constexpr uint64_t media_longest_ms = 200;
    const uint64_t count = platform_.counter.read();
    const std::optional<uint64_t> change = player_->next_change(count);
    const uint64_t until_change = change ? (*change - count) * 1000 / counter_rate + 1 : longest_ms;
    // The system's media controls are heard only when the loop wakes, so
    // while they list the show a paused one looks five times a second.
    const uint64_t longest = media_ && media_->listed() ? media_longest_ms : longest_ms;
    display_.wait_for_event(static_cast<int>(std::clamp(until_change, shortest_ms, longest)));
}

// Every picture is a function of its tick: a pass within the tick already
// shown would draw it again, so the loop waits for the next. In player mode
// a new view of the timeline is worth a pass too.
void Showing::frame_loop() {
    std::optional<Ticks> shown;
    std::optional<TimelineView> shown_view;
    uint64_t last_turn = platform_.counter.read();
    for (;;) {
        if (display_.key()) return;
        const uint64_t count = platform_.counter.read();
        catch_up_music(count, last_turn);
        const std::optional<TimelineView> view = take_controls(count);
        if (media_ && media_->stopped()) return;
        if (shown && clock_->now() == *shown && view == shown_view) {
            if (clock_->paused()) {
                wait_paused();
            } else {
                platform_.counter.wait(clock_->counts_to_next_tick());
            }
            continue;
        }
        const Ticks t = clock_->now();
        present(t, view);
        shown = t;
        shown_view = view;
        if (t >= static_cast<Ticks>(show_end_tick)) return;
    }
}

// After a gap the music is set to the picture's moment, as a seek sets it; a
// paused show has nothing to catch up.
void Showing::catch_up_music(uint64_t count, uint64_t& last_turn) {
    if (count - last_turn > clock_gap_counts && !clock_->paused()) song_->set_position(seconds_at_tick(clock_->now()));
    last_turn = count;
}

// The player's controls since the last pass, applied; the timeline as they leave it.
std::optional<TimelineView> Showing::take_controls(uint64_t count) {
    if (!player_) return std::nullopt;
    Control control;
    // Once a seek has reached the end, the controls after it in the batch are
    // for a show that is over.
    while (!player_->ends_show() && display_.next_control(control)) take(control, count);
    while (!player_->ends_show() && media_ && media_->next_control(control)) take(control, count);
    if (display_.pointer_moved()) player_->pointer_moved(count, display_.hover());
    return player_->view(count);
}

void Showing::take(const Control& control, uint64_t count) {
    const PlayerStep step = player_->take(control, count);
    if (media_) media_->follow(step);
}

void Showing::present(Ticks t, std::optional<TimelineView> view) {
    render_pass(*state_, static_cast<int32_t>(t));
    display_.copy_to_console(state_->output_frame().pixels.data());
    if (view) {
        view->tick = t;
        display_.show_timeline(*view);
    }
    display_.update();
}

}  // namespace

ShowEnd run_show(Platform& platform, const ShowPlan& plan) {
    SilentAudioDevice silent(platform.audio);
    AudioDevice& audio = plan.options.silent ? static_cast<AudioDevice&>(silent) : platform.audio;
    DeviceSound sound(audio, platform.decoder);
    PresetSetupDialog preset(plan.options.windowed.value_or(false));
    SetupDialog& dialog = plan.options.skip_setup ? static_cast<SetupDialog&>(preset) : platform.dialog;
    const SetupAnswer answer = ask_setup(dialog, sound, plan.options);
    if (answer.outcome == SetupAnswer::Outcome::cancelled) return {1, false};
    WindowDisplay display(platform.window, platform.report_box, plan.options.shape, platform.key_place);
    return Showing(platform, plan, display, sound).run(answer);
}

}  // namespace tavir
