// tavir-render: the show offline, as stills, frame dumps, assets, video, contact sheet and bench.
// The entry point is where the tool meets the machine: the show's decoder and
// the places the installation keeps its module.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "commands.hpp"
#include "platform/linux/installed_places.hpp"
#include "platform/openmpt/openmpt_module.hpp"
#include "stop_signals.hpp"

namespace {

int video(int argc, char** argv) {
    tavir::OpenmptDecoder decoder;
    return tavir::render::video_command(argc, argv, decoder, tavir::installed_module_places());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tavir::render;
    if (argc < 2) return usage("no command given");
    struct Command {
        const char* name;
        int (*run)(int, char**);
        bool writes;  // a signal then removes its temporaries and exits 1
    };
    static constexpr Command commands[] = {
        {"frame", frame_command, true}, {"frames", frames_command, true}, {"assets", assets_command, true},
        {"video", video, true}, {"sheet", sheet_command, true},   {"bench", bench_command, false},
        {"player", player_command, true},
    };
    int code = -1;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) code = help();
    for (const Command& command : commands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        std::optional<tavir::files::StopSignals> signals;
        if (command.writes) signals.emplace("tavir-render");
        code = command.run(argc - 2, argv + 2);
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
