// tavir-render player: a frame as player mode presents it in a window of a
// given size, the picture placed and scaled as the desktop does, with the
// timeline, a preview, the keys' card or a note over it.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.hpp"
#include "loop/frame_preview.hpp"
#include "platform/picture/player_overlay.hpp"
#include "png_io.hpp"
#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"
#include "tick_list.hpp"

namespace tavir::render {
namespace {

// Draws one tick as the player shows it in a window of a given size and saves the result as a PNG.
// The arguments fill this struct; the frame pass then renders the tick, a TimelineView gathers
// what lies over the picture, and both are drawn into a buffer of window size. That buffer is
// finally unpacked from 32-bit words to RGB bytes. The tick and the output path have no usable
// default, so parsing fails without them.
struct PlayerOptions {
    int width = 960;
    int height = 600;
    std::optional<int32_t> tick;
    std::optional<int32_t> hover;
    bool paused = false;
    bool keys = false;
    std::string note;
    std::string out;
};

// Splits at the first x: 960x600 gives 960 and 600, while 960x600x2 leaves 600x2 as the height and
// is refused. w and h change only on success.
bool parse_size(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const std::string ws(text.substr(0, x)), hs(text.substr(x + 1));
    char* end = nullptr;
    const long pw = std::strtol(ws.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so the end test refuses 96a. An empty
    // string would pass that test, hence the separate check.
    if (ws.empty() || *end != '\0') return false;
    const long ph = std::strtol(hs.c_str(), &end, 10);
    // The limits also catch overflow, as strtol then returns the largest or smallest long, and
    // they keep the casts to int below exact.
    if (hs.empty() || *end != '\0' || pw < 1 || ph < 1 || pw > 7680 || ph > 4320) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

// Returns an empty string on success, otherwise the message for the usage error. When an option is
// repeated, the last value wins.
std::string parse_player_options(int argc, char** argv, PlayerOptions& options) {
    for (int i = 0; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--paused") {
            options.paused = true;
            continue;
        }
        if (flag == "--keys") {
            options.keys = true;
            continue;
        }
        // The two switches above are handled first because they take no value and may stand last.
        // Whatever follows any other flag is taken as its value, even if it starts with dashes.
        if (i + 1 >= argc) return std::string(flag) + " needs a value";
        const std::string_view value = argv[++i];
        if (flag == "--size") {
            if (!parse_size(value, options.width, options.height)) return "--size takes WxH, each 1 to 7680x4320";
        } else if (flag == "--tick" || flag == "--hover") {
            const std::optional<int32_t> tick = parse_tick(value);
            if (!tick) return std::string(flag) + " takes a tick, 0 to " + std::to_string(last_show_tick);
            (flag == "--tick" ? options.tick : options.hover) = tick;
        } else if (flag == "--note") {
            options.note = value;
        } else if (flag == "--out") {
            options.out = value;
        } else {
            return "unknown option " + std::string(flag);
        }
    }
    if (!options.tick) return "missing --tick";
    if (options.out.empty()) return "missing --out";
    return {};
}

}  // namespace

int player_command(int argc, char** argv) {
    PlayerOptions options;
    if (std::string fault = parse_player_options(argc, argv, options); !fault.empty()) return usage(fault);
    auto state = std::make_unique<ShowState>();
    render_pass(*state, *options.tick);
    FramePreview preview;
    TimelineView view;
    view.tick = static_cast<Ticks>(*options.tick);
    view.paused = options.paused;
    view.shown = true;
    // Without a hover tick the view keeps its default hover and preview, and no preview frame is
    // requested.
    if (options.hover) {
        view.hover = static_cast<Ticks>(*options.hover);
        view.preview = preview.at(*view.hover);
    }
    view.help = options.keys;
    view.note = options.note;

    // The cast widens the product before it is formed. One word per window pixel, all zero at the
    // start.
    std::vector<uint32_t> output(static_cast<size_t>(options.width) * options.height, 0);
    const Placement placement = place_picture(frame_width, frame_height, options.width, options.height, PictureShape::square);
    PictureScaler scaler;
    draw_picture_and_timeline(scaler, state->output_frame().pixels.data(), frame_width, frame_height, output.data(),
                              options.width, options.height, options.width, placement, &view);
    png::Image image{options.width, options.height, 3, {}};
    image.pixels.reserve(output.size() * 3);
    for (uint32_t word : output) {
        // The cast keeps the low 8 bits after each shift, so 0x00112233 gives 0x11, 0x22, 0x33 and
        // the top byte is dropped.
        image.pixels.push_back(static_cast<uint8_t>(word >> 16));
        image.pixels.push_back(static_cast<uint8_t>(word >> 8));
        image.pixels.push_back(static_cast<uint8_t>(word));
    }
    std::string error;
    if (!png::write(options.out, image, error)) return fail(error);
    return 0;
}

}  // namespace tavir::render
