// The null platform: a window that shows nothing, an audio device that plays
// nothing and a decoder of made-up modules, each keeping what it was asked,
// so the loop's one console and one module player run without a screen or a
// sound card. With the manual counter and message box of fake_platform.hpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio_device.hpp"
#include "module_decoder.hpp"
#include "window.hpp"

namespace tavir::testing {

class NullWindow final : public Window {
public:
    // The call ("open", "present", "poll", "set_mode") that throws WindowError("<name> failed").
    std::string fail_at;
    // Handed out by poll, first in first out.
    std::deque<WindowEvent> events;
    // Run after every present, e.g. to move a clock on or press a key.
    std::function<void()> on_present;

    std::vector<WindowParams> opened;
    bool is_open = false;
    int closes = 0;
    int presents = 0;
    std::vector<uint32_t> presented;  // the last frame shown
    std::vector<std::optional<TimelineView>> timelines;  // given with each present
    std::vector<bool> changed;  // whether each present's picture said anything changed
    WindowMode mode = WindowMode::full_screen;

    void open(const WindowParams& params) override {
        check("open");
        opened.push_back(params);
        mode = params.mode;
        is_open = true;
    }
    void present(const KeptPicture& picture, const TimelineView* timeline) override {
        check("present");
        const WindowParams& last = opened.back();
        const uint32_t* pixels = picture.picture();
        presented.assign(pixels, pixels + static_cast<size_t>(last.width) * static_cast<size_t>(last.height));
        changed.push_back(picture.any());
        ++presents;
        timelines.push_back(timeline != nullptr ? std::optional<TimelineView>(*timeline) : std::nullopt);
        if (on_present) on_present();
    }
    bool poll(WindowEvent& event) override {
        check("poll");
        if (events.empty()) return false;
        event = events.front();
        events.pop_front();
        return true;
    }
    void set_mode(WindowMode next) override {
        check("set_mode");
        mode = next;
    }
    void close() override {
        if (is_open) ++closes;
        is_open = false;
    }

private:
    void check(const std::string& call) const {
        if (call == fail_at) throw WindowError(call + " failed");
    }
};

inline WindowEvent key_event(Key key, bool repeat = false) {
    WindowEvent event;
    event.kind = WindowEvent::Kind::key;
    event.key = key;
    event.repeat = repeat;
    return event;
}

inline WindowEvent window_event(WindowEvent::Kind kind) {
    WindowEvent event;
    event.kind = kind;
    return event;
}

class NullAudioDevice final : public AudioDevice {
public:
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

    std::vector<std::string> devices(OutputKind output) override {
        listed.push_back(output);
        const auto found = devices_by_output.find(output);
        return found == devices_by_output.end() ? std::vector<std::string>{} : found->second;
    }
    AudioOpened open(const AudioStream& stream, PullAudio pull) override {
        close();
        streams.push_back(stream);
        const int rate = opens_at_rate < 0 ? stream.rate : opens_at_rate;
        if (rate == 0) return {0, failure};
        pull_ = std::move(pull);
        is_open = true;
        return {rate, {}};
    }
    void set_paused(bool on) override { paused = on; }
    void close() override {
        is_open = false;
        paused = true;
        pull_ = nullptr;
    }

    // What the device would play next: frames of stereo, or none when it is
    // closed or paused.
    std::vector<float> pull(size_t frames) {
        if (!is_open || paused) return {};
        std::vector<float> stereo(frames * 2, 99.0f);
        pull_(stereo.data(), frames);
        return stereo;
    }

private:
    PullAudio pull_;
};

// Modules of a constant level, 0.5 in both channels, for frames_long frames.
class NullDecoder final : public ModuleDecoder {
public:
    bool refuses = false;
    size_t frames_long = 1000000;
    std::vector<std::string> paths;
    std::vector<Interpolation> interpolations;
    // The rate of the last render.
    int rendered_rate = 0;
    // Every seek asked of its modules: seconds and rate.
    std::vector<std::pair<double, int>> seeks;

    std::unique_ptr<DecodedModule> load(const std::string& path, Interpolation interpolation,
                                        std::string& failure) override {
        paths.push_back(path);
        interpolations.push_back(interpolation);
        if (refuses) {
            failure = "refused";
            return nullptr;
        }
        return std::make_unique<Level>(*this, frames_long);
    }

private:
    class Level final : public DecodedModule {
    public:
        Level(NullDecoder& decoder, size_t left) : decoder_(decoder), left_(left) {}
        size_t render(float* stereo, size_t frames, int rate) override {
            decoder_.rendered_rate = rate;
            const size_t done = std::min(frames, left_);
            std::fill_n(stereo, done * 2, 0.5f);
            left_ -= done;
            return done;
        }
        void seek(double seconds, int rate) override { decoder_.seeks.push_back({seconds, rate}); }

    private:
        NullDecoder& decoder_;
        size_t left_;
    };
};

}  // namespace tavir::testing
