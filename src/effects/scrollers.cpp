/*
 * Accepts a scroller call and returns with the frame unchanged.
 */
#include "effects/scrollers.hpp"

namespace tavir {

void draw_credits_scroller(Frame&, const TitlePicture&, int32_t) {}

}  // namespace tavir
