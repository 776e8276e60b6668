// A picture kept with which parts of it changed since it was last shown, so a
// display redraws and sends only those: most scenes leave much of the
// picture as it was (the black around the stars, the letterboxed names, the
// credits), and at 60 pictures a second the scaled writes are most of what a
// window costs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavir {

class KeptPicture {
public:
    // A row is looked at in tiles of this many pixels, the last perhaps
    // narrower: of the stars' pictures, 8.2% of the pixels lie in changed
    // tiles of 8, 15.3% in tiles of 16.
    static constexpr int tile_width = 8;
    // Wider pictures count as changed everywhere at every take.
    static constexpr int widest = 64 * tile_width;

    // A black width x height picture, changed everywhere.
    void start(int width, int height);

    // Compares picture (width x height words, rows without gaps) with the one
    // kept, keeps it instead, adds where it differs to the changes, and
    // returns whether any pixel differed. One of another size counts as
    // changed everywhere.
    bool take(const uint32_t* picture, int width, int height);

    // The picture kept has been shown: nothing has changed since.
    void settle();

    // Nothing kept: the next take counts as changed everywhere.
    void forget();

    const uint32_t* picture() const { return kept_.data(); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool any() const { return any_; }
    // How many tiles changed, and how many there are.
    int changed_tiles() const { return changed_tiles_; }
    int tiles() const;
    // Bit i is set where pixels [i * tile_width, (i + 1) * tile_width) of
    // row y changed; of a picture wider than widest, every bit.
    uint64_t row(int y) const { return rows_[static_cast<size_t>(y)]; }
    // Whether the tile-th tile of row y changed, in a picture of any width.
    bool changed(int tile, int y) const { return width_ > widest || (row(y) >> tile & 1) != 0; }

private:
    void changed_everywhere();

    std::vector<uint32_t> kept_;
    std::vector<uint64_t> rows_;
    int width_ = 0;
    int height_ = 0;
    bool any_ = false;
    int changed_tiles_ = 0;
};

}  // namespace tavir
