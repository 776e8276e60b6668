// frame_hash FILE...: each file's FNV-1a 64, as the recorded hashes write it,
// one a line. The page's test hashes the frames the browser drew with it, so
// the hash is the suites' own.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/recorded_hashes.hpp"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.eof() || in.bad()) {
            std::fprintf(stderr, "frame_hash: cannot read %s\n", argv[i]);
            return 1;
        }
        std::printf("%s\n", tavir::testing::hash_word(tavir::testing::fnv1a_64(bytes.data(), bytes.size())).c_str());
    }
    return 0;
}
