// Subcommands not written yet answer with the usage.
#include "commands.hpp"

namespace tavir::render {

int frame_command(int, char**) { return usage(); }
int frames_command(int, char**) { return usage(); }
int assets_command(int, char**) { return usage(); }
int video_command(int, char**) { return usage(); }
int sheet_command(int, char**) { return usage(); }
int bench_command(int, char**) { return usage(); }

}  // namespace tavir::render
