// tavir-render: the show offline, as stills, frame dumps, assets, video, contact sheet and bench.
#include <cstdio>
#include <cstring>

#include "commands.hpp"

namespace tavir::render {

int usage() {
    std::fputs(
        "usage: tavir-render frame --tick T [--stage scene|output] [--format png|raw] --out FILE\n"
        "       tavir-render frames --ticks LIST [--stage scene|output] [--format png|raw] --out-dir DIR\n"
        "       tavir-render assets --out-dir DIR\n"
        "       tavir-render video --out FILE [--fps N] [--scale K] [--aspect square|4:3]\n"
        "       tavir-render sheet --out FILE.png\n"
        "       tavir-render bench\n"
        "LIST is comma-separated items, each T, A..B or A..B/S (inclusive, step S).\n",
        stderr);
    return 2;
}

}  // namespace tavir::render

int main(int argc, char** argv) {
    using namespace tavir::render;
    if (argc < 2) return usage();
    struct Command {
        const char* name;
        int (*run)(int, char**);
    };
    static constexpr Command commands[] = {
        {"frame", frame_command}, {"frames", frames_command}, {"assets", assets_command},
        {"video", video_command}, {"sheet", sheet_command},   {"bench", bench_command},
    };
    for (const Command& command : commands) {
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 2, argv + 2);
    }
    return usage();
}
