// tavir-pack ASSETS_DIR OUT.cpp: checks every source in assets/ and writes the
// show's constant data. A broken source stops the build with one line naming it.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "asset_checks.hpp"
#include "output_file.hpp"
#include "stop_signals.hpp"

namespace {

// Text assets carry the NUL their readers stop at; images are stored as read.
bool is_text(tavir::pack::AssetKind kind) {
    return kind == tavir::pack::AssetKind::greetings || kind == tavir::pack::AssetKind::credits;
}

void write_array(std::ostream& out, const tavir::pack::AssetEntry& entry, const std::vector<uint8_t>& stored) {
    const bool text = is_text(entry.kind);
    out << "const std::array<" << (text ? "char" : "uint8_t") << ", " << stored.size() + (text ? 1 : 0) << "> "
        << entry.name << "{";
    for (size_t i = 0; i < stored.size(); ++i) {
        out << (i % 24 == 0 ? "\n    " : " ") << static_cast<int>(stored[i]) << ",";
    }
    if (text) out << "\n    0,";
    out << "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: tavir-pack ASSETS_DIR OUT.cpp\n", stderr);
        return 2;
    }
    const tavir::files::StopSignals signals("tavir-pack");
    const std::string assets_dir = argv[1];
    std::ostringstream out;
    out << "// Packed by tavir-pack from assets/: edit the sources there, not this file.\n"
        << "#include \"core/assets/assets.hpp\"\n\nnamespace tavir {\n\n";
    for (const tavir::pack::AssetEntry& entry : tavir::pack::asset_catalogue()) {
        std::vector<uint8_t> stored;
        std::string error;
        if (!tavir::pack::load_asset(assets_dir, entry, stored, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        write_array(out, entry, stored);
    }
    out << "}  // namespace tavir\n";
    const std::string text = out.str();
    if (std::string error; !tavir::files::write_file(argv[2], text.data(), text.size(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
