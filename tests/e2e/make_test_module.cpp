// Writes the small generated test module, or broken variants of it, for the
// end-to-end runs: make_test_module FILE [valid|truncated|noise].
#include <cstdio>
#include <string>

#include "support/test_module.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_test_module FILE [valid|truncated|noise]\n");
        return 2;
    }
    const std::string kind = argc == 3 ? argv[2] : "valid";
    std::vector<uint8_t> bytes = tavir::testing::make_test_module();
    if (kind == "truncated") {
        // Cut inside the header, before the "M.K." tag: no player can take it.
        bytes.resize(1000);
    } else if (kind == "noise") {
        bytes = tavir::testing::make_noise(4096, 7);
    } else if (kind != "valid") {
        std::fprintf(stderr, "make_test_module: unknown kind %s\n", kind.c_str());
        return 2;
    }
    if (!tavir::testing::write_bytes(argv[1], bytes)) {
        std::fprintf(stderr, "make_test_module: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
