/*
 * Answers each port from fields set beforehand and records what it was asked, so the loop can run
 * with no real device. Input comes from queues that the polls empty from the front, after a hook
 * that may still fill them; output is copied into vectors to be read later. Calls that are logged
 * are logged before they can fail, so a refused call still leaves its line. Sound is pulled:
 * opening the device stores a callback, and listen draws a short block through it once the device
 * is open and resumed.
 */
#include "null_platform.hpp"

#include <algorithm>
#include <string_view>

namespace tavir::null {
namespace {

const char* mode_name(WindowMode mode) { return mode == WindowMode::windowed ? "windowed" : "full_screen"; }

const char* output_name(OutputKind output) {
    switch (output) {
    case OutputKind::primary: return "primary";
    case OutputKind::secondary: return "secondary";
    case OutputKind::any: break;
    }
    return "any";
}

}  // namespace

// When check throws, the log has the call but opened, mode and is_open stay as they were.
void NullWindow::open(const WindowParams& params) {
    log_.push_back("window.open " + params.title + " " + std::to_string(params.width) + "x" +
                   std::to_string(params.height) + " " + mode_name(params.mode));
    check("open");
    opened.push_back(params);
    mode = params.mode;
    is_open = true;
}

// Needs an earlier open that succeeded, since the frame's size is taken from the last entry of
// opened. Each present adds one entry to changed, timelines and previews, so the same index in all
// three means the same frame.
void NullWindow::present(const KeptPicture& picture, const TimelineView* timeline) {
    log_.push_back("window.present");
    check("present");
    const WindowParams& last = opened.back();
    const uint32_t* pixels = picture.picture();
    presented.assign(pixels, pixels + static_cast<size_t>(last.width) * static_cast<size_t>(last.height));
    changed.push_back(picture.any());
    ++presents;
    timelines.push_back(timeline != nullptr ? std::optional<TimelineView>(*timeline) : std::nullopt);
    const uint32_t* preview = timeline != nullptr ? timeline->preview : nullptr;
    // The view kept in timelines still points at the caller's preview, so its pixels are copied
    // here to be readable after the call.
    previews.push_back(preview != nullptr ? std::vector<uint32_t>(preview, preview + preview_width * preview_height)
                                          : std::vector<uint32_t>{});
    if (on_present) on_present();
}

void NullWindow::wait_for_event(int milliseconds) {
    log_.push_back("window.wait " + std::to_string(milliseconds));
    // With an event already queued the wait ends at once and the hook does not run, so no time
    // passes on the counter.
    if (events.empty() && on_wait) on_wait(milliseconds);
}

void NullWindow::copy_text(const std::string& text) {
    log_.push_back("window.copy " + text);
    copied.push_back(text);
}

bool NullWindow::offer_download(const std::string& name, const std::vector<uint8_t>& bytes) {
    log_.push_back("window.download " + name);
    if (downloads) downloaded.emplace_back(name, bytes);
    return downloads;
}

bool NullWindow::poll(WindowEvent& event) {
    log_.push_back("window.poll");
    check("poll");
    // Runs before the queue is looked at, so an event the hook adds can be handed out by this same
    // poll.
    if (on_poll) on_poll();
    if (events.empty()) return false;
    event = events.front();
    events.pop_front();
    return true;
}

void NullWindow::set_mode(WindowMode next) {
    log_.push_back(std::string("window.set_mode ") + mode_name(next));
    check("set_mode");
    mode = next;
}

void NullWindow::close() {
    // A repeated close is neither logged nor counted.
    if (!is_open) return;
    log_.push_back("window.close");
    ++closes;
    is_open = false;
}

void NullWindow::check(const std::string& call) const {
    // fail_at is not cleared, so every later call of that name throws too.
    if (call == fail_at) throw WindowError(call + " failed");
}

WindowEvent key_event(Key key, bool repeat) {
    WindowEvent event;
    event.kind = WindowEvent::Kind::key;
    event.key = key;
    event.repeat = repeat;
    return event;
}

WindowEvent window_event(WindowEvent::Kind kind) {
    WindowEvent event;
    event.kind = kind;
    return event;
}

TimelineView timeline_view(Ticks tick, bool paused, bool shown) {
    TimelineView view;
    view.tick = tick;
    view.paused = paused;
    view.shown = shown;
    return view;
}

// Tick 0 is also a real place on the track, so on_timeline, not the tick, tells whether the
// pointer is there.
WindowEvent pointer_move(std::optional<Ticks> on_timeline) {
    WindowEvent event = window_event(WindowEvent::Kind::pointer_move);
    event.on_timeline = on_timeline.has_value();
    event.tick = on_timeline.value_or(0);
    return event;
}

std::vector<std::string> NullAudioDevice::devices(OutputKind output) {
    log_.push_back(std::string("audio.devices ") + output_name(output));
    listed.push_back(output);
    const auto found = devices_by_output.find(output);
    // An output with no entry, such as any in the default map, lists no devices.
    return found == devices_by_output.end() ? std::vector<std::string>{} : found->second;
}

// Closing first means a reopening logs audio.close before audio.open, and the device starts
// paused: pull gives nothing until set_paused(false). A failed open leaves it closed, with the
// request still kept in streams.
AudioOpened NullAudioDevice::open(const AudioStream& stream, PullAudio pull) {
    close();
    log_.push_back(std::string("audio.open ") + output_name(stream.output) + " " + std::to_string(stream.device_index) +
                   " " + std::to_string(stream.rate) + " " + std::to_string(stream.period_ms) + " " +
                   std::to_string(stream.ahead_ms));
    streams.push_back(stream);
    const int rate = opens_at_rate < 0 ? stream.rate : opens_at_rate;
    if (rate == 0) return {0, failure};
    pull_ = std::move(pull);
    is_open = true;
    return {rate, {}};
}

void NullAudioDevice::set_paused(bool on) {
    log_.push_back(on ? "audio.pause" : "audio.resume");
    paused = on;
}

void NullAudioDevice::close() {
    if (is_open) log_.push_back("audio.close");
    is_open = false;
    paused = true;
    pull_ = nullptr;
}

std::vector<float> NullAudioDevice::pull(size_t frames) {
    if (!is_open || paused) return {};
    // The filler lies far outside the usual -1 to 1, so samples the callback leaves unwritten
    // stand out.
    std::vector<float> stereo(frames * 2, 99.0f);
    pull_(stereo.data(), frames);
    return stereo;
}

// Writes its calls into the decoder that made it, so the decoder must outlive it; all modules of
// one decoder share those records.
class NullDecoder::Level final : public DecodedModule {
public:
    Level(NullDecoder& decoder, size_t left) : decoder_(decoder), left_(left) {}

    // Past the module's end the buffer is left untouched: with 10 frames left and 16 asked, it
    // writes 20 floats and returns 10, then 0 from there on.
    size_t render(float* stereo, size_t frames, int rate) override {
        decoder_.rendered_rate = rate;
        const size_t done = std::min(frames, left_);
        std::fill_n(stereo, done * 2, decoder_.sample_level);
        left_ -= done;
        return done;
    }

    // Only recorded: left_ does not move, so a module that has ended stays ended after a seek.
    void seek(double seconds, int rate) override {
        decoder_.log_.push_back("module.seek " + std::to_string(seconds));
        decoder_.seeks.push_back({seconds, rate});
    }

    void set_tempo(double factor) override {
        decoder_.log_.push_back("module.tempo " + std::to_string(factor));
        decoder_.tempos.push_back(factor);
    }

private:
    NullDecoder& decoder_;
    size_t left_;
};

std::unique_ptr<DecodedModule> NullDecoder::load(const std::string& path, Interpolation interpolation,
                                                 std::string& failure) {
    log_.push_back("decoder.load " + path);
    paths.push_back(path);
    interpolations.push_back(interpolation);
    if (refuses) {
        failure = refusal;
        return nullptr;
    }
    // The length is fixed here, while sample_level is read at each render and can change during
    // play.
    return std::make_unique<Level>(*this, frames_long);
}

void NullCounter::wait(uint64_t counts) {
    log_.push_back("counter.wait " + std::to_string(counts));
    // Moved before the hook runs, so the hook reads the time after the wait.
    value += counts;
    if (on_wait) on_wait();
}

const char* box_kind_name(BoxKind kind) {
    switch (kind) {
    case BoxKind::warning: return "warning";
    case BoxKind::information: return "information";
    case BoxKind::error: break;
    }
    return "error";
}

void NullMessageBox::show(std::string_view text, std::string_view caption, BoxKind kind) {
    log_.push_back("box " + std::string(caption) + " " + box_kind_name(kind) + ": " + std::string(text));
    shown.push_back({std::string(text), std::string(caption), kind});
}

SetupAnswer NullSetupDialog::run(const SetupOffer& offer) {
    log_.push_back("dialog.run");
    offers.push_back(offer);
    if (answer) return *answer;
    if (choose) return choose(offer);
    return {SetupAnswer::Outcome::ok, offer.sound, std::nullopt, 44100};
}

bool NullMediaControls::open() {
    log_.push_back("media.open");
    is_open = true;
    return true;
}

void NullMediaControls::publish(const MediaState& state, bool seeked) {
    log_.push_back(std::string("media.publish ") + (state.playing ? "playing " : "paused ") + std::to_string(state.tick) +
                   (seeked ? " seeked" : ""));
    published.push_back(state);
}

bool NullMediaControls::poll(MediaCommand& command) {
    if (on_poll) on_poll();
    if (commands.empty()) return false;
    command = commands.front();
    commands.pop_front();
    return true;
}

// Logged even when not open, unlike the window's and the sound device's close.
void NullMediaControls::close() {
    log_.push_back("media.close");
    is_open = false;
}

void NullPlatform::listen() {
    const std::vector<float> block = audio.pull(16);
    if (block.empty()) return;
    const auto [low, high] = std::minmax_element(block.begin(), block.end());
    // 32 samples all at 0.5 are kept as 0.5; a module ending inside the block, or a level changing
    // there, makes low and high differ and gives -1.
    heard.push_back(*low == *high ? *low : -1.0f);
}

}  // namespace tavir::null
