#include "moment.hpp"

#include <cstdint>

#include "quoted.hpp"

namespace tavir {
namespace {

// Fractions are read to the microsecond; more digits are refused.
constexpr int fraction_digits = 6;
constexpr uint64_t micros_per_second = 1000000;
constexpr const char* forms = "give seconds (40, 12.5) or minutes and seconds (2:05)";

// Digits only, at least one, at most max_digits.
std::optional<uint64_t> read_digits(std::string_view text, size_t max_digits) {
    // The length limit is also the overflow guard, since the loop below has none.
    if (text.empty() || text.size() > max_digits) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

// "S", "S.F", "M:SS" or "M:SS.F" in microseconds.
std::optional<uint64_t> read_micros(std::string_view text) {
    uint64_t micros = 0;
    const size_t dot = text.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        const std::optional<uint64_t> digits = read_digits(fraction, fraction_digits);
        if (!digits) return std::nullopt;
        micros = *digits;
        // Pads the fraction to six digits: for "12.5" the 5 is multiplied by ten five times and
        // becomes 500000. "12." has already been refused for its empty fraction.
        for (size_t i = fraction.size(); i < fraction_digits; ++i) micros *= 10;
        text = text.substr(0, dot);
    }
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        const std::optional<uint64_t> seconds = read_digits(text, 6);
        if (!seconds) return std::nullopt;
        return *seconds * micros_per_second + micros;
    }
    const std::optional<uint64_t> minutes = read_digits(text.substr(0, colon), 4);
    const std::optional<uint64_t> seconds = read_digits(text.substr(colon + 1), 2);
    // Seconds after a colon need exactly two digits: "2:05" gives 125 s, while "2:5" and "2:60"
    // are refused. Minutes may exceed 59.
    if (!minutes || !seconds || text.substr(colon + 1).size() != 2 || *seconds > 59) return std::nullopt;
    return (*minutes * 60 + *seconds) * micros_per_second + micros;
}

// "%XX" as the byte it stands for, as a page's address carries a fragment;
// none when a "%" is not followed by two hexadecimal digits.
std::optional<std::string> percent_decoded(std::string_view text) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = digit(text[i + 1]);
        const int low = digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace

Moment parse_moment(std::string_view text) {
    // A pasted address names its moment after "#t=" (and no other fragment names one).
    const size_t hash = text.find('#');
    const std::string_view time = hash == std::string_view::npos ? text
                                  : text.substr(hash + 1).starts_with("t=") ? text.substr(hash + 3)
                                                                            : std::string_view();
    const std::optional<uint64_t> micros = read_micros(time);
    if (!micros) return {std::nullopt, quoted(text) + " is not a time: " + forms};
    const uint64_t tick = *micros * counter_rate / (micros_per_second * counts_per_tick);
    if (tick >= static_cast<uint64_t>(show_end_tick)) {
        return {std::nullopt, quoted(text) + " is past the show's end at " + moment_text(show_end_tick) + " s"};
    }
    return {static_cast<Ticks>(tick), {}};
}

Moment parse_fragment_moment(std::string_view fragment) {
    if (fragment.starts_with('#')) fragment.remove_prefix(1);
    if (!fragment.starts_with("t=")) return {};
    const std::string_view encoded = fragment.substr(2);
    const std::optional<std::string> text = percent_decoded(encoded);
    if (!text) return {std::nullopt, quoted(encoded) + " is not a time: " + forms};
    return parse_moment(*text);
}

namespace {

// The first millisecond at or after the tick's start: it lies less than a
// tick (6.87 ms) past it, so it reads back as the same tick.
uint64_t tick_millis(Ticks tick) {
    const uint64_t scaled = uint64_t{tick} * counts_per_tick * 1000;
    return (scaled + counter_rate - 1) / counter_rate;
}

// ".25" for 250 ms, nothing for none.
std::string millis_decimals(uint64_t fraction) {
    if (fraction == 0) return {};
    std::string decimals{'.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                         static_cast<char>('0' + fraction % 10)};
    while (decimals.back() == '0') decimals.pop_back();
    return decimals;
}

}  // namespace

std::string moment_text(Ticks tick) {
    const uint64_t millis = tick_millis(tick);
    return std::to_string(millis / 1000) + millis_decimals(millis % 1000);
}

std::string minutes_text(Ticks tick) {
    const uint64_t millis = tick_millis(tick);
    const uint64_t seconds = millis / 1000 % 60;
    return std::to_string(millis / 60000) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds) +
           millis_decimals(millis % 1000);
}

}  // namespace tavir
