// The module path as the show takes it: the file read (read_module_file) and
// decoded by libopenmpt, through the loop's sound with a mixer and mu-law
// setting, and about two seconds pulled through the master gain. Every
// sample must be finite and within ±1.
//
// Input: byte 0 picks the setting (mixer code, mu-law, rate), byte 1 the
// volume (twice it, so past the clamp at 256), the rest is the file.
#include <cmath>
#include <cstdint>
#include <vector>

#include "ports/audio_device.hpp"
#include "loop/device_sound.hpp"
#include "fuzz_check.hpp"
#include "platform/openmpt/openmpt_module.hpp"
#include "scratch_file.hpp"

namespace {

// Opens at the rate asked and keeps the pull, for the target to drive.
class PulledDevice final : public tavir::AudioDevice {
public:
    std::vector<std::string> devices(tavir::OutputKind) override { return {"pulled"}; }
    tavir::AudioOpened open(const tavir::AudioStream& stream, tavir::PullAudio pull) override {
        pull_ = std::move(pull);
        return {stream.rate, {}};
    }
    void set_paused(bool) override {}
    void close() override { pull_ = nullptr; }

    tavir::PullAudio pull_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavir;
    if (size < 2) return 0;
    // Every code the dialog offers, and 4, which none names.
    constexpr int mixer_codes[] = {0, 1, 2, 3, 5, 4};
    constexpr int rates[] = {44100, 22050, 48000, 8000};
    const int rate = rates[(data[0] >> 4) & 3];

    const auto path = fuzz::scratch_dir() / "input.mod";
    fuzz::write_scratch(path, data + 2, size - 2);
    PulledDevice device;
    OpenmptDecoder decoder;
    DeviceSound sound(device, decoder);
    sound.choose({output_primary, 0, mixer_codes[(data[0] & 0x0F) % 6], (data[0] & 0x80) != 0});
    fuzz::require(sound.init(rate), "the sound opens on a device that opens");
    const auto song = sound.load_song(path.string());
    if (!song) return 0;
    song->play();
    song->set_master_volume(data[1] * 2);

    constexpr size_t chunk = 1024;
    std::vector<float> stereo(chunk * 2);
    for (int done = 0; done < 2 * rate; done += static_cast<int>(chunk)) {
        fuzz::require(static_cast<bool>(device.pull_), "a playing song is pulled");
        device.pull_(stereo.data(), chunk);
        for (float sample : stereo) {
            fuzz::require(std::isfinite(sample), "every sample is finite");
            fuzz::require(sample >= -1.0f && sample <= 1.0f, "every sample is within -1..1");
        }
    }
    return 0;
}
