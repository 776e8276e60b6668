// The subcommands of tavir-render. Each takes the arguments after its name
// and returns the exit code: 0 done, 1 failed (one line on stderr), 2 usage.
#pragma once

namespace tavir::render {

int frame_command(int argc, char** argv);
int frames_command(int argc, char** argv);
int assets_command(int argc, char** argv);
int video_command(int argc, char** argv);
int sheet_command(int argc, char** argv);
int bench_command(int argc, char** argv);

// Prints the usage to stderr and returns 2.
int usage();

}  // namespace tavir::render
