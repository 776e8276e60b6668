// The null platform: every port, showing and playing nothing, each writing
// the calls it gets to one shared log, so the loop runs without a screen or a
// sound card and a test can read what the ports were asked, in order. A new
// platform starts from here: these are all the ports there are.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ports/audio_device.hpp"
#include "ports/counter.hpp"
#include "ports/message_box.hpp"
#include "ports/module_decoder.hpp"
#include "loop/run_show.hpp"
#include "ports/setup_dialog.hpp"
#include "ports/window.hpp"
#include "ports/media_controls.hpp"

namespace tavir::null {

using CallLog = std::vector<std::string>;

// Logs "window.open TITLE WxH windowed|full_screen", "window.present",
// "window.poll", "window.set_mode windowed|full_screen", "window.wait MS",
// "window.copy TEXT", "window.download NAME", "window.close".
class NullWindow final : public Window {
public:
    explicit NullWindow(CallLog& log) : log_(log) {}

    // The call ("open", "present", "poll", "set_mode") that throws WindowError("<name> failed").
    std::string fail_at;
    // Handed out by poll, first in first out.
    std::deque<WindowEvent> events;
    // Run inside each poll, before it answers; after each present; and in
    // each wait, given its milliseconds (NullPlatform moves its counter on).
    std::function<void()> on_poll;
    std::function<void()> on_present;
    std::function<void(int)> on_wait;
    // Whether offer_download takes files, as a page's window does.
    bool downloads = false;
    std::vector<std::string> copied;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> downloaded;

    std::vector<WindowParams> opened;
    bool is_open = false;
    int closes = 0;
    int presents = 0;
    std::vector<uint32_t> presented;  // the last frame shown
    std::vector<std::optional<TimelineView>> timelines;  // given with each present
    // The preview each present was given, copied; empty where none was.
    std::vector<std::vector<uint32_t>> previews;
    std::vector<bool> changed;  // whether each present's picture said anything changed
    WindowMode mode = WindowMode::full_screen;

    void open(const WindowParams& params) override;
    void present(const KeptPicture& picture, const TimelineView* timeline) override;
    bool poll(WindowEvent& event) override;
    void set_mode(WindowMode next) override;
    void wait_for_event(int milliseconds) override;
    void copy_text(const std::string& text) override;
    bool offer_download(const std::string& name, const std::vector<uint8_t>& bytes) override;
    void close() override;

private:
    void check(const std::string& call) const;

    CallLog& log_;
};

WindowEvent key_event(Key key, bool repeat = false);
WindowEvent window_event(WindowEvent::Kind kind);
// A view of the timeline with no pointer on it, no card and no note.
TimelineView timeline_view(Ticks tick, bool paused, bool shown);
// A pointer move, over the timeline's track at tick when given.
WindowEvent pointer_move(std::optional<Ticks> on_timeline);

// Logs "audio.devices OUTPUT", "audio.open OUTPUT DEVICE RATE PERIOD AHEAD",
// "audio.pause", "audio.resume", "audio.close" (a close of a closed device
// is not logged).
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(CallLog& log) : log_(log) {}

    // What open answers: the rate it plays at (0: it fails with failure).
    int opens_at_rate = -1;  // -1: the rate asked for
    std::string failure = "no device here";
    std::map<OutputKind, std::vector<std::string>> devices_by_output{
        {OutputKind::primary, {"Built-in Audio", "USB Headset"}},
        {OutputKind::secondary, {"default"}},
    };

    std::vector<OutputKind> listed;
    std::vector<AudioStream> streams;
    bool is_open = false;
    bool paused = true;

    std::vector<std::string> devices(OutputKind output) override;
    AudioOpened open(const AudioStream& stream, PullAudio pull) override;
    void set_paused(bool on) override;
    void close() override;

    // What the device would play next: frames of stereo, or none when it is
    // closed or paused.
    std::vector<float> pull(size_t frames);

private:
    CallLog& log_;
    PullAudio pull_;
};

// Modules of a constant level, 0.5 in both channels unless sample_level says
// otherwise, for frames_long frames.
// Logs "decoder.load PATH", "module.seek SECONDS" and "module.tempo FACTOR".
class NullDecoder final : public ModuleDecoder {
public:
    explicit NullDecoder(CallLog& log) : log_(log) {}

    bool refuses = false;
    // A refused load's failure.
    std::string refusal = "refused";
    size_t frames_long = 1000000;
    float sample_level = 0.5f;
    std::vector<std::string> paths;
    std::vector<Interpolation> interpolations;
    // The rate of the last render.
    int rendered_rate = 0;
    // Every seek asked of its modules: seconds and rate.
    std::vector<std::pair<double, int>> seeks;
    // Every tempo factor asked of its modules.
    std::vector<double> tempos;

    std::unique_ptr<DecodedModule> load(const std::string& path, Interpolation interpolation,
                                        std::string& failure) override;

private:
    class Level;
    CallLog& log_;
};

// A counter that moves only when told: by the test, or by a wait, which it
// logs ("counter.wait COUNTS") and then takes at once, as if that much time
// had passed.
class NullCounter final : public Counter {
public:
    explicit NullCounter(CallLog& log) : log_(log) {}

    uint64_t value = 0;
    // Run after each wait has moved the counter on.
    std::function<void()> on_wait;

    uint64_t read() override { return value; }
    void wait(uint64_t counts) override;

private:
    CallLog& log_;
};

struct ShownBox {
    std::string text;
    std::string caption;
    BoxKind kind;
};

// Logs "box CAPTION KIND: TEXT".
class NullMessageBox final : public MessageBox {
public:
    explicit NullMessageBox(CallLog& log) : log_(log) {}

    std::vector<ShownBox> shown;

    void show(std::string_view text, std::string_view caption, BoxKind kind) override;

private:
    CallLog& log_;
};

const char* box_kind_name(BoxKind kind);

// Logs "dialog.run" and keeps the offer (whose listing lasts only the run). Answers with answer when set, else
// with what choose makes of the offer, else OK with the offer's settings and
// no mode (full screen).
class NullSetupDialog final : public SetupDialog {
public:
    explicit NullSetupDialog(CallLog& log) : log_(log) {}

    std::optional<SetupAnswer> answer;
    std::function<SetupAnswer(const SetupOffer&)> choose;
    std::vector<SetupOffer> offers;

    SetupAnswer run(const SetupOffer& offer) override;

private:
    CallLog& log_;
};

// Logs "media.open", "media.publish playing|paused TICK" (with " seeked"
// after a jump) and "media.close"; a poll is not logged.
class NullMediaControls final : public MediaControls {
public:
    explicit NullMediaControls(CallLog& log) : log_(log) {}

    // Handed out by poll, first in first out.
    std::deque<MediaCommand> commands;
    // Run inside each poll, before it answers.
    std::function<void()> on_poll;
    std::vector<MediaState> published;
    bool is_open = false;

    bool open() override;
    void publish(const MediaState& state, bool seeked) override;
    bool poll(MediaCommand& command) override;
    void close() override;

private:
    CallLog& log_;
};

// Every null port over one log, with the counter at a multiple of 1024 past
// 2^32, so a clock started there starts on a whole count.
struct NullPlatform {
    static constexpr uint64_t counter_base = uint64_t{1} << 33;

    CallLog log;
    NullWindow window{log};
    NullAudioDevice audio{log};
    NullDecoder decoder{log};
    NullCounter counter{log};
    NullMessageBox box{log};
    NullSetupDialog dialog{log};
    NullMediaControls media{log};
    Platform ports{window, audio, decoder, counter, box, box, dialog, KeyPlace::desktop, &media};

    // A wait on the window lets its time pass on the counter.
    NullPlatform() {
        counter.value = counter_base;
        window.on_wait = [this](int milliseconds) {
            counter.value += static_cast<uint64_t>(milliseconds) * counter_rate / 1000;
            if (counter.on_wait) counter.on_wait();
        };
    }
    NullPlatform(const NullPlatform&) = delete;
    NullPlatform& operator=(const NullPlatform&) = delete;

    // The counter at the start of tick t of a clock started at counter_base.
    void set_tick(uint64_t t) { counter.value = counter_base + t * 8192; }

    // What the sound device plays next, as a real one would pull it while
    // time passes: the level of a short block, kept in heard, when the block
    // is all one level (anything else is kept as -1), and nothing while the
    // device is closed or paused.
    std::vector<float> heard;
    void listen();
};

}  // namespace tavir::null
