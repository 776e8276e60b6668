#include "openmpt_module.hpp"

#include <cstdio>
#include <cstring>
#include <libopenmpt/libopenmpt.hpp>
#include <vector>

#include "module_file.hpp"
#include "sound_mix.hpp"

namespace tavir {
namespace {

// libopenmpt keeps a reference to its log for the module's whole life.
std::ostream& quiet_log() {
    static std::ostream sink(nullptr);
    return sink;
}

}  // namespace

std::unique_ptr<OpenmptModule> OpenmptModule::load(const std::string& path, int mixer_code, bool mulaw) {
    std::vector<char> bytes;
    if (std::string reason; !read_module_file(path, bytes, reason)) {
        std::fprintf(stderr, "sound: %s: %s\n", path.c_str(), reason.c_str());
        return nullptr;
    }
    try {
        auto module = std::make_unique<openmpt::module>(bytes, quiet_log());
        module->set_repeat_count(0);
        module->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH,
                                 interpolation_filter_length(mixer_code));
        return std::unique_ptr<OpenmptModule>(new OpenmptModule(std::move(module), mulaw));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sound: %s: not a module libopenmpt can play (%s)\n", path.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "sound: %s: not a module libopenmpt can play\n", path.c_str());
    }
    return nullptr;
}

OpenmptModule::OpenmptModule(std::unique_ptr<openmpt::module> module, bool mulaw)
    : module_(std::move(module)), mulaw_(mulaw) {}

OpenmptModule::~OpenmptModule() = default;

void OpenmptModule::render(float* stereo, size_t frames, int rate, int volume) {
    size_t done = 0;
    try {
        done = module_->read_interleaved_stereo(rate, frames, stereo);
    } catch (...) {
        done = 0;
    }
    std::memset(stereo + done * 2, 0, (frames - done) * 2 * sizeof(float));
    finish_mix(stereo, frames * 2, volume, mulaw_);
}

}  // namespace tavir
