// The show's music: its sections, keyed to the scene changes, and the score
// that fills them.
#pragma once

#include <cstdint>
#include <vector>

#include "mod_format.hpp"

namespace tavir::music {

inline constexpr int speed = 6;            // tracker ticks a row, the whole song long
inline constexpr int mixing_rate = 44100;  // the show always mixes at this rate

// What each of the four channels mostly carries; the drums' channel also
// plays bells where the drums rest, and the others borrow drum hits in their gaps.
inline constexpr int drum_channel = 0;
inline constexpr int chord_channel = 1;
inline constexpr int lead_channel = 2;
inline constexpr int bass_channel = 3;
inline constexpr const char* channel_names[channel_count] = {"drums", "chords", "lead", "bass"};

// One stretch of music that starts where a scene of the show starts.
struct Section {
    const char* name;
    int32_t scene_tick;  // show tick at which the section should begin
    int rows;
    int tempo;           // ProTracker BPM, so a row lasts speed * 2.5 / tempo seconds
};

// Seconds from the start of the show to a show tick.
double scene_seconds(int32_t tick);
// A row as ProTracker defines it: speed * 2.5 / tempo seconds.
double row_seconds(int tempo);
// A row as libopenmpt plays it at the mixing rate, each tracker tick cut to
// whole samples: about 0.03% shorter, 60 ms over the show.
double played_row_seconds(int tempo);

// The sections in song order, each tempo chosen so that the next section
// starts, as played, as close to its scene tick as whole rows allow, and the
// last ends, not earlier, with the show's fade.
std::vector<Section> plan_sections();

struct Composition {
    Module module;
    std::vector<Section> sections;
    std::vector<int> section_positions;  // song position where each section starts
    int distinct_patterns = 0;
};

// The whole module, the same bytes on every run.
Composition compose();

}  // namespace tavir::music
