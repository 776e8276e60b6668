// The rules every source file in assets/ must keep, and the loading of each into
// the stored form the show embeds. Shared by the packer and its tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "png_io.hpp"

namespace tavir::pack {

enum class AssetKind {
    sprite,        // 19x19 RGB disc on black, triplet key
    logo,          // RGB on black, triplet key
    title,         // RGB on the pure green word key
    gradient,      // 1x200 RGB, flat above the floor
    texture_flat,  // 64x64 RGB whose border is one flat colour, so it tiles
    texture,       // 64x64 RGB, opaque
    font,          // greyscale intensity strip
    mask,          // greyscale disc mask
    greetings,     // CR LF text
    credits,       // CR LF text
};

struct AssetEntry {
    const char* name;  // the C++ name of the packed array
    const char* file;  // the source file inside assets/
    AssetKind kind;
    int width;   // images only
    int height;  // images only
};

// The catalogue, in the order the packer writes it.
std::span<const AssetEntry> asset_catalogue();

// Each check returns the first fault as one line without the file name
// ("pixel (3, 4): ..." or "line 2: ..."), or an empty string when the source is sound.
std::string check_image(const AssetEntry& entry, const png::Image& image);
// The part of check_image a PNG header answers: channels and size.
std::string check_header(const AssetEntry& entry, const png::Header& header);
std::string check_text(const AssetEntry& entry, const std::string& bytes);

// Reads and checks one source and returns its stored form (triplets, intensities,
// mask values or the text bytes without a NUL). On a fault returns false and sets
// error to one line "FILE: WHERE: RULE".
bool load_asset(const std::string& assets_dir, const AssetEntry& entry, std::vector<uint8_t>& stored,
                std::string& error);

}  // namespace tavir::pack
