// tavir-music-drift MODULE --stop: the same measure over the whole loop
// (run_show, over a window that shows nothing) from 150 s, with the process
// stopped for 5 s by SIGSTOP 8 s in and let go by SIGCONT: the offset before
// the stop, and from 1 s to 2 s after it, when it must be back within 50 ms.
//
// tavir-music-drift MODULE: how far the music lies from the tick clock after
// player mode's seeks, measured with the sound's own position. The module
// plays through SDL's audio (SDL_AUDIODRIVER=dummy plays in silence, at the
// real pace) while the player seeks every half second; at every pull the
// counter and libopenmpt's position are taken, and the offset is the
// position less the clock's show time at that reading (what the device then
// keeps queued delays both alike). The figure is the largest offset after a
// seek, in milliseconds and in ticks (6.87 ms). The first segment, the show's
// own start, is given for comparison: there the music waits for the device's
// first pull, as it always has. Some segments play at another speed (the
// music at that factor of its tempo): libopenmpt counts its position in the
// time that passes at the tempo in force, so the module's place as written is
// taken from its position at the last seek or tempo change, the time since
// scaled by the factor; the clock's show time passes at the speed too.
#include <libopenmpt/libopenmpt.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "loop/device_sound.hpp"
#include "platform/openmpt/module_seek.hpp"
#include "platform/linux/monotonic_counter.hpp"
#include "loop/player_session.hpp"
#include "platform/null/null_platform.hpp"
#include "loop/run_show.hpp"
#include "platform/linux/sdl_audio_device.hpp"
#include "loop/tick_clock.hpp"

namespace tavir {
namespace {

struct Pull {
    uint64_t count;
    double position;
};

// What the pulls saw, written on the device's thread.
struct Pulls {
    std::mutex lock;
    std::vector<Pull> seen;
};

class MeasuredModule final : public DecodedModule {
public:
    MeasuredModule(std::unique_ptr<openmpt::module> module, Counter& counter, Pulls& pulls)
        : module_(std::move(module)), counter_(counter), pulls_(pulls) {}
    size_t render(float* stereo, size_t frames, int rate) override {
        {
            std::lock_guard<std::mutex> hold(pulls_.lock);
            pulls_.seen.push_back({counter_.read(), written_position()});
        }
        return module_->read_interleaved_stereo(rate, frames, stereo);
    }
    void seek(double seconds, int rate) override {
        seek_module(*module_, seconds, rate);
        anchor_written_ = anchor_reported_ = module_->get_position_seconds();
    }
    void set_tempo(double factor) override {
        anchor_written_ = written_position();
        anchor_reported_ = module_->get_position_seconds();
        factor_ = factor;
        set_module_tempo(*module_, factor);
    }

private:
    double written_position() const {
        return anchor_written_ + (module_->get_position_seconds() - anchor_reported_) * factor_;
    }

    std::unique_ptr<openmpt::module> module_;
    double anchor_written_ = 0;
    double anchor_reported_ = 0;
    double factor_ = 1;
    Counter& counter_;
    Pulls& pulls_;
};

class MeasuredDecoder final : public ModuleDecoder {
public:
    MeasuredDecoder(Counter& counter, Pulls& pulls) : counter_(counter), pulls_(pulls) {}
    std::unique_ptr<DecodedModule> load(const std::string& path, Interpolation, std::string& failure) override {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.empty()) {
            failure = "missing or empty";
            return nullptr;
        }
        auto module = std::make_unique<openmpt::module>(bytes);
        module->set_repeat_count(0);
        return std::make_unique<MeasuredModule>(std::move(module), counter_, pulls_);
    }

private:
    Counter& counter_;
    Pulls& pulls_;
};

// Show time as the clock runs it: seconds at a counter reading since a move,
// passing at speed.
struct Anchor {
    uint64_t count;
    double seconds;
    double speed;
};

// A control, and how long the show plays after it, in half seconds.
struct Timed {
    KeyAction action;
    int halves;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

class StderrBox final : public MessageBox {
public:
    void show(std::string_view text, std::string_view, BoxKind) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
};

// Offsets of the pulls (music position less the clock's show time, up to a
// constant: the moment the clock started) whose readings lie in [from, to).
std::vector<double> offsets_between(const std::vector<Pull>& seen, uint64_t from, uint64_t to) {
    std::vector<double> offsets;
    for (const Pull& pull : seen) {
        if (pull.count < from || pull.count >= to) continue;
        offsets.push_back(pull.position - static_cast<double>(pull.count) / counter_rate);
    }
    return offsets;
}

int stop_drift(const char* module) {
    MonotonicCounter counter;
    Pulls pulls;
    MeasuredDecoder decoder(counter, pulls);
    SdlAudioDevice device;
    null::CallLog log;
    null::NullWindow window(log);
    StderrBox box;
    // Output 0, the one the device prefers, as the seeks measure it too.
    null::NullSetupDialog dialog(log);
    dialog.answer = SetupAnswer{SetupAnswer::Outcome::ok, {0, 0, 0, false}, WindowMode::windowed, 44100};
    Platform platform{window, device, decoder, counter, box, box, dialog};
    ShowPlan plan;
    plan.module_path = module;
    plan.options.start = static_cast<Ticks>(150 * counter_rate / counts_per_tick);

    const pid_t show = getpid();
    const pid_t stopper = fork();
    if (stopper == 0) {
        sleep(8);
        kill(show, SIGSTOP);
        sleep(5);
        kill(show, SIGCONT);
        _exit(0);
    }
    const int code = run_show(platform, plan).exit_code;
    waitpid(stopper, nullptr, 0);
    if (code != 0) return code;

    std::lock_guard<std::mutex> hold(pulls.lock);
    const std::vector<Pull>& seen = pulls.seen;
    // The stop is the longest stretch without a pull.
    size_t after_stop = 1;
    for (size_t i = 1; i < seen.size(); ++i) {
        if (seen[i].count - seen[i - 1].count > seen[after_stop].count - seen[after_stop - 1].count) after_stop = i;
    }
    const uint64_t resumed = seen[after_stop].count;
    const uint64_t first = seen.front().count;
    const double before = median(offsets_between(seen, first + 2 * counter_rate, first + 7 * counter_rate));
    const std::vector<double> after = offsets_between(seen, resumed + counter_rate, resumed + 2 * counter_rate);
    double worst = 0;
    for (double offset : after) worst = std::max(worst, std::fabs(offset - before));
    std::printf("stopped %.3f s; music against the picture from 1 s to 2 s after SIGCONT, against before the stop:\n"
                "median %+.3f ms, largest %.3f ms over %zu pulls\n",
                static_cast<double>(resumed - seen[after_stop - 1].count) / counter_rate,
                (median(after) - before) * 1000, worst * 1000, after.size());
    return 0;
}

}  // namespace
}  // namespace tavir

int main(int argc, char** argv) {
    using namespace tavir;
    if (argc == 3 && std::string(argv[2]) == "--stop") return stop_drift(argv[1]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavir-music-drift MODULE [--stop]\n");
        return 2;
    }
    MonotonicCounter counter;
    Pulls pulls;
    MeasuredDecoder decoder(counter, pulls);
    SdlAudioDevice device;
    DeviceSound sound(device, decoder);
    sound.choose({0, 0, 0, false});
    if (!sound.init(44100)) return 1;
    std::unique_ptr<DeviceSong> song = sound.load_song(argv[1]);
    if (!song) return 1;
    song->play();
    TickClock clock(counter);
    PlayerSession session(clock, *song, PlayerOutlets{});

    // The seeks, the pause (one step long), then the speeds from 1.25x up
    // to 2x and down to 0.5x, held 5 s at each end, with a seek at each, and
    // 5 s at 1x to compare.
    const Timed controls[] = {
        {KeyAction::forward, 1},         {KeyAction::forward, 1},         {KeyAction::back, 1},
        {KeyAction::next_scene, 1},      {KeyAction::next_scene, 1},      {KeyAction::previous_scene, 1},
        {KeyAction::pause_or_resume, 1}, {KeyAction::pause_or_resume, 1}, {KeyAction::forward, 1},
        {KeyAction::beginning, 1},       {KeyAction::next_scene, 1},      {KeyAction::back, 1},
        {KeyAction::faster, 2},          {KeyAction::faster, 2},          {KeyAction::faster, 10},
        {KeyAction::back, 10},           {KeyAction::slower, 2},          {KeyAction::slower, 2},
        {KeyAction::slower, 2},          {KeyAction::slower, 2},          {KeyAction::slower, 10},
        {KeyAction::forward, 10},        {KeyAction::normal_speed, 10},
    };
    const uint64_t step = counter_rate / 2;
    std::vector<std::pair<Anchor, size_t>> segments;  // anchor, first pull index after it
    uint64_t start = counter.read();
    segments.push_back({{start, 0.0, 1.0}, 0});
    bool paused = false;
    int halves = 1;
    for (const Timed& timed : controls) {
        const uint64_t held = step * static_cast<uint64_t>(halves);
        counter.wait(held - std::min(held, counter.read() - start));
        start = counter.read();
        session.take({timed.action, std::nullopt, 0}, start);
        halves = timed.halves;
        if (timed.action == KeyAction::pause_or_resume) paused = !paused;
        size_t first;
        {
            std::lock_guard<std::mutex> hold(pulls.lock);
            first = pulls.seen.size();
        }
        const double speed = clock.speed_quarters() / static_cast<double>(TickClock::normal_speed);
        if (!paused) segments.push_back({{counter.read(), seconds_at_tick(clock.now()), speed}, first});
    }
    counter.wait(step * static_cast<uint64_t>(halves));
    song.reset();

    std::lock_guard<std::mutex> hold(pulls.lock);
    double worst = 0;
    std::printf("segment  speed  pulls  median offset (ms)  largest (ms)\n");
    for (size_t s = 0; s < segments.size(); ++s) {
        const auto& [anchor, first] = segments[s];
        const size_t end = s + 1 < segments.size() ? segments[s + 1].second : pulls.seen.size();
        std::vector<double> offsets;
        // The first pulls after a move still hold what the device had queued.
        for (size_t i = first + 2; i < end; ++i) {
            const Pull& pull = pulls.seen[i];
            if (pull.count < anchor.count) continue;
            const double show =
                anchor.seconds + anchor.speed * static_cast<double>(pull.count - anchor.count) / counter_rate;
            offsets.push_back(pull.position - show);
        }
        if (offsets.empty()) continue;
        double largest = 0;
        for (double offset : offsets) largest = std::max(largest, std::fabs(offset));
        if (s > 0) worst = std::max(worst, largest);
        std::printf("%7zu  %5.2f  %5zu  %18.3f  %12.3f%s\n", s, anchor.speed, offsets.size(), median(offsets) * 1000,
                    largest * 1000,
                    s == 0 ? "  (the show's start)" : "");
    }
    const double tick_ms = seconds_at_tick(1) * 1000;
    std::printf("largest offset after a seek: %.3f ms, %.3f ticks of %.3f ms\n", worst * 1000, worst * 1000 / tick_ms,
                tick_ms);
    return 0;
}
