// A sound layer and a message box that write every call into one shared log,
// so a test can check the exact order of what the dialog does.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "message_box.hpp"
#include "sound.hpp"

namespace tavir::testing {

using CallLog = std::vector<std::string>;

// Each call is logged before its value is read or stored, getters too, so the log holds the order
// of reads as well as of writes. The setters store what they are given and the matching getters
// return it.
class RecordingSound final : public Sound {
public:
    // The log is held by reference and must outlive this object. Given the same log, a
    // RecordingMessageBox interleaves its entries with these.
    explicit RecordingSound(CallLog& log) : log_(log) {}

    // Settings as the dialog finds them; set_output changes which devices are listed.
    int output_code = output_sound_server;
    int driver_index = 0;
    int mixer_code = 1;
    bool mulaw = false;
    std::map<int, std::vector<std::string>> devices_by_output;

    void set_update_rate(int) override { log_.push_back("SetUpdateRate"); }
    void set_mix_ahead(int) override { log_.push_back("SetMixAhead"); }
    // Logs the bare name without its arguments and returns false; load_song likewise returns null,
    // so no Song ever comes from here.
    bool init(int, int) override {
        log_.push_back("Init");
        return false;
    }
    std::unique_ptr<Song> load_song(const std::string&) override {
        log_.push_back("LoadSong");
        return nullptr;
    }

    int output() override {
        log_.push_back("GetOutput");
        return output_code;
    }
    void set_output(int code) override {
        log_.push_back("SetOutput(" + std::to_string(code) + ")");
        output_code = code;
    }
    int driver() override {
        log_.push_back("GetDriver");
        return driver_index;
    }
    // Takes any index, with no check against the current device list.
    void set_driver(int index) override {
        log_.push_back("SetDriver(" + std::to_string(index) + ")");
        driver_index = index;
    }
    int mixer() override {
        log_.push_back("GetMixer");
        return mixer_code;
    }
    void set_mixer(int code) override {
        log_.push_back("SetMixer(" + std::to_string(code) + ")");
        mixer_code = code;
    }
    bool using_mulaw() override {
        log_.push_back("IsUsingMulaw");
        return mulaw;
    }
    void use_mulaw(bool on) override {
        log_.push_back(on ? "UseMulaw(1)" : "UseMulaw(0)");
        mulaw = on;
    }
    // Counts the devices of the current output_code, so the answer changes after set_output. An
    // output with no entry in devices_by_output counts 0.
    int driver_count() override {
        log_.push_back("GetNumDrivers");
        return static_cast<int>(devices_by_output[output_code].size());
    }
    // An index outside the current output's list throws std::out_of_range from at(), after the
    // call is logged.
    std::string driver_name(int index) override {
        log_.push_back("GetDriverName(" + std::to_string(index) + ")");
        return devices_by_output[output_code].at(static_cast<size_t>(index));
    }

private:
    CallLog& log_;
};

class RecordingMessageBox final : public MessageBox {
public:
    explicit RecordingMessageBox(CallLog& log) : log_(log) {}

    std::vector<std::string> texts;

    // The log entry carries the caption and flags only, such as "MessageBox(Error, 0x10)" for
    // flags 16; the body goes to texts, in call order.
    void show(std::string_view text, std::string_view caption, unsigned flags) override {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", flags);
        log_.push_back("MessageBox(" + std::string(caption) + ", " + hex + ")");
        texts.emplace_back(text);
    }

private:
    CallLog& log_;
};

}  // namespace tavir::testing
