#include <array>

#include "layers.hpp"
#include "script.hpp"
#include "core/raster/numbers.hpp"

namespace tavir {
namespace {

// The credited handles. Cells are 10 pixels wide on a 12-pixel advance, so each
// x puts the middle of its name's cells within two pixels of column 160
// (160.5, 160.5, 159.5 and 161.5).
constexpr const char* name_1 = "vosk";
constexpr const char* name_2 = "mirt";
constexpr const char* name_3 = "ibo";
constexpr const char* name_4 = "tarnem";

constexpr std::array<ScriptRow, 6> rows{{
    {0, 4239, [](ScriptContext& c, int32_t t) { c.paint.starfield(t); }},
    {1, 2111, [](ScriptContext& c, int32_t) { c.paint.logo(); }},
    {2112, 2649, [](ScriptContext& c, int32_t t) { c.paint.wave_text(name_1, 138, 93, to_float(t), 20.0f); }},
    {2650, 3182, [](ScriptContext& c, int32_t t) { c.paint.wave_text(name_2, 138, 93, to_float(t), 20.0f); }},
    {3183, 3710, [](ScriptContext& c, int32_t t) { c.paint.wave_text(name_3, 143, 93, to_float(t), 20.0f); }},
    {3711, 4239, [](ScriptContext& c, int32_t t) { c.paint.wave_text(name_4, 127, 93, to_float(t), 20.0f); }},
}};

}  // namespace

std::span<const ScriptRow> opening_script() { return rows; }

void draw_opening_layer(Frame& frame, int32_t ticks) {
    FramePainter painter(frame);
    ScriptContext context{painter, nullptr};
    run_script(rows, context, ticks);
}

}  // namespace tavir
