// The tick lists of `tavir-render frames`: comma-separated items T, A..B or A..B/S.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/show/timing.hpp"

namespace tavir::render {

// The ticks first, first + step, ... up to last inclusive; first <= last, step >= 1.
struct TickRange {
    int32_t first = 0;
    int32_t last = 0;
    int32_t step = 1;

    bool operator==(const TickRange&) const = default;
};

// One signed 32-bit decimal tick: an optional '-' and digits, nothing else.
std::optional<int32_t> parse_tick(std::string_view text);

// Ticks are signed 32-bit decimals (negative ones included). An empty list,
// an empty item, A > B, a step below 1 or anything not a number gives nothing.
std::optional<std::vector<TickRange>> parse_tick_list(std::string_view list);

// The one rule for ticks across the commands: a tick is one the show can
// present, from 0 to the last tick of the music's fade. Ends (video's
// --to-tick) run from 1 to fade_end_tick.
constexpr int32_t last_show_tick = fade_end_tick - 1;

// Empty when every tick of ranges lies in 0..last_show_tick, else one line
// naming the first that does not ("tick 99999 is outside the show, 0 to 25999").
std::string ticks_outside_show(const std::vector<TickRange>& ranges);

// Calls visit(tick) for every tick of the list, in the order written, repeats
// kept, until visit returns false; returns false if it did.
template <typename Visit>
bool for_each_tick(const std::vector<TickRange>& ranges, Visit visit) {
    for (const TickRange& r : ranges) {
        // 64-bit steps, so a range ending near INT32_MAX stops instead of wrapping.
        for (int64_t t = r.first; t <= r.last; t += r.step) {
            if (!visit(static_cast<int32_t>(t))) return false;
        }
    }
    return true;
}

// Every tick of the list, as for_each_tick visits them.
std::vector<int32_t> expand_ticks(const std::vector<TickRange>& ranges);

}  // namespace tavir::render
