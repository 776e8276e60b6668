// A module decoded by libopenmpt, as every platform's sound device plays it:
// loaded with the mixer and mu-law setting in force, rendered through the
// master gain. The devices differ; this does not.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace openmpt {
class module;
}

namespace tavir {

class OpenmptModule {
public:
    // Null, after one stderr line naming the cause, when the file cannot be
    // read (read_module_file) or is not a module libopenmpt accepts. The mixer code
    // picks the interpolation (interpolation_filter_length); the module plays
    // once, without repeating.
    static std::unique_ptr<OpenmptModule> load(const std::string& path, int mixer_code, bool mulaw);

    ~OpenmptModule();
    OpenmptModule(const OpenmptModule&) = delete;
    OpenmptModule& operator=(const OpenmptModule&) = delete;

    // frames of interleaved stereo at rate, silence once the module has
    // ended, then the master gain for volume and, when loaded with it, mu-law.
    void render(float* stereo, size_t frames, int rate, int volume);

private:
    OpenmptModule(std::unique_ptr<openmpt::module> module, bool mulaw);

    std::unique_ptr<openmpt::module> module_;
    bool mulaw_;
};

}  // namespace tavir
