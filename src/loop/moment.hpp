// A moment of the show as people write it: on the command line (--start) and
// in a page's address (#t=), in seconds ("40", "12.5") or m:ss ("2:05.25"),
// or a whole page address pasted with its "#t=".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/show/timing.hpp"

namespace tavir {

// The tick a text names, or the one line that says why it names none. A
// moment lies before the picture's end, tick 25100; it maps to the tick
// running at that time, so a whole second lands on the tick it falls in.
struct Moment {
    std::optional<Ticks> tick;
    std::string error;
};
Moment parse_moment(std::string_view text);

// A page address's fragment: "#t=TIME" or "t=TIME". Any other fragment names
// no moment and is no error.
Moment parse_fragment_moment(std::string_view fragment);

// The shortest seconds text (at most three decimals) that parses back to tick.
std::string moment_text(Ticks tick);
// The same moment as m:ss ("0:40", "2:04.997").
std::string minutes_text(Ticks tick);

}  // namespace tavir
