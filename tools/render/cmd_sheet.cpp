#include "commands.hpp"

namespace tavir::render {

int sheet_command(int, char**) { return usage(); }

}  // namespace tavir::render
