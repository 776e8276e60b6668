/*
 * Converts a Module to the bytes of an "M.K." file and back. Both directions walk one layout, so a
 * change to one needs its mirror in the other: title, 31 sample headers, order table, signature,
 * patterns, then sample data. Lengths and loops are stored as big-endian counts of two-byte words
 * and held in memory as bytes. write_mod throws on a module that does not fit the format, while
 * parse_mod checks the size before each part and reports through error.
 */
#include "mod_format.hpp"

#include <algorithm>
#include <stdexcept>

namespace tavir::music {
namespace {

// Three octaves of twelve. A smaller period is a higher pitch, and an octave halves it, to within
// rounding: 856, 428, 214.
constexpr std::array<uint16_t, note_count> periods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

constexpr size_t title_size = 20;
constexpr size_t name_size = 22;
// 1084 bytes, with the signature in the last four, at offset 1080.
constexpr size_t header_size = 20 + 31 * 30 + 2 + 128 + 4;
constexpr size_t pattern_bytes = rows_per_pattern * channel_count * 4;
constexpr uint32_t max_sample_bytes = 0xFFFF * 2;

// Cuts text that is too long and pads short text with zeros. Text that fills the field has no
// terminator, so get_text also stops at the field's end.
void put_text(std::vector<uint8_t>& out, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

void put_u16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

std::string get_text(std::span<const uint8_t> bytes) {
    std::string text;
    for (uint8_t b : bytes) {
        if (b == 0) break;
        text.push_back(static_cast<char>(b));
    }
    return text;
}

uint32_t get_u16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 8 | bytes[at + 1];
}

}  // namespace

uint16_t note_period(int note) {
    if (note < 0 || note >= note_count) throw std::invalid_argument("note outside C-1..B-3: " + std::to_string(note));
    return periods[static_cast<size_t>(note)];
}

std::vector<uint8_t> write_mod(const Module& module) {
    if (module.order.empty() || module.order.size() > max_orders)
        throw std::invalid_argument("order list must hold 1 to 128 positions");
    // The file stores no pattern count; a reader takes it from the highest index in the order
    // table. Order 0, 1, 0, 2 means three patterns, and a fourth that nothing names would be read
    // as sample data.
    const size_t stored = static_cast<size_t>(*std::max_element(module.order.begin(), module.order.end())) + 1;
    if (stored != module.patterns.size())
        throw std::invalid_argument("the order list must use patterns 0.." + std::to_string(module.patterns.size() - 1));

    std::vector<uint8_t> out;
    put_text(out, module.title, title_size);
    for (const Sample& s : module.samples) {
        if (s.data.size() % 2 != 0 || s.data.size() > max_sample_bytes)
            throw std::invalid_argument("sample \"" + s.name + "\" must have an even length of at most 131070 bytes");
        // A loop of 2 bytes is refused because one word is how the header says that there is no
        // loop, as written below for loop_length 0.
        if (s.loop_start % 2 != 0 || s.loop_length % 2 != 0 || s.loop_length == 2 ||
            s.loop_start + s.loop_length > s.data.size())
            throw std::invalid_argument("sample \"" + s.name + "\" has a loop outside its data");
        if (s.volume > 64 || s.finetune > 15)
            throw std::invalid_argument("sample \"" + s.name + "\" has a volume or finetune out of range");
        put_text(out, s.name, name_size);
        put_u16(out, static_cast<uint32_t>(s.data.size() / 2));
        out.push_back(s.finetune);
        out.push_back(s.volume);
        put_u16(out, s.loop_length == 0 ? 0 : s.loop_start / 2);
        put_u16(out, s.loop_length == 0 ? 1 : s.loop_length / 2);
    }
    out.push_back(static_cast<uint8_t>(module.order.size()));
    out.push_back(127);  // the customary restart byte; the song does not loop
    // Filling with 0 names a pattern that exists, so a reader that scans all 128 entries finds the
    // same count.
    for (size_t i = 0; i < max_orders; ++i) out.push_back(i < module.order.size() ? module.order[i] : 0);
    put_text(out, "M.K.", 4);

    for (const Pattern& p : module.patterns) {
        for (const Cell& c : p.cells) {
            if (c.sample > sample_slots || c.period > 0xFFF || c.effect > 0xF)
                throw std::invalid_argument("pattern cell out of range");
            // The sample number is split around the period. Sample 17, period 428 (0x1AC), effect
            // 0xC and param 0x28 become 11 AC 1C 28.
            out.push_back(static_cast<uint8_t>((c.sample & 0xF0) | (c.period >> 8)));
            out.push_back(static_cast<uint8_t>(c.period));
            out.push_back(static_cast<uint8_t>((c.sample & 0x0F) << 4 | c.effect));
            out.push_back(c.param);
        }
    }
    for (const Sample& s : module.samples)
        for (int8_t v : s.data) out.push_back(static_cast<uint8_t>(v));
    return out;
}

std::optional<Module> parse_mod(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < header_size) {
        error = "shorter than a module header";
        return std::nullopt;
    }
    // Compared before anything else is read, since the offsets below hold for this layout.
    if (get_text(bytes.subspan(header_size - 4, 4)) != "M.K.") {
        error = "no \"M.K.\" signature";
        return std::nullopt;
    }
    Module module;
    module.title = get_text(bytes.subspan(0, title_size));
    std::array<uint32_t, sample_slots> lengths{};
    for (size_t i = 0; i < sample_slots; ++i) {
        const size_t at = title_size + i * 30;
        Sample& s = module.samples[i];
        s.name = get_text(bytes.subspan(at, name_size));
        lengths[i] = get_u16(bytes, at + 22) * 2;
        s.finetune = bytes[at + 24] & 0x0F;
        s.volume = bytes[at + 25];
        const uint32_t loop_start = get_u16(bytes, at + 26) * 2;
        const uint32_t loop_length = get_u16(bytes, at + 28) * 2;
        // Stored lengths of 0 and 1 word both mean no loop; the start is then dropped too and
        // stays 0.
        if (loop_length > 2) {
            s.loop_start = loop_start;
            s.loop_length = loop_length;
        }
    }
    // Offset 950 holds the song length and 951 the restart byte, which is passed over; the table
    // starts at 952, hence the + 2 below.
    const size_t order_at = title_size + sample_slots * 30;
    const size_t positions = bytes[order_at];
    if (positions == 0 || positions > max_orders) {
        error = "song length " + std::to_string(positions) + " outside 1..128";
        return std::nullopt;
    }
    module.order.assign(bytes.begin() + static_cast<std::ptrdiff_t>(order_at + 2),
                        bytes.begin() + static_cast<std::ptrdiff_t>(order_at + 2 + positions));
    // Every pattern named in the full table is stored, even past the song length.
    size_t stored = 0;
    // The samples follow the last stored pattern, so a count that is too low would read pattern
    // bytes as sound. A one-position song with a 5 later in its table has six patterns.
    for (size_t i = 0; i < max_orders; ++i) stored = std::max<size_t>(stored, bytes[order_at + 2 + i] + 1u);

    size_t at = header_size;
    // Made before the resize, so that a short file allocates no patterns and the cell loop can
    // read without tests of its own.
    if (bytes.size() < at + stored * pattern_bytes) {
        error = "truncated in the patterns";
        return std::nullopt;
    }
    module.patterns.resize(stored);
    for (Pattern& p : module.patterns) {
        for (Cell& c : p.cells) {
            c.sample = static_cast<uint8_t>((bytes[at] & 0xF0) | bytes[at + 2] >> 4);
            c.period = static_cast<uint16_t>((bytes[at] & 0x0F) << 8 | bytes[at + 1]);
            c.effect = bytes[at + 2] & 0x0F;
            c.param = bytes[at + 3];
            at += 4;
        }
    }
    for (size_t i = 0; i < sample_slots; ++i) {
        // Sample data has no offsets in the file; each sample starts where the one before ended,
        // so a wrong length would shift all that follow. Bytes after the last sample are ignored.
        if (bytes.size() < at + lengths[i]) {
            error = "truncated in sample " + std::to_string(i + 1);
            return std::nullopt;
        }
        Sample& s = module.samples[i];
        s.data.resize(lengths[i]);
        for (uint32_t k = 0; k < lengths[i]; ++k) s.data[k] = static_cast<int8_t>(bytes[at + k]);
        at += lengths[i];
    }
    return module;
}

}  // namespace tavir::music
