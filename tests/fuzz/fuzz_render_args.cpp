// The render tool's arguments and tick lists. Whatever is accepted keeps the
// one rule of ticks (every tick visited lies in 0..25999) and every option's
// range; whatever is refused is refused with one line.
//
// Input: lines. The first picks what reads the rest: "frame", "frames" or
// "video" take the lines as their arguments; anything else gives the second
// line to parse_tick_list alone.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame_options.hpp"
#include "fuzz_check.hpp"
#include "input_lines.hpp"
#include "tick_list.hpp"
#include "video_options.hpp"

namespace {

using namespace tavir;
using namespace tavir::render;

void require_one_line(const std::string& fault) {
    fuzz::require(!fault.empty() && fault.find('\n') == std::string::npos, "a refusal is one line");
}

// Visits at most this many ticks of a list: a list may hold billions.
constexpr int64_t visit_cap = int64_t{1} << 18;

int64_t tick_count(const std::vector<TickRange>& ranges) {
    int64_t count = 0;
    for (const TickRange& r : ranges) count += (int64_t{r.last} - r.first) / r.step + 1;
    return count;
}

// Every range is well formed; ticks_outside_show refuses exactly the lists
// with a tick written outside the show (an end, even one a step passes over),
// and in a list it accepts every tick visited lies in the show.
void check_list(const std::vector<TickRange>& ranges, bool must_lie_in_show) {
    fuzz::require(!ranges.empty(), "an accepted list has an item");
    bool written_in_show = true;
    for (const TickRange& r : ranges) {
        fuzz::require(r.first <= r.last && r.step >= 1, "every range runs forward in steps of at least 1");
        written_in_show = written_in_show && r.first >= 0 && r.last <= last_show_tick;
    }
    const bool in_show = ticks_outside_show(ranges).empty();
    fuzz::require(in_show == written_in_show, "ticks_outside_show refuses a tick written outside the show");
    if (must_lie_in_show) fuzz::require(in_show, "an accepted option's ticks lie in the show");
    int64_t visited = 0;
    bool every_in_show = true;
    for_each_tick(ranges, [&](int32_t t) {
        every_in_show = every_in_show && t >= 0 && t <= last_show_tick;
        return ++visited < visit_cap;
    });
    if (in_show) fuzz::require(every_in_show, "every tick visited lies in the show");
    if (visited < visit_cap) {
        fuzz::require(visited == tick_count(ranges), "for_each_tick visits every tick of every range once");
        fuzz::require(expand_ticks(ranges).size() == static_cast<size_t>(visited),
                      "expand_ticks holds the ticks visited");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines = fuzz::input_lines(data, size);
    std::vector<char*> argv;
    for (size_t i = 1; i < lines.size(); ++i) argv.push_back(lines[i].data());
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    const std::string& command = lines[0];

    if (command == "frame" || command == "frames") {
        FrameOptions options;
        const std::string fault = parse_frame_options(argc, argv.data(), command == "frames", options);
        if (!fault.empty()) {
            require_one_line(fault);
            return 0;
        }
        check_list(options.ticks, true);
        if (command == "frame") {
            fuzz::require(options.ticks.size() == 1 && options.ticks[0].first == options.ticks[0].last,
                          "frame takes one tick");
        }
    } else if (command == "video") {
        VideoOptions options;
        const std::string fault = parse_video_options(argc, argv.data(), options);
        if (!fault.empty()) {
            require_one_line(fault);
            return 0;
        }
        fuzz::require(options.fps >= 1 && options.fps <= VideoOptions::max_fps, "--fps lies in 1..240");
        fuzz::require(options.scale >= 1 && options.scale <= VideoOptions::max_scale, "--scale lies in 1..16");
        fuzz::require(options.to_tick >= 1 && options.to_tick <= fade_end_tick, "--to-tick lies in 1..26000");
    } else if (lines.size() > 1) {
        if (const auto ranges = parse_tick_list(lines[1])) check_list(*ranges, false);
    }
    return 0;
}
