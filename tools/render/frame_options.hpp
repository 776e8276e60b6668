// The options of tavir-render frame and frames.
#pragma once

#include <string>
#include <vector>

#include "frame_io.hpp"
#include "tick_list.hpp"

namespace tavir::render {

enum class Stage { scene, output };

struct FrameOptions {
    std::vector<TickRange> ticks;  // one tick for `frame`
    Stage stage = Stage::output;
    FrameFormat format = FrameFormat::png;
    std::string out;
};

// `frame` (many false) takes --tick and --out, `frames` --ticks and --out-dir;
// both take --stage and --format. Every tick lies in the show. Returns the
// fault as one line for usage(), or empty.
std::string parse_frame_options(int argc, char** argv, bool many, FrameOptions& options);

}  // namespace tavir::render
