// tavir-render sheet: a contact sheet of stills across the whole show, each
// labelled with its tick in the show's own font.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands.hpp"
#include "options.hpp"
#include "png_io.hpp"
#include "core/raster/font.hpp"
#include "core/show/frame_pass.hpp"
#include "core/show/script.hpp"
#include "core/show/show_state.hpp"
#include "core/show/timing.hpp"

namespace tavir::render {
namespace {

constexpr int32_t sheet_step = 400;

constexpr int columns = 8;
constexpr int thumb_width = frame_width / 2;
constexpr int thumb_height = frame_height / 2;
constexpr int gutter = 4;
constexpr int label_height = 15;
constexpr int cell_width = thumb_width + gutter;
constexpr int cell_height = thumb_height + label_height + gutter;
constexpr uint8_t background = 0x30;  // dark grey, so black stills still show their edges

// Every sheet_step ticks, and where the script changes: the first and last
// tick of every row of the three layers.
std::vector<int32_t> sheet_ticks() {
    std::vector<int32_t> ticks;
    for (int32_t t = 0; t < show_end_tick; t += sheet_step) ticks.push_back(t);
    for (const auto script : {opening_script(), main_script(), overlay_script()}) {
        for (const ScriptRow& row : script) {
            ticks.push_back(row.first);
            ticks.push_back(row.last);
        }
    }
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    return ticks;
}

uint8_t channel(uint32_t word, int shift) { return static_cast<uint8_t>((word >> shift) & 0xFFu); }

// Each thumbnail pixel is the mean of a 2x2 block of the frame.
void put_thumbnail(const Frame& frame, png::Image& sheet, int left, int top) {
    for (int y = 0; y < thumb_height; ++y) {
        for (int x = 0; x < thumb_width; ++x) {
            const uint32_t words[4] = {frame.at(2 * x, 2 * y), frame.at(2 * x + 1, 2 * y), frame.at(2 * x, 2 * y + 1),
                                       frame.at(2 * x + 1, 2 * y + 1)};
            uint8_t* out = &sheet.pixels[(static_cast<size_t>(top + y) * sheet.width + left + x) * 3];
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;  // red, green, blue
                int sum = 0;
                for (uint32_t word : words) sum += channel(word, shift);
                out[c] = static_cast<uint8_t>(sum / 4);
            }
        }
    }
}

// The tick drawn flat with the show's font, its ink copied over the background.
void put_label(int32_t tick, Frame& scratch, png::Image& sheet, int left, int top) {
    scratch.pixels.fill(0);
    const std::string text = std::to_string(tick);
    draw_wave_text(scratch, text.c_str(), 0, 0, 0.0f, 0.0f);
    const int width = std::min(thumb_width, static_cast<int>(text.size()) * 12);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t word = scratch.at(x, y);
            if (word == 0) continue;
            uint8_t* out = &sheet.pixels[(static_cast<size_t>(top + y) * sheet.width + left + x) * 3];
            out[0] = channel(word, 16);
            out[1] = channel(word, 8);
            out[2] = channel(word, 0);
        }
    }
}

}  // namespace

int sheet_command(int argc, char** argv) {
    std::optional<std::string> out;
    const OptionSlot slot{"--out", &out};
    if (std::string fault = read_options(argc, argv, {slot}); !fault.empty()) return usage(fault);
    if (std::string fault = missing_option({slot}); !fault.empty()) return usage(fault);

    const std::vector<int32_t> ticks = sheet_ticks();
    const int rows = (static_cast<int>(ticks.size()) + columns - 1) / columns;
    png::Image sheet;
    sheet.width = columns * cell_width + gutter;
    sheet.height = rows * cell_height + gutter;
    sheet.channels = 3;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, background);

    auto state = std::make_unique<ShowState>();
    auto scratch = std::make_unique<Frame>();

    for (size_t n = 0; n < ticks.size(); ++n) {
        const int left = gutter + static_cast<int>(n % columns) * cell_width;
        const int top = gutter + static_cast<int>(n / columns) * cell_height;
        render_pass(*state, ticks[n]);
        put_thumbnail(state->output_frame(), sheet, left, top);
        put_label(ticks[n], *scratch, sheet, left, top + thumb_height + 1);
    }

    std::string error;
    if (!png::write(*out, sheet, error)) return fail(error);
    return 0;
}

}  // namespace tavir::render
