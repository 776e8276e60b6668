#include "commands.hpp"

namespace tavir::render {

int assets_command(int, char**) { return usage(); }

}  // namespace tavir::render
