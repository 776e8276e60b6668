// tavir-render: the show offline, as stills, frame dumps, assets, video, contact sheet and bench.
#include <cstring>

#include "commands.hpp"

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
