// Recording fakes of the display, sound, counter, message box and setup
// dialog, for the loop's tests and the setup dialog's. Every fake writes the
// calls it gets to one shared CallLog, so a test can check the order of calls
// across them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "counter.hpp"
#include "display.hpp"
#include "message_box.hpp"
#include "sound.hpp"
#include "setup_dialog.hpp"

namespace tavir::testing {

using CallLog = std::vector<std::string>;

class FakeDisplay final : public Display {
public:
    explicit FakeDisplay(CallLog& log) : log_(log) {}

    // The call (by name, e.g. "open", "key", "update") that throws DisplayError("<name> failed").
    std::string fail_at;
    // key() turns true once this many frames have been presented; -1 never.
    int key_after_updates = -1;
    // Run inside key(), at the top of each turn of the frame loop, before the
    // turn reads the clock.
    std::function<void()> on_key;
    // Run inside copy_to_console(): after a pass has read the clock and drawn.
    std::function<void()> on_copy;
    int console_width = 320;
    int console_height = 200;
    int surface_width = 0;
    int surface_height = 0;
    std::vector<uint32_t> presented;  // the picture copied to the console last
    int updates = 0;

    void create_console() override { call("create_console"); }
    void create_format() override { call("create_format"); }
    void set_option(std::string_view option) override { call("set_option", std::string(option)); }
    void open(std::string_view title, int width, int height) override {
        call("open", std::string(title) + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    int width() override {
        call("width");
        return console_width;
    }
    int height() override {
        call("height");
        return console_height;
    }
    void create_surface(int width, int height) override {
        call("create_surface", std::to_string(width) + "x" + std::to_string(height));
        surface_width = width;
        surface_height = height;
    }
    bool key() override {
        call("key");
        if (on_key) on_key();
        return key_after_updates >= 0 && updates >= key_after_updates;
    }
    void copy_to_console(const uint32_t* picture) override {
        call("copy_to_console");
        presented.assign(picture, picture + static_cast<size_t>(surface_width) * static_cast<size_t>(surface_height));
        if (on_copy) on_copy();
    }
    void update() override {
        call("update");
        ++updates;
    }
    void destroy_surface() override { call("destroy_surface"); }
    void destroy_format() override { call("destroy_format"); }
    void destroy_console() override { call("destroy_console"); }
    void report(const DisplayError& error) override { log_.push_back(std::string("display.report ") + error.what()); }

private:
    void call(const std::string& name, const std::string& arguments = {}) {
        log_.push_back("display." + name + (arguments.empty() ? "" : " " + arguments));
        if (name == fail_at) throw DisplayError(name + " failed");
    }

    CallLog& log_;
};

// What happened to a song, kept after the song itself is freed.
struct SongRecord {
    int start_volume = 256;
    std::vector<int> volumes_set;
    std::vector<double> positions_set;
    bool played = false;
    bool freed = false;
    // Run after every set_master_volume, e.g. to move the clock on.
    std::function<void()> on_set_volume;
};

class FakeSong final : public Song {
public:
    FakeSong(CallLog& log, SongRecord& record) : log_(log), record_(record) {}
    ~FakeSong() override {
        log_.push_back("song.free");
        record_.freed = true;
    }
    void play() override {
        log_.push_back("song.play");
        record_.played = true;
    }
    int master_volume() override {
        log_.push_back("song.master_volume");
        return record_.start_volume;
    }
    // Records the value as asked: clamping is the real sound layer's business.
    void set_master_volume(int volume) override {
        log_.push_back("song.set_master_volume " + std::to_string(volume));
        record_.volumes_set.push_back(volume);
        if (record_.on_set_volume) record_.on_set_volume();
    }
    void set_position(double seconds) override {
        log_.push_back("song.set_position " + std::to_string(seconds));
        record_.positions_set.push_back(seconds);
    }
    void set_paused(bool paused) override { log_.push_back(paused ? "song.pause" : "song.resume"); }

private:
    CallLog& log_;
    SongRecord& record_;
};

// Every call, getters included, goes into the log, so a test sees exactly what
// the loop or the setup dialog asked of the library and in what order.
class FakeSound final : public Sound {
public:
    explicit FakeSound(CallLog& log) : log_(log) {}

    bool init_succeeds = true;
    bool load_succeeds = true;
    // What failure() gives after each fails.
    std::string init_failure = "no device (the system's reason)";
    std::string load_failure = "missing";
    SongRecord song;

    // The settings as the library holds them; set_output changes which devices are listed.
    int output_code = output_primary;
    int device_index = 0;
    int mixer_code = 0;
    bool mulaw = false;
    // The devices listed for each output code; other codes have none.
    std::map<int, std::vector<std::string>> devices_by_output{
        {output_primary, {"Built-in Audio", "USB Headset"}},
        {output_secondary, {"default"}},
    };

    void set_update_rate(int milliseconds) override { call("set_update_rate", milliseconds); }
    void set_mix_ahead(int milliseconds) override { call("set_mix_ahead", milliseconds); }
    bool init(int sample_rate) override {
        log_.push_back("sound.init " + std::to_string(sample_rate));
        if (!init_succeeds) failure_ = init_failure;
        return init_succeeds;
    }
    std::unique_ptr<Song> load_song(const std::string& path) override {
        log_.push_back("sound.load_song " + path);
        if (!load_succeeds) {
            failure_ = load_failure;
            return nullptr;
        }
        return std::make_unique<FakeSong>(log_, song);
    }
    std::string failure() override { return failure_; }

    int output() override {
        call("output");
        return output_code;
    }
    void set_output(int code) override {
        call("set_output", code);
        output_code = code;
    }
    int device() override {
        call("device");
        return device_index;
    }
    void set_device(int index) override {
        call("set_device", index);
        device_index = index;
    }
    int mixer() override {
        call("mixer");
        return mixer_code;
    }
    void set_mixer(int code) override {
        call("set_mixer", code);
        mixer_code = code;
    }
    bool using_mulaw() override {
        call("using_mulaw");
        return mulaw;
    }
    void use_mulaw(bool on) override {
        call("use_mulaw", on ? 1 : 0);
        mulaw = on;
    }
    int device_count() override {
        call("device_count");
        return static_cast<int>(devices().size());
    }
    std::string device_name(int index) override {
        call("device_name", index);
        const std::vector<std::string>& names = devices();
        if (index < 0 || index >= static_cast<int>(names.size())) return {};
        return names[static_cast<size_t>(index)];
    }

private:
    void call(const char* name) { log_.push_back(std::string("sound.") + name); }
    void call(const char* name, int argument) {
        log_.push_back(std::string("sound.") + name + " " + std::to_string(argument));
    }

    const std::vector<std::string>& devices() const {
        static const std::vector<std::string> none;
        const auto found = devices_by_output.find(output_code);
        return found == devices_by_output.end() ? none : found->second;
    }

    CallLog& log_;
    std::string failure_;
};

// A counter that moves only when told: by the test, or by a wait, which it
// logs and then takes at once, as if that much time had passed.
class FakeCounter final : public Counter {
public:
    explicit FakeCounter(CallLog& log) : log_(log) {}
    uint64_t value = 0;
    // Run after every wait, once the counter has moved.
    std::function<void()> on_wait;
    uint64_t read() override { return value; }
    void wait(uint64_t counts) override {
        log_.push_back("counter.wait " + std::to_string(counts));
        value += counts;
        if (on_wait) on_wait();
    }

private:
    CallLog& log_;
};

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned flags;
};

// Logs "box <caption> <flags in hex>: <text>".
class FakeMessageBox final : public MessageBox {
public:
    explicit FakeMessageBox(CallLog& log) : log_(log) {}

    std::vector<ShownBox> shown;

    void show(std::string_view text, std::string_view caption, unsigned flags) override {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", flags);
        log_.push_back("box " + std::string(caption) + " " + hex + ": " + std::string(text));
        shown.push_back({std::string(text), std::string(caption), flags});
    }

private:
    CallLog& log_;
};

class FakeSetupDialog final : public SetupDialog {
public:
    explicit FakeSetupDialog(CallLog& log) : log_(log) {}

    int result = 1;
    // Written through the pointers when set, as the real dialog does on OK.
    std::optional<int32_t> sample_rate;
    std::optional<uint8_t> window_mode;
    int32_t sample_rate_seen = 0;
    uint8_t window_mode_seen = 0xFF;

    int run(int32_t* rate, uint8_t* mode) override {
        log_.push_back("dialog.run");
        sample_rate_seen = *rate;
        window_mode_seen = *mode;
        if (sample_rate) *rate = *sample_rate;
        if (window_mode) *mode = *window_mode;
        return result;
    }

private:
    CallLog& log_;
};

}  // namespace tavir::testing
