// The moment parser (--start TIME) and a page's #t=, against a grammar of
// their own written here with regular expressions and 128-bit arithmetic:
// a text is a moment exactly when the grammar takes it and it lies before
// the picture's end, at the tick the grammar gives; a refusal is one line of
// printable text whatever the input held; a fragment reads its percent
// escapes first; and every moment's own text reads back as its tick.
//
// Input: the text, as bytes.
#include <cctype>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

#include "fuzz_check.hpp"
#include "loop/moment.hpp"

namespace {

using namespace tavir;

// SECONDS[.FRACTION] or MINUTES:SS[.FRACTION], the fraction to the microsecond.
std::optional<Ticks> grammar_tick(const std::string& text) {
    static const std::regex seconds_form(R"(([0-9]{1,6})(\.([0-9]{1,6}))?)");
    static const std::regex minutes_form(R"(([0-9]{1,4}):([0-5][0-9])(\.([0-9]{1,6}))?)");
    std::smatch match;
    unsigned __int128 seconds = 0;
    std::string fraction;
    if (std::regex_match(text, match, seconds_form)) {
        seconds = std::stoull(match[1].str());
        fraction = match[3].str();
    } else if (std::regex_match(text, match, minutes_form)) {
        seconds = std::stoull(match[1].str()) * 60 + std::stoull(match[2].str());
        fraction = match[4].str();
    } else {
        return std::nullopt;
    }
    fraction.resize(6, '0');
    const unsigned __int128 micros = seconds * 1000000 + std::stoull(fraction);
    const unsigned __int128 per_tick = uint64_t{1000000} * 8192;
    const unsigned __int128 tick = micros * 1193182 / per_tick;
    if (tick >= 25100) return std::nullopt;
    return static_cast<Ticks>(tick);
}

bool one_printable_line(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

std::string percent_encoded(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

std::optional<std::string> percent_decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            return std::nullopt;
        }
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

void check_moment(const Moment& moment, std::optional<Ticks> expected) {
    fuzz::require(moment.tick == expected, "a moment is exactly what the grammar takes, at its tick");
    if (!moment.tick) fuzz::require(one_printable_line(moment.error), "a refusal is one line of printable text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<Ticks> expected = grammar_tick(text);
    check_moment(parse_moment(text), expected);
    check_moment(parse_fragment_moment("#t=" + percent_encoded(text)), expected);
    const std::optional<std::string> decoded = percent_decoded(text);
    check_moment(parse_fragment_moment("t=" + text), decoded ? grammar_tick(*decoded) : std::nullopt);
    if (expected) {
        fuzz::require(parse_moment(moment_text(*expected)).tick == expected, "a moment's text reads back as its tick");
    }
    return 0;
}
