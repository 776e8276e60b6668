/*
 * Turns the arguments of the two still-frame commands into one FrameOptions, with a single tick
 * stored as a range of one so that both share the later checks. Text is gathered into optionals
 * first, then converted and checked; the first fault ends the parse, and options may by then be
 * partly filled.
 */
#include "frame_options.hpp"

#include <optional>

#include "options.hpp"

namespace tavir::render {

std::string parse_frame_options(int argc, char** argv, bool many, FrameOptions& options) {
    std::optional<std::string> ticks, out, stage, format;
    const OptionSlot tick_slot{many ? "--ticks" : "--tick", &ticks};
    const OptionSlot out_slot{many ? "--out-dir" : "--out", &out};
    if (std::string fault = read_options(argc, argv, {tick_slot, out_slot, {"--stage", &stage}, {"--format", &format}});
        !fault.empty()) {
        return fault;
    }
    // Has to come before *ticks and *out are dereferenced below, as both may still be unset here.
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
    // An unset optional compares unequal to any string, so leaving out --stage gives output and
    // leaving out --format gives png.
    options.stage = stage == "scene" ? Stage::scene : Stage::output;
    options.format = format == "raw" ? FrameFormat::raw : FrameFormat::png;
    options.out = *out;
    return {};
}

}  // namespace tavir::render
