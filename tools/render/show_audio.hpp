// The show's music rendered offline, with the live show's fade at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ports/module_decoder.hpp"

namespace tavir::render {

constexpr int audio_rate = 44100;

// Interleaved stereo 16-bit samples at audio_rate of the module from tick 0 to
// end_tick, with the master volume at 256 and the show's fade from tick 25100
// on. Silence pads the end if the module is shorter. Rendered a piece at a
// time, so it can stream while the video is drawn.
class ShowAudio {
public:
    ShowAudio();
    ~ShowAudio();
    ShowAudio(const ShowAudio&) = delete;
    ShowAudio& operator=(const ShowAudio&) = delete;

    // Loads the module through the decoder the show plays it with, at its
    // default interpolation. False and one line in error, naming the path
    // and the decoder's reason, if it cannot be played.
    bool open(ModuleDecoder& decoder, const std::string& module_path, int64_t end_tick, std::string& error);

    // The next frames into out, at most max_frames (a multiple of 64); returns
    // how many, 0 once every frame up to end_tick has been given.
    size_t render(int16_t* out, size_t max_frames);

    int64_t total_frames() const { return total_frames_; }

private:
    std::unique_ptr<DecodedModule> module_;
    int64_t total_frames_ = 0;
    int64_t next_frame_ = 0;
    bool ended_ = false;
};

}  // namespace tavir::render
