// tavir-render frame and frames: single frames of the show, as the frame pass draws them.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "commands.hpp"
#include "show/frame_pass.hpp"
#include "show/show_state.hpp"
#include "frame_io.hpp"
#include "tick_list.hpp"

namespace tavir::render {
namespace {

enum class Stage { scene, output };

struct FrameOptions {
    std::optional<std::vector<TickRange>> ticks;  // one tick for `frame`
    Stage stage = Stage::output;
    FrameFormat format = FrameFormat::png;
    std::string out;
};

// `frame` takes --tick and --out, `frames` --ticks and --out-dir; both take
// --stage and --format. Every option needs a value and may appear once.
bool parse_options(int argc, char** argv, bool many, FrameOptions& options) {
    const std::string_view tick_option = many ? "--ticks" : "--tick";
    const std::string_view out_option = many ? "--out-dir" : "--out";
    bool seen_stage = false, seen_format = false;
    for (int i = 0; i < argc; i += 2) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) return false;
        const std::string_view value = argv[i + 1];
        if (name == tick_option && !options.ticks) {
            if (many) {
                options.ticks = parse_tick_list(value);
            } else if (const auto tick = parse_tick(value)) {
                options.ticks = std::vector<TickRange>{{*tick, *tick, 1}};
            }
            if (!options.ticks) return false;
        } else if (name == out_option && options.out.empty() && !value.empty()) {
            options.out = value;
        } else if (name == "--stage" && !seen_stage && (value == "scene" || value == "output")) {
            options.stage = value == "scene" ? Stage::scene : Stage::output;
            seen_stage = true;
        } else if (name == "--format" && !seen_format && (value == "png" || value == "raw")) {
            options.format = value == "raw" ? FrameFormat::raw : FrameFormat::png;
            seen_format = true;
        } else {
            return false;
        }
    }
    return options.ticks && !options.out.empty();
}

const Frame& staged_frame(const ShowState& state, Stage stage) {
    return stage == Stage::scene ? state.scene_frame : state.output_frame;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "tavir-render: %s\n", message.c_str());
    return 1;
}

}  // namespace

int frame_command(int argc, char** argv) {
    FrameOptions options;
    if (!parse_options(argc, argv, false, options)) return usage();
    auto state = std::make_unique<ShowState>();
    render_pass(*state, options.ticks->front().first);
    std::string error;
    if (!write_frame(staged_frame(*state, options.stage), options.format, options.out, error)) return fail(error);
    return 0;
}

int frames_command(int argc, char** argv) {
    FrameOptions options;
    if (!parse_options(argc, argv, true, options)) return usage();
    const std::filesystem::path dir = options.out;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create " + options.out + ": " + ec.message());

    auto state = std::make_unique<ShowState>();
    const char* extension = options.format == FrameFormat::raw ? ".raw" : ".png";
    std::string error;
    const bool written = for_each_tick(*options.ticks, [&](int32_t t) {
        render_pass(*state, t);
        const std::string path = (dir / (std::to_string(t) + extension)).string();
        return write_frame(staged_frame(*state, options.stage), options.format, path, error);
    });
    return written ? 0 : fail(error);
}

}  // namespace tavir::render
