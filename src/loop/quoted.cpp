/*
 * Escapes text byte by byte into a quoted, single-line form.
 */
#include "quoted.hpp"

namespace tavir {

std::string quoted(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out(1, '"');
    for (const char c : text) {
        // A plain char may be signed, and a UTF-8 byte would then be negative and index outside
        // hex. As unsigned, 0xc3 gives \xc3.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte >= 0x7f) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace tavir
