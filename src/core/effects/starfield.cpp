#include "starfield.hpp"

#include <cmath>
#include <cstdlib>

#include "random15.hpp"
#include "core/raster/numbers.hpp"

namespace tavir {
namespace {

StarTable start_table{};
StarTable work_table{};

constexpr int32_t centre_x = 160;
constexpr int32_t centre_y = 100;

// Grey level of a plotted star by its distance from the centre in columns and
// rows. Each entry takes the square root a star there would take; looking it
// up instead of taking the root per plotted star saves about 40% of a draw.
std::array<std::array<uint8_t, centre_x>, centre_y> level_table{};

void build_level_table() {
    for (int32_t dy = 0; dy < centre_y; ++dy) {
        for (int32_t dx = 0; dx < centre_x; ++dx) {
            const int32_t d = trunc_i32(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
            level_table[dy][dx] = static_cast<uint8_t>(trunc_i32(1.5 * d) & 0xFF);
        }
    }
}

}  // namespace

void build_star_tables(Random15& random) {
    build_level_table();
    for (Star& star : start_table) {
        const int r1 = random.next();
        const int r2 = random.next();
        const int r3 = random.next();
        const int r4 = random.next();
        star.x = static_cast<float>(r1 % 1000 - 500);
        star.y = static_cast<float>(r2 % 1000 - 500);
        star.depth = static_cast<float>(r3 % 6000 + 500);
        star.speed = to_float((r4 % 1000) * 0.001 + 1.0);
    }
}

void starfield_place(int32_t ticks) {
    const double t = ticks;
    for (int i = 0; i < star_count; ++i) {
        const Star& start = start_table[i];
        Star& star = work_table[i];
        star = start;
        star.depth = to_float(start.depth - t * start.speed);
    }
}

void starfield_draw(Frame& frame) { draw_stars(frame, work_table); }

void draw_stars(Frame& frame, const StarTable& stars) {
    for (const Star& star : stars) {
        // Negative depths are projected as they are, mirrored through the centre.
        if (star.depth == 0.0f) continue;
        const double depth = star.depth;
        // Quotients beyond int32 come back as INT32_MIN and fail the range test,
        // which is made before the centre is added so nothing can overflow.
        const int32_t qx = trunc_i32(star.x * 256.0 / depth);
        const int32_t qy = trunc_i32(star.y * 256.0 / depth);
        if (qx < 1 - centre_x || qx > frame_width - 1 - centre_x) continue;
        if (qy < 1 - centre_y || qy > frame_height - 1 - centre_y) continue;

        const uint32_t level = level_table[std::abs(qy)][std::abs(qx)];
        frame.at(qx + centre_x, qy + centre_y) = level * 0x010101u;
    }
}

const StarTable& star_start_table() { return start_table; }
const StarTable& star_work_table() { return work_table; }

}  // namespace tavir
