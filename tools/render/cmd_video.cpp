#include "commands.hpp"

namespace tavir::render {

int video_command(int, char**) { return usage(); }

}  // namespace tavir::render
