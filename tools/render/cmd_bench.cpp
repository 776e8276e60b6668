#include "commands.hpp"

namespace tavir::render {

int bench_command(int, char**) { return usage(); }

}  // namespace tavir::render
