// The show's music rendered offline, with the live show's fade at its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavir::render {

constexpr int audio_rate = 44100;

// Interleaved stereo 16-bit samples of the module from tick 0 to end_tick,
// with the master volume at 256 and the show's fade from tick 25100 on.
// Silence pads the end if the module is shorter. False and error on failure.
bool render_show_audio(const std::string& module_path, int64_t end_tick, std::vector<int16_t>& samples,
                       std::string& error);

// A 16-bit stereo WAV file.
bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int rate, std::string& error);

}  // namespace tavir::render
