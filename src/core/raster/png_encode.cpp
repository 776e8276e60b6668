/*
 * Builds a PNG in memory as a signature followed by three chunks: header, image data and end mark.
 * encode puts a filter byte before each row, zlib_stored wraps the rows in uncompressed blocks,
 * and put_chunk frames each part with its length and checksum. Output is only ever appended, so
 * the order of the calls is the order of the bytes in the file.
 */
#include "png_encode.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavir::png {
namespace {

// A stored deflate block holds at most this many bytes.
constexpr size_t stored_block_bytes = 65535;

// Entry n is the CRC-32 remainder of byte n, worked lowest bit first; 0xEDB88320 is the polynomial
// in that reversed order.
std::array<uint32_t, 256> crc_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Most significant byte first, as PNG fields and the Adler-32 need.
void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Length, type, data and the CRC of type and data.
void put_chunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    static const std::array<uint32_t, 256> table = crc_table();
    put_u32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, so the CRC leaves those four bytes out.
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = start; i < out.size(); ++i) crc = table[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
    put_u32(out, crc ^ 0xFFFFFFFFu);
}

// A zlib stream of raw in stored blocks, with its Adler-32.
std::vector<uint8_t> zlib_stored(std::span<const uint8_t> raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t done = 0;
    // Runs once even for empty data, as the stream needs a final block. A 320x200 RGB frame gives
    // 200 * 961 = 192200 bytes: two blocks of 65535 and a last one of 61130.
    do {
        const size_t length = std::min(stored_block_bytes, raw.size() - done);
        const bool last = done + length == raw.size();
        out.push_back(last ? 1 : 0);
        // The length and then its complement, each low byte first: 65535 goes out as FF FF 00 00.
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<ptrdiff_t>(done),
                   raw.begin() + static_cast<ptrdiff_t>(done + length));
        done += length;
    } while (done < raw.size());
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put_u32(out, (b << 16) | a);
    return out;
}

}  // namespace

// pixels must hold at least width * channels * height bytes, since the rows are copied without a
// check.
std::vector<uint8_t> encode(int width, int height, int channels, std::span<const uint8_t> pixels) {
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // Each row after filter type 0, none.
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<size_t>(height));
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + static_cast<ptrdiff_t>(y * stride),
                   pixels.begin() + static_cast<ptrdiff_t>((y + 1) * stride));
    }
    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(width));
    put_u32(header, static_cast<uint32_t>(height));
    // 8 bits a sample; grey or RGB; deflate, no filtering choice, no interlace.
    header.insert(header.end(), {8, static_cast<uint8_t>(channels == 1 ? 0 : 2), 0, 0, 0});
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", zlib_stored(raw));
    put_chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> rgb_bytes(std::span<const uint32_t> words) {
    std::vector<uint8_t> bytes;
    bytes.reserve(words.size() * 3);
    for (uint32_t word : words) {
        bytes.push_back(static_cast<uint8_t>(word >> 16));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
        bytes.push_back(static_cast<uint8_t>(word));
    }
    return bytes;
}

}  // namespace tavir::png
