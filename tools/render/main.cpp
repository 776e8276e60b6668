// tavir-render: the show offline, as stills, frame dumps, assets, video, contact sheet and bench.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.hpp"

int main(int argc, char** argv) {
    using namespace tavir::render;
    if (argc < 2) return usage("no command given");
    struct Command {
        const char* name;
        int (*run)(int, char**);
    };
    static constexpr Command commands[] = {
        {"frame", frame_command}, {"frames", frames_command}, {"assets", assets_command},
        {"video", video_command}, {"sheet", sheet_command},   {"bench", bench_command},
    };
    int code = -1;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) code = help();
    for (const Command& command : commands) {
        if (std::strcmp(argv[1], command.name) == 0) code = command.run(argc - 2, argv + 2);
    }
    if (code < 0) return usage("unknown command " + std::string(argv[1]));
    // What went to standard output is part of the result: a report lost on a
    // full disk or a closed pipe is a failure.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int cause = errno;
        fail(std::string("cannot write to standard output: ") + (cause != 0 ? std::strerror(cause) : "write failed"));
        return 1;
    }
    return code;
}
