// tavir-pack's reading of assets/: PNG decoding and every asset check. A
// source is either refused with one line naming the file, or stored in the
// form its kind promises; a plain read decodes to exactly its header's size.
//
// Input: byte 0 picks the catalogue entry the rest is read as (one past the
// last: a plain png::read with no check), the rest is the file.
#include <cstdint>
#include <string>
#include <vector>

#include "asset_checks.hpp"
#include "fuzz_check.hpp"
#include "png_io.hpp"
#include "scratch_file.hpp"

namespace {

using tavir::pack::AssetEntry;
using tavir::pack::AssetKind;

size_t stored_size(const AssetEntry& entry) {
    const size_t pixels = static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height);
    switch (entry.kind) {
    case AssetKind::font:
    case AssetKind::mask:
        return pixels;
    case AssetKind::greetings:
    case AssetKind::credits:
        return 0;
    default:
        return pixels * 3;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavir;
    if (size < 1) return 0;
    const auto catalogue = pack::asset_catalogue();
    const size_t pick = data[0] % (catalogue.size() + 1);
    const auto dir = fuzz::scratch_dir();
    std::string error;

    if (pick == catalogue.size()) {
        const auto path = dir / "plain.png";
        fuzz::write_scratch(path, data + 1, size - 1);
        png::Image image;
        if (png::read(path.string(), image, error)) {
            fuzz::require(image.width > 0 && image.height > 0, "a decoded image has a size");
            fuzz::require(image.channels == 1 || image.channels == 3 || image.channels == 4,
                          "a decoded image is grey, RGB or RGBA");
            fuzz::require(image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
                                                     static_cast<size_t>(image.channels),
                          "a decoded image holds width x height x channels bytes");
        } else {
            fuzz::require(!error.empty() && error.find('\n') == std::string::npos, "a refusal is one line");
        }
        return 0;
    }

    const AssetEntry& entry = catalogue[pick];
    fuzz::write_scratch(dir / entry.file, data + 1, size - 1);
    std::vector<uint8_t> stored;
    if (pack::load_asset(dir.string(), entry, stored, error)) {
        if (const size_t expected = stored_size(entry); expected != 0) {
            fuzz::require(stored.size() == expected, "an accepted image is stored at its catalogue size");
        }
    } else {
        fuzz::require(error.find('\n') == std::string::npos, "a refusal is one line");
        fuzz::require(error.rfind((dir / entry.file).string() + ": ", 0) == 0, "a refusal names the file first");
    }
    return 0;
}
