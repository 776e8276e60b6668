// The subcommands of tavir-render. Each takes the arguments after its name
// and returns the exit code: 0 done, 1 failed (one line on stderr), 2 a bad
// argument (one line saying what was wrong, then the usage).
#pragma once

#include <string>

#include "ports/module_decoder.hpp"
#include "loop/module_search.hpp"

namespace tavir::render {

int frame_command(int argc, char** argv);
int frames_command(int argc, char** argv);
int assets_command(int argc, char** argv);
// The music through the show's own decoder, its module found as the show finds it.
int video_command(int argc, char** argv, ModuleDecoder& decoder, const ModulePlaces& places);
int sheet_command(int argc, char** argv);
int bench_command(int argc, char** argv);
int player_command(int argc, char** argv);

// Prints "tavir-render: FAULT" and the usage to stderr and returns 2.
int usage(const std::string& fault);

// Prints the usage to stdout and returns 0.
int help();

// Prints "tavir-render: MESSAGE" to stderr and returns 1.
int fail(const std::string& message);

}  // namespace tavir::render
