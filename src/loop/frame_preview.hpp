// The frame at any tick, drawn small for the timeline's preview: every frame
// is a function of its tick, so a second state of the show draws it exactly,
// apart from the one the show is drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/show/show_state.hpp"
#include "core/show/timing.hpp"
#include "ports/window.hpp"

namespace tavir {

// A frame at half its size: each word the mean of a 2 x 2 block, per channel
// rounded down; the fourth byte 0.
using PreviewPixels = std::array<uint32_t, static_cast<size_t>(preview_width) * preview_height>;
void halve_frame(const Frame& frame, PreviewPixels& preview);

class FramePreview {
public:
    FramePreview();
    ~FramePreview();

    // The preview of tick, drawn when tick is not the one drawn last (a
    // frame costs up to a few milliseconds, so a pointer resting on the
    // timeline costs nothing).
    const uint32_t* at(Ticks tick);

private:
    // Built at the first preview: the state's tables take a while to build.
    std::unique_ptr<ShowState> state_;
    std::optional<Ticks> drawn_;
    PreviewPixels pixels_{};
};

}  // namespace tavir
