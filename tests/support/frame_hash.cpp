// frame_hash FILE...: each file's FNV-1a 64, as the recorded hashes write it,
// one a line. The page's test hashes the frames the browser drew with it, so
// the hash is the suites' own.
#include <cstdio>
#include <vector>

#include "support/recorded_hashes.hpp"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::FILE* file = std::fopen(argv[i], "rb");
        std::vector<unsigned char> bytes;
        bool read = file != nullptr;
        if (read) {
            unsigned char block[65536];
            size_t got = 0;
            while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
            read = std::ferror(file) == 0;
            std::fclose(file);
        }
        if (!read) {
            std::fprintf(stderr, "frame_hash: cannot read %s\n", argv[i]);
            return 1;
        }
        std::printf("%s\n", tavir::testing::hash_word(tavir::testing::fnv1a_64(bytes.data(), bytes.size())).c_str());
    }
    return 0;
}
