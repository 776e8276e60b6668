/*
 * Holds the tool's usage text and the three ways a command ends with a message, each returning the
 * exit code that goes with it. The limits printed come from the constants the option parser checks
 * against, so changing one there changes the text too.
 */
#include <cstdio>

#include "commands.hpp"
#include "tick_list.hpp"
#include "video_options.hpp"

namespace tavir::render {
namespace {

void print_usage(std::FILE* out) {
    // The seven %d take the arguments below strictly in order. fade_end_tick comes twice because
    // it is both the highest --to-tick and its default.
    std::fprintf(out,
                 "usage: tavir-render frame --tick T [--stage scene|output] [--format png|raw] --out FILE\n"
                 "       tavir-render frames --ticks LIST [--stage scene|output] [--format png|raw] --out-dir DIR\n"
                 "       tavir-render assets --out-dir DIR\n"
                 "       tavir-render video --out FILE [--fps N] [--scale K] [--aspect square|4:3]\n"
                 "                          [--to-tick END] [--module FILE]\n"
                 "       tavir-render sheet --out FILE.png\n"
                 "       tavir-render bench\n"
                 "       tavir-render player --tick T [--size WxH] [--hover T] [--paused] [--keys]\n"
                 "                           [--note TEXT] --out FILE.png\n"
                 "       tavir-render --help\n"
                 "T is a tick, 0 to %d. LIST is comma-separated items, each T, A..B or A..B/S\n"
                 "(inclusive, step S). video: --fps 1 to %d (default %d), --scale 1 to %d (default %d),\n"
                 "--to-tick the tick it ends before, 1 to %d (default %d), --module the module to\n"
                 "play (default ibo.mod in the working directory, else beside this program).\n",
                 last_show_tick, VideoOptions::max_fps, VideoOptions::default_fps, VideoOptions::max_scale,
                 VideoOptions::default_scale, fade_end_tick, fade_end_tick);
}

}  // namespace

int usage(const std::string& fault) {
    // The fault goes through %s, never as the format itself, since it can quote an argument
    // containing a percent sign.
    std::fprintf(stderr, "tavir-render: %s\n", fault.c_str());
    print_usage(stderr);
    return 2;
}

int help() {
    // Goes to stdout as the requested result, which main flushes and checks before exiting.
    print_usage(stdout);
    return 0;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "tavir-render: %s\n", message.c_str());
    return 1;
}

}  // namespace tavir::render
