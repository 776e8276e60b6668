#include "commands.hpp"

namespace tavir::render {

int frame_command(int, char**) { return usage(); }
int frames_command(int, char**) { return usage(); }

}  // namespace tavir::render
