#include "module_seek.hpp"

#include <algorithm>
#include <cmath>
#include <libopenmpt/libopenmpt.hpp>
#include <vector>

namespace tavir {
namespace {

// Each try steps back twice as far; the first covers any row of ibo.mod.
constexpr double first_step_back = 0.25;
constexpr size_t drop_block_frames = 1024;
constexpr const char* tempo_setting = "play.tempo_factor";

// libopenmpt's seconds are those of the tempo in force: the seek is made,
// and what lies between dropped, at the tempo as written, and the module
// goes on at its own after it.
class TempoAsWritten {
public:
    explicit TempoAsWritten(openmpt::module& module)
        : module_(module), factor_(module.ctl_get_floatingpoint(tempo_setting)) {
        if (factor_ != 1.0) module_.ctl_set_floatingpoint(tempo_setting, 1.0);
    }
    ~TempoAsWritten() {
        try {
            if (factor_ != 1.0) module_.ctl_set_floatingpoint(tempo_setting, factor_);
        } catch (...) {
            // A module that refuses its tempo back plays on at the written one.
        }
    }
    TempoAsWritten(const TempoAsWritten&) = delete;
    TempoAsWritten& operator=(const TempoAsWritten&) = delete;

private:
    openmpt::module& module_;
    double factor_;
};

}  // namespace

void set_module_tempo(openmpt::module& module, double factor) { module.ctl_set_floatingpoint(tempo_setting, factor); }

void seek_module(openmpt::module& module, double seconds, int rate) {
    seconds = std::max(seconds, 0.0);
    const TempoAsWritten as_written(module);
    try {
        module.ctl_set_boolean("seek.sync_samples", true);
    } catch (...) {
        // An older libopenmpt without the setting seeks without it.
    }
    double reached = module.set_position_seconds(seconds);
    for (double back = first_step_back; reached > seconds; back *= 2) {
        reached = module.set_position_seconds(std::max(0.0, seconds - back));
        if (seconds - back <= 0.0) break;
    }
    if (reached > seconds || rate <= 0) return;
    auto frames = static_cast<size_t>(std::llround((seconds - reached) * rate));
    std::vector<float> dropped(drop_block_frames * 2);
    while (frames > 0) {
        const size_t block = std::min(frames, drop_block_frames);
        if (module.read_interleaved_stereo(rate, block, dropped.data()) == 0) return;
        frames -= block;
    }
}

}  // namespace tavir
