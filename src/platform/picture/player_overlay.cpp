/*
 * Lays out and draws what the player shows over the picture, in two passes over the same view.
 * player_overlay first turns the output's size and the view into rectangles, scales and a fitted
 * note; draw_overlay_ink then paints whatever rectangles are not empty. draw_picture_and_timeline
 * ties these to the scaler: bars, picture, darkening, then ink, each step covering the one before.
 * Both passes must get the same view, since the drawing reads its hover and preview without
 * testing them again.
 */
#include "player_overlay.hpp"

#include <algorithm>
#include <string>
#include <string_view>

namespace tavir {
namespace {

// In font pixels: the gaps and paddings of the panels.
constexpr int edge_gap = 4;
constexpr int panel_pad = 4;
constexpr int line_gap = 2;

constexpr uint32_t panel_colour = opaque_ink | 0x181818;
constexpr uint32_t frame_colour = opaque_ink | 0x909090;

// The player's keys as the README lists them: what to press, what it does.
struct KeyLine {
    std::string_view keys;
    std::string_view does;
};
// The card is measured from this table, its height from the count and its columns from the widest
// texts, so a new entry enlarges the card by itself.
constexpr KeyLine key_lines[] = {
    {"space  k", "pause, play"},
    {"\u2190 \u2192  j l", "5 s back, on"},
    {",  .", "a tick back, on"},
    {"[  ]", "slower, faster"},
    {"backspace", "normal speed"},
    {"m", "sound off, on"},
    {"\u2191  \u2193", "louder, softer"},
    {"0 - 9", "0 to 90%"},
    {"pgup  pgdn", "scene back, on"},
    {"home  end", "beginning, end"},
    {"f  f11", "full screen"},
    {"s", "save the frame"},
    {"p", "print --start"},
    {"?  f1", "these keys"},
    {"escape  q", "end the show"},
};
constexpr std::string_view help_title = "keys";
constexpr std::string_view help_footer = "any key hides this";

int line_height(int s) { return (text_height() + line_gap) * s; }

struct HelpColumns {
    int keys_w, does_w;
};
// The second column starts at the footer's width, so the footer, drawn from the card's left
// padding, stays inside however short the entries are.
HelpColumns help_columns(int s) {
    HelpColumns columns{0, text_width(help_footer, s)};
    for (const KeyLine& line : key_lines) {
        columns.keys_w = std::max(columns.keys_w, text_width(line.keys, s));
        columns.does_w = std::max(columns.does_w, text_width(line.does, s));
    }
    return columns;
}

OutputRect help_size(int s) {
    // The three extra lines are the title, the blank line under it and the footer: 15 keys make 18
    // lines, matching the steps of y in draw_help.
    constexpr int lines = static_cast<int>(std::size(key_lines)) + 3;
    const HelpColumns c = help_columns(s);
    return {0, 0, c.keys_w + c.does_w + 4 * panel_pad * s, lines * line_height(s) + 2 * panel_pad * s};
}

// The card at the largest scale up to s that fits with its margins, centred.
OutputRect help_rect(int output_w, int output_h, int s, int& card_scale) {
    // Scale 1 is taken without a test of fit, so on a very small output the card can be larger
    // than the output and its corner negative.
    for (card_scale = s; card_scale > 1; --card_scale) {
        const OutputRect size = help_size(card_scale);
        const int margins = 2 * edge_gap * card_scale;
        if (size.w + margins <= output_w && size.h + margins <= output_h) break;
    }
    const OutputRect size = help_size(card_scale);
    return {(output_w - size.w) / 2, (output_h - size.h) / 2, size.w, size.h};
}

void draw_help(const Canvas& canvas, const OutputRect& card, int s) {
    canvas.fill(card, panel_colour);
    const HelpColumns c = help_columns(s);
    const int x = card.x + panel_pad * s;
    int y = card.y + panel_pad * s;
    draw_text(canvas, x, y, help_title, s, 255);
    y += 2 * line_height(s);
    for (const KeyLine& line : key_lines) {
        draw_text(canvas, x, y, line.keys, s, 255);
        draw_text(canvas, x + c.keys_w + 2 * panel_pad * s, y, line.does, s, 170);
        y += line_height(s);
    }
    draw_text(canvas, x, y, help_footer, s, 130);
}

// The preview's caption is drawn at half the timeline's scale, so the frame
// it is under sets its width.
int preview_frame_scale(int s) { return std::max(1, (s + 1) / 2); }
// Rounds down where the frame's scale rounds up: at s = 3 the frame is drawn at 2 and the caption
// at 1.
int caption_scale(int s) { return std::max(1, s / 2); }

OutputRect preview_rect(const TimelineBand& band, Ticks hover, int output_w) {
    const int s = band.scale, k = preview_frame_scale(s), cs = caption_scale(s);
    const int w = preview_width * k + 2 * cs;
    const int h = preview_height * k + 2 * cs + 2 * line_height(cs) + cs;
    const int centre = timeline_track(band).x_at(hover);
    // The upper limit is raised to the lower one because std::clamp needs them in order. With s =
    // 2, w = 100 and output_w = 320, x stays within 8 to 212; with output_w = 100 both limits are
    // 8, and the test below then gives an empty rectangle.
    const int x = std::clamp(centre - w / 2, edge_gap * s, std::max(edge_gap * s, output_w - edge_gap * s - w));
    const int y = band.y - edge_gap * s - h;
    if (y < edge_gap * s || x + w > output_w) return {};
    return {x, y, w, h};
}

void draw_preview(const Canvas& canvas, const OutputRect& box, const TimelineBand& band, const TimelineView& view) {
    const int s = band.scale, k = preview_frame_scale(s), cs = caption_scale(s);
    // Fills the whole box first; the frame and the caption panel then cover all but a rim cs wide,
    // which remains as the border.
    canvas.fill(box, frame_colour);
    const int x0 = box.x + cs, y0 = box.y + cs;
    for (int row = 0; row < preview_height; ++row) {
        for (int column = 0; column < preview_width; ++column) {
            const uint32_t word = view.preview[row * preview_width + column];
            canvas.fill({x0 + column * k, y0 + row * k, k, k}, opaque_ink | word);
        }
    }
    const int caption_y = y0 + preview_height * k;
    // The height comes to two caption lines plus cs, the same sum preview_rect reserved, so a
    // change to one must be made in the other.
    canvas.fill({box.x + cs, caption_y, box.w - 2 * cs, box.y + box.h - cs - caption_y}, panel_colour);
    const Scene* scene = scene_at(*view.hover);
    const int text_x = x0 + cs;
    draw_text(canvas, text_x, caption_y + cs, clock_text(*view.hover), cs, 255);
    if (scene != nullptr) {
        // The name loses 4 * cs of the box's width: border and padding, each cs wide, on both
        // sides.
        draw_text(canvas, text_x, caption_y + cs + line_height(cs), fitted_text(scene->name, cs, box.w - 4 * cs), cs, 200);
    }
}

// Only the top is held at 0; the width relies on the caller having shortened the text.
OutputRect note_rect(std::string_view text, int output_w, int output_h, const std::optional<TimelineBand>& band, int s) {
    const int w = text_width(text, s) + 2 * panel_pad * s;
    const int h = text_height() * s + 2 * panel_pad * s;
    const int bottom = (band ? band->y : output_h) - edge_gap * s;
    return {(output_w - w) / 2, std::max(0, bottom - h), w, h};
}

}  // namespace

OutputRect PlayerOverlay::bounds() const {
    OutputRect all = band ? band->rect() : OutputRect{};
    for (const OutputRect& r : {preview, help, note}) all = united(all, r);
    return all;
}

std::array<OutputRect, 1> PlayerOverlay::dimmed() const { return {band ? band->rect() : OutputRect{}}; }

// A hover or a preview alone does not count, as player_overlay uses them only while the timeline
// is shown.
bool shows_overlay(const TimelineView& view) { return view.shown || view.help || !view.note.empty(); }

PlayerOverlay player_overlay(int output_w, int output_h, const Placement& picture, const TimelineView& view) {
    PlayerOverlay overlay;
    // Worked out even when the timeline is hidden, because the card and the note take their scale
    // from it.
    const TimelineBand band = timeline_band(output_w, output_h, picture);
    overlay.scale = band.scale;
    // The card takes the timeline's place while it is shown: at the default
    // window it needs the whole height.
    if (view.shown && !view.help) {
        overlay.band = band;
        if (view.hover && view.preview != nullptr) overlay.preview = preview_rect(band, *view.hover, output_w);
    }
    if (view.help) overlay.help = help_rect(output_w, output_h, band.scale, overlay.help_scale);
    if (!view.note.empty()) {
        const int s = band.scale;
        // Leaves room for padding and margin on both sides: at s = 2 and a width of 320 the text
        // gets 288, its panel 304, and 8 remain at each edge.
        overlay.note_text = fitted_text(view.note, s, output_w - 2 * (edge_gap + panel_pad) * s);
        // Passes overlay.band, not the local band, so the note drops to the output's bottom when
        // the timeline is not drawn.
        if (!overlay.note_text.empty()) overlay.note = note_rect(overlay.note_text, output_w, output_h, overlay.band, s);
    }
    return overlay;
}

void draw_overlay_ink(const Canvas& canvas, const PlayerOverlay& overlay, const TimelineView& view) {
    const int s = overlay.scale;
    if (overlay.band) draw_timeline(canvas, *overlay.band, view.tick, view.paused);
    // The band can be dereferenced here because player_overlay sets a preview only together with a
    // band.
    if (!overlay.preview.empty()) draw_preview(canvas, overlay.preview, *overlay.band, view);
    if (!overlay.help.empty()) draw_help(canvas, overlay.help, overlay.help_scale);
    // Drawn last, so the note stays readable where it overlaps the card.
    if (!overlay.note.empty()) {
        canvas.fill(overlay.note, panel_colour);
        draw_text(canvas, overlay.note.x + panel_pad * s, overlay.note.y + panel_pad * s, overlay.note_text, s, 255);
    }
}

bool draw_picture_and_timeline(PictureScaler& scaler, const uint32_t* picture, int width, int height,
                               uint32_t* target, int target_w, int target_h, int target_pitch,
                               const Placement& placement, const TimelineView* timeline,
                               const KeptPicture* changes) {
    const bool shown = timeline != nullptr && shows_overlay(*timeline);
    const Canvas canvas{target, target_pitch, {0, 0, target_w, target_h}};
    if (shown) {
        const int right = placement.x + placement.w, bottom = placement.y + placement.h;
        // The top and bottom bars take the full width and the side bars only the picture's height,
        // so the four meet without overlapping.
        canvas.fill({0, 0, target_w, placement.y}, 0);
        canvas.fill({0, bottom, target_w, target_h - bottom}, 0);
        canvas.fill({0, placement.y, placement.x, placement.h}, 0);
        canvas.fill({right, placement.y, target_w - right, placement.h}, 0);
    }
    // Under an overlay the target may hold darkened pixels and ink from the last present, so
    // changed tiles alone would not restore it; a whole draw also keeps the darkening from
    // building up.
    scaler.draw(picture, width, height, target, target_pitch, placement, shown ? nullptr : changes);
    if (shown) {
        const PlayerOverlay overlay = player_overlay(target_w, target_h, placement, *timeline);
        for (const OutputRect& r : overlay.dimmed()) canvas.dim(r);
        draw_overlay_ink(canvas, overlay, *timeline);
    }
    // After true the target no longer holds the plain picture, which drawing by changes depends
    // on, so the next call without an overlay needs null changes for this target.
    return shown;
}

}  // namespace tavir
