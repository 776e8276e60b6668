// Sound out through Web Audio: the page's AudioWorklet (or, where there is none, a
// ScriptProcessorNode) pulls stereo blocks.
#pragma once

#include "ports/audio_device.hpp"

namespace tavir {

// A browser has one sound output, and the page one device for it: every output kind means
// it, and it is the one device listed. It plays at the browser's own rate, whatever is asked.
AudioDevice& page_audio_device();

}  // namespace tavir
