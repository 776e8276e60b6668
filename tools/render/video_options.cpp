/*
 * Turns the arguments of the video command into VideoOptions in two stages: options.hpp's reader
 * collects raw strings into optionals, then each is checked and converted. The first fault ends
 * the parse, so options may by then be partly filled and should be used only when the result is
 * empty.
 */
#include "video_options.hpp"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "options.hpp"

namespace tavir::render {
namespace {

// value as a decimal in low..high, or the fault.
std::string parse_int(const char* name, const std::optional<std::string>& text, int64_t low, int64_t high,
                      int64_t& value) {
    // An option not given leaves value alone, so the default the caller put there stands.
    if (!text) return {};
    char* end = nullptr;
    // strtoll reports overflow through errno but never clears it, so an older error would look
    // like a bad number.
    errno = 0;
    const long long v = std::strtoll(text->c_str(), &end, 10);
    // The end pointer catches text with no digits, and trailing characters as in "60x".
    if (errno != 0 || end == text->c_str() || *end != '\0' || v < low || v > high) {
        return std::string(name) + ": '" + *text + "' is not a whole number from " + std::to_string(low) + " to " +
               std::to_string(high);
    }
    value = v;
    return {};
}

}  // namespace

std::string parse_video_options(int argc, char** argv, VideoOptions& options) {
    std::optional<std::string> out, module, fps, scale, aspect, to_tick;
    const OptionSlot out_slot{"--out", &out};
    if (std::string fault = read_options(argc, argv,
                                         {out_slot, {"--module", &module}, {"--fps", &fps}, {"--scale", &scale},
                                          {"--aspect", &aspect}, {"--to-tick", &to_tick}});
        !fault.empty()) {
        return fault;
    }
    if (std::string fault = missing_option({out_slot}); !fault.empty()) return fault;
    // Carries the int fields through parse_int's 64-bit reference; the range check makes the cast
    // back lossless.
    int64_t number = options.fps;
    if (std::string fault = parse_int("--fps", fps, 1, VideoOptions::max_fps, number); !fault.empty()) return fault;
    options.fps = static_cast<int>(number);
    number = options.scale;
    if (std::string fault = parse_int("--scale", scale, 1, VideoOptions::max_scale, number); !fault.empty()) {
        return fault;
    }
    options.scale = static_cast<int>(number);
    if (std::string fault = parse_int("--to-tick", to_tick, 1, fade_end_tick, options.to_tick); !fault.empty()) {
        return fault;
    }
    if (aspect && *aspect != "square" && *aspect != "4:3") return "--aspect: '" + *aspect + "' is not square or 4:3";
    // An unset optional compares unequal, so leaving out --aspect gives square.
    options.four_by_three = aspect == "4:3";
    options.out = *out;
    if (module) options.module = *module;
    return {};
}

std::string default_module(const ModulePlaces& places) { return find_module(default_module_path, places, file_state); }

}  // namespace tavir::render
