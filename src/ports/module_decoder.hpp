// Tracker modules decoded to stereo samples.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace tavir {

// How samples are resampled between their points.
enum class Interpolation { decoder_default, none, linear, cubic, sinc_8_tap };

class DecodedModule {
public:
    virtual ~DecodedModule() = default;
    // Up to frames of interleaved stereo at rate, -1..1; fewer once the
    // module has ended (it plays once, without repeating). Returns how many.
    virtual size_t render(float* stereo, size_t frames, int rate) = 0;
    // Moves to seconds from the start (clamped at 0), so that the next render
    // at rate begins there to within a frame.
    virtual void seek(double seconds, int rate) = 0;
    // Plays on at factor times its tempo (1 as written), pitch unchanged;
    // seconds, in seek as in the show, stay those of the tempo as written.
    virtual void set_tempo(double factor) = 0;
};

class ModuleDecoder {
public:
    virtual ~ModuleDecoder() = default;
    // Null, with failure set to a few words on the cause, when the file
    // cannot be read or is not a module the decoder accepts.
    virtual std::unique_ptr<DecodedModule> load(const std::string& path, Interpolation interpolation,
                                                std::string& failure) = 0;
};

}  // namespace tavir
