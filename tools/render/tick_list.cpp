/*
 * Parses tick lists into ranges and checks or expands them. Text is split at commas, each item
 * becomes one TickRange, and a single bad item rejects the whole list. Parsing accepts any 32-bit
 * tick; whether it lies in the show is a separate check on the finished ranges.
 */
#include "tick_list.hpp"

#include <charconv>

namespace tavir::render {
namespace {

// For "5..10/2", rest is "10/2" and the result is first 5, last 10, step 2. A step is read only
// after a range, so "5/2" goes to parse_tick whole and is refused.
std::optional<TickRange> parse_item(std::string_view item) {
    TickRange range;
    const size_t dots = item.find("..");
    if (dots == std::string_view::npos) {
        const auto tick = parse_tick(item);
        if (!tick) return std::nullopt;
        range.first = range.last = *tick;
        return range;
    }
    std::string_view rest = item.substr(dots + 2);
    const size_t slash = rest.find('/');
    const auto first = parse_tick(item.substr(0, dots));
    // Without a slash the count is npos, which makes substr take all of rest.
    const auto last = parse_tick(rest.substr(0, slash));
    if (!first || !last || *first > *last) return std::nullopt;
    range.first = *first;
    range.last = *last;
    if (slash != std::string_view::npos) {
        const auto step = parse_tick(rest.substr(slash + 1));
        if (!step || *step < 1) return std::nullopt;
        range.step = *step;
    }
    return range;
}

}  // namespace

std::optional<int32_t> parse_tick(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requiring ptr to reach the end refuses trailing text such as "12x"; ec catches overflow.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<std::vector<TickRange>> parse_tick_list(std::string_view list) {
    std::vector<TickRange> ranges;
    while (true) {
        const size_t comma = list.find(',');
        const auto range = parse_item(list.substr(0, comma));
        if (!range) return std::nullopt;
        ranges.push_back(*range);
        if (comma == std::string_view::npos) return ranges;
        // After a trailing comma the list is empty but still goes round once more, so "1," fails
        // on its empty last item.
        list.remove_prefix(comma + 1);
    }
}

std::string ticks_outside_show(const std::vector<TickRange>& ranges) {
    for (const TickRange& r : ranges) {
        // Zero can stand for "none outside" because tick 0 is itself in the show. Testing just the
        // two ends is enough as first <= last.
        const int32_t outside = r.first < 0 ? r.first : r.last > last_show_tick ? r.last : 0;
        if (outside != 0) {
            return "tick " + std::to_string(outside) + " is outside the show, 0 to " + std::to_string(last_show_tick);
        }
    }
    return {};
}

std::vector<int32_t> expand_ticks(const std::vector<TickRange>& ranges) {
    std::vector<int32_t> ticks;
    for_each_tick(ranges, [&](int32_t t) {
        ticks.push_back(t);
        return true;
    });
    return ticks;
}

}  // namespace tavir::render
