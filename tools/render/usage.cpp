#include <cstdio>

#include "commands.hpp"

namespace tavir::render {

int usage() {
    std::fputs(
        "usage: tavir-render frame --tick T [--stage scene|output] [--format png|raw] --out FILE\n"
        "       tavir-render frames --ticks LIST [--stage scene|output] [--format png|raw] --out-dir DIR\n"
        "       tavir-render assets --out-dir DIR\n"
        "       tavir-render video --out FILE [--fps N] [--scale K] [--aspect square|4:3]\n"
        "       tavir-render sheet --out FILE.png\n"
        "       tavir-render bench\n"
        "LIST is comma-separated items, each T, A..B or A..B/S (inclusive, step S).\n",
        stderr);
    return 2;
}

}  // namespace tavir::render
