// A frame handed to a window as the console hands it: kept, with what changed
// since the frame kept before it, which is taken as shown.
#pragma once

#include <cstdint>
#include <vector>

#include "core/raster/kept_picture.hpp"

namespace tavir::testing {

inline const KeptPicture& kept(KeptPicture& picture, const std::vector<uint32_t>& frame, int width = 320,
                               int height = 200) {
    picture.settle();
    picture.take(frame.data(), width, height);
    return picture;
}

}  // namespace tavir::testing
