// tavir-render frame and frames: single frames of the show, as the frame pass draws them.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "commands.hpp"
#include "frame_io.hpp"
#include "options.hpp"
#include "show/frame_pass.hpp"
#include "show/show_state.hpp"
#include "tick_list.hpp"

namespace tavir::render {
namespace {

enum class Stage { scene, output };

struct FrameOptions {
    std::vector<TickRange> ticks;  // one tick for `frame`
    Stage stage = Stage::output;
    FrameFormat format = FrameFormat::png;
    std::string out;
};

// `frame` takes --tick and --out, `frames` --ticks and --out-dir; both take
// --stage and --format. Returns the fault as one line, or empty.
std::string parse_options(int argc, char** argv, bool many, FrameOptions& options) {
    std::optional<std::string> ticks, out, stage, format;
    const OptionSlot tick_slot{many ? "--ticks" : "--tick", &ticks};
    const OptionSlot out_slot{many ? "--out-dir" : "--out", &out};
    if (std::string fault = read_options(argc, argv, {tick_slot, out_slot, {"--stage", &stage}, {"--format", &format}});
        !fault.empty()) {
        return fault;
    }
    if (std::string fault = missing_option({tick_slot, out_slot}); !fault.empty()) return fault;
    if (many) {
        const auto list = parse_tick_list(*ticks);
        if (!list) return "--ticks: '" + *ticks + "' is not a list of T, A..B or A..B/S";
        options.ticks = *list;
    } else {
        const auto tick = parse_tick(*ticks);
        if (!tick) return "--tick: '" + *ticks + "' is not a tick";
        options.ticks = {{*tick, *tick, 1}};
    }
    if (std::string fault = ticks_outside_show(options.ticks); !fault.empty()) return fault;
    if (stage && *stage != "scene" && *stage != "output") return "--stage: '" + *stage + "' is not scene or output";
    if (format && *format != "png" && *format != "raw") return "--format: '" + *format + "' is not png or raw";
    options.stage = stage == "scene" ? Stage::scene : Stage::output;
    options.format = format == "raw" ? FrameFormat::raw : FrameFormat::png;
    options.out = *out;
    return {};
}

const Frame& staged_frame(const ShowState& state, Stage stage) {
    return stage == Stage::scene ? state.scene_frame : state.output_frame;
}

}  // namespace

int frame_command(int argc, char** argv) {
    FrameOptions options;
    if (std::string fault = parse_options(argc, argv, false, options); !fault.empty()) return usage(fault);
    auto state = std::make_unique<ShowState>();
    render_pass(*state, options.ticks.front().first);
    std::string error;
    if (!write_frame(staged_frame(*state, options.stage), options.format, options.out, error)) return fail(error);
    return 0;
}

int frames_command(int argc, char** argv) {
    FrameOptions options;
    if (std::string fault = parse_options(argc, argv, true, options); !fault.empty()) return usage(fault);
    const std::filesystem::path dir = options.out;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create " + options.out + ": " + ec.message());

    auto state = std::make_unique<ShowState>();
    const char* extension = options.format == FrameFormat::raw ? ".raw" : ".png";
    std::string error;
    const bool written = for_each_tick(options.ticks, [&](int32_t t) {
        render_pass(*state, t);
        const std::string path = (dir / (std::to_string(t) + extension)).string();
        return write_frame(staged_frame(*state, options.stage), options.format, path, error);
    });
    return written ? 0 : fail(error);
}

}  // namespace tavir::render
