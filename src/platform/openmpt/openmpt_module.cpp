/*
 * Turns a module file into an object the sound code can play. OpenmptDecoder::load reads the
 * bytes, builds the libopenmpt module from them, sets it up and hands it to an OpenmptModule,
 * which owns it from then on. Exceptions thrown by libopenmpt's calls stop here: loading answers
 * null with a reason, rendering answers 0 frames, and a seek or tempo change that throws goes
 * unreported.
 */
#include "openmpt_module.hpp"

#include <libopenmpt/libopenmpt.hpp>
#include <vector>

#include "module_file.hpp"
#include "module_seek.hpp"

namespace tavir {
namespace {

// libopenmpt keeps a reference to its log for the module's whole life.
std::ostream& quiet_log() {
    // A stream with no buffer drops whatever is written to it. It is static because a module
    // outlives the load call that made it.
    static std::ostream sink(nullptr);
    return sink;
}

class OpenmptModule final : public DecodedModule {
public:
    explicit OpenmptModule(std::unique_ptr<openmpt::module> module) : module_(std::move(module)) {}

    size_t render(float* stereo, size_t frames, int rate) override {
        try {
            // stereo needs room for 2 * frames floats, left and right in turn.
            return module_->read_interleaved_stereo(rate, frames, stereo);
        } catch (...) {
            // To the caller a failure looks like the end of the song: no frames.
            return 0;
        }
    }

    void seek(double seconds, int rate) override {
        try {
            seek_module(*module_, seconds, rate);
        } catch (...) {
            // A module that cannot move plays on from where it is.
        }
    }

    void set_tempo(double factor) override {
        try {
            set_module_tempo(*module_, factor);
        } catch (...) {
            // A module that cannot change its tempo plays on at the one it has.
        }
    }

private:
    std::unique_ptr<openmpt::module> module_;
};

}  // namespace

int openmpt_filter_length(Interpolation interpolation) {
    switch (interpolation) {
    case Interpolation::none:
        return 1;
    case Interpolation::linear:
        return 2;
    case Interpolation::cubic:
        return 4;
    case Interpolation::sinc_8_tap:
        return 8;
    case Interpolation::decoder_default:
        break;
    }
    return 0;
}

std::unique_ptr<DecodedModule> OpenmptDecoder::load(const std::string& path, Interpolation interpolation,
                                                    std::string& failure) {
    std::vector<char> bytes;
    if (!read_module_file(path, bytes, failure)) return nullptr;
    try {
        auto module = std::make_unique<openmpt::module>(bytes, quiet_log());
        // No repeats: the song plays once, after which render returns 0.
        module->set_repeat_count(0);
        // The settings are made inside the try as well, so a refused one fails the load instead of
        // throwing at the caller.
        module->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, openmpt_filter_length(interpolation));
        return std::make_unique<OpenmptModule>(std::move(module));
    } catch (const std::exception& error) {
        failure = std::string("not a module libopenmpt can play (") + error.what() + ")";
    } catch (...) {
        failure = "not a module libopenmpt can play";
    }
    return nullptr;
}

}  // namespace tavir
