// tavir-render frame and frames: single frames of the show, as the frame pass draws them.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "commands.hpp"
#include "frame_io.hpp"
#include "frame_options.hpp"
#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"

namespace tavir::render {
namespace {

// Renders chosen ticks of the show into image files, a single one for the first command and a list
// for the second. Both parse their options, run the frame pass on a ShowState of their own and
// write the frame picked by the requested stage. The reference returned here is used at once,
// before another pass can change the state behind it.
const Frame& staged_frame(const ShowState& state, Stage stage) {
    return stage == Stage::scene ? state.scene_frame() : state.output_frame();
}

}  // namespace

int frame_command(int argc, char** argv) {
    FrameOptions options;
    if (std::string fault = parse_frame_options(argc, argv, false, options); !fault.empty()) return usage(fault);
    auto state = std::make_unique<ShowState>();
    // front() needs a non-empty list, so parsing must have stored a tick before it reports
    // success.
    render_pass(*state, options.ticks.front().first);
    std::string error;
    if (!write_frame(staged_frame(*state, options.stage), options.format, options.out, error)) return fail(error);
    return 0;
}

int frames_command(int argc, char** argv) {
    FrameOptions options;
    if (std::string fault = parse_frame_options(argc, argv, true, options); !fault.empty()) return usage(fault);
    const std::filesystem::path dir = options.out;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create " + options.out + ": " + ec.message());

    auto state = std::make_unique<ShowState>();
    const char* extension = options.format == FrameFormat::raw ? ".raw" : ".png";
    std::string error;
    const bool written = for_each_tick(options.ticks, [&](int32_t t) {
        render_pass(*state, t);
        // The bare tick is the file name, so tick 400 becomes 400.png, or 400.raw in the raw
        // format.
        const std::string path = (dir / (std::to_string(t) + extension)).string();
        return write_frame(staged_frame(*state, options.stage), options.format, path, error);
    });
    return written ? 0 : fail(error);
}

}  // namespace tavir::render
