// The opening's starfield: 3000 stars flying towards the viewer.
#pragma once

#include <array>
#include <cstdint>

#include "core/raster/frame.hpp"

namespace tavir {

struct Star {
    float x;
    float y;
    float depth;
    float speed;
};

constexpr int star_count = 3000;
using StarTable = std::array<Star, star_count>;

class Random15;

// Fills the start table with four draws from random a star, and the grey
// levels the drawing looks up.
void build_star_tables(Random15& random);
// Places every star for tick t into the work table.
void starfield_place(int32_t ticks);
// Plots the work table's stars into frame.
void starfield_draw(Frame& frame);
// Plots any star table the way starfield_draw plots the work table; needs
// build_star_tables first.
void draw_stars(Frame& frame, const StarTable& stars);

const StarTable& star_start_table();
const StarTable& star_work_table();

}  // namespace tavir
