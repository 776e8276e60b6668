// Moments as written on the command line and in a page's address.
#include "loop/moment.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavir {
namespace {

// Adds the quotes and escapes nothing, so it serves only for texts without quotes, backslashes or
// control characters. The others spell out their expected form by hand.
std::string quoted(const char* text) { return std::string(1, '"').append(text).append(1, '"'); }

// A text that must be read, and the tick it falls in. Times are rounded down: 12.5 s is about
// 1820.6 ticks and gives 1820, 0.006 s is about 0.87 and gives 0, 0.007 s is about 1.02 and gives
// 1.
struct ReadCase {
    const char* text;
    Ticks tick;
};

// 1 s is 145.65 ticks: each expected tick is the one running at that time.
constexpr ReadCase readable[] = {
    {"0", 0},          {"0.0", 0},         {"0:00", 0},       {"40", 5826},    {"0:40", 5826},
    {"40.000000", 5826}, {"12.5", 1820},   {"1:05.25", 9503}, {"2:05", 18206}, {"125", 18206},
    {"172", 25052},    {"0.007", 1},       {"0.006", 0},      {"2:52.328", 25099},
};

TEST(Moment, ReadsSecondsAndMinutesAndSeconds) {
    for (const ReadCase& c : readable) {
        const Moment moment = parse_moment(c.text);
        // This has to stop the test, because the next line reads the tick, which a refusal leaves
        // empty.
        ASSERT_TRUE(moment.tick.has_value()) << c.text << ": " << moment.error;
        EXPECT_EQ(*moment.tick, c.tick) << c.text;
        EXPECT_EQ(moment.error, "") << c.text;
    }
}

TEST(Moment, RefusesWhatIsNoTimeWithOneLineNamingIt) {
    // Several of these lie just beyond what is read: seconds after a colon need two digits below
    // 60, a point needs digits on both sides, and seven decimals are refused where six are read.
    for (const char* text : {"", "abc", "-5", "+5", " 40", "40 ", "40s", "1:5", "1:60", "1::00", ":30", "1:", "4.",
                             ".5", "1.2.3", "0.1234567", "1:00:00", "1e2", "0x10", "9999999"}) {
        const Moment moment = parse_moment(text);
        EXPECT_FALSE(moment.tick.has_value()) << text;
        EXPECT_EQ(moment.error, quoted(text) + " is not a time: give seconds (40, 12.5) or minutes and seconds (2:05)")
            << text;
    }
}

// What the user typed comes back on one line a terminal can't take for
// commands: a newline, an escape code or a quote are written out.
TEST(Moment, ARefusalQuotesTheTextOnOneHarmlessLine) {
    struct QuoteCase {
        const char* text;
        const char* shown;
    };
    // The raw strings hold what must be printed, backslashes included. Bytes beyond ASCII are
    // written out one by one, so an accented letter in UTF-8 becomes two escapes.
    const QuoteCase cases[] = {
        {"1\n2", R"("1\n2")"},
        {"\x1b[31m5", R"("\x1b[31m5")"},
        {"say \"5\"", R"("say \"5\"")"},
        {"a\\b\tc", R"("a\\b\tc")"},
        {"\xc3\xa9", R"("\xc3\xa9")"},
        {"\x7f", R"("\x7f")"},
    };
    for (const QuoteCase& c : cases) {
        EXPECT_EQ(parse_moment(c.text).error, std::string(c.shown) + " is not a time: give seconds (40, 12.5) or minutes and seconds (2:05)");
    }
}

TEST(Moment, RefusesTheEndOfThePictureAndBeyond) {
    // 172.329 s is the first millisecond of tick 25100.
    for (const char* text : {"172.329", "2:52.33", "172.4", "3:00", "999"}) {
        const Moment moment = parse_moment(text);
        EXPECT_FALSE(moment.tick.has_value()) << text;
        EXPECT_EQ(moment.error, quoted(text) + " is past the show's end at 172.329 s") << text;
    }
}

// There are three outcomes: a tick, an error, or neither. A fragment that does not begin with t=
// is none of this parser's business and gives neither, so an ordinary anchor raises no complaint.
TEST(Moment, ReadsTheTimeOfAPageFragmentInBothForms) {
    struct FragmentCase {
        const char* fragment;
        std::optional<Ticks> tick;
        bool error;
    };
    // %3A is a colon and %34%30 is "40". An escape that is cut short or not hexadecimal is an
    // error, not text to be taken as it stands.
    const FragmentCase cases[] = {
        {"#t=40", 5826, false}, {"#t=0:40", 5826, false}, {"t=2:05", 18206, false}, {"#t=abc", std::nullopt, true},
        {"#t=", std::nullopt, true}, {"#t=999", std::nullopt, true}, {"", std::nullopt, false},
        {"#", std::nullopt, false}, {"#top", std::nullopt, false}, {"#x=40", std::nullopt, false},
        // An address carries the fragment percent-encoded, as a browser's link or address bar leaves it.
        {"#t=2%3A05", 18206, false}, {"#t=2%3a05", 18206, false}, {"t=%34%30", 5826, false},
        {"#t=2%3", std::nullopt, true}, {"#t=%zz", std::nullopt, true}, {"#t=40%", std::nullopt, true},
    };
    for (const FragmentCase& c : cases) {
        const Moment moment = parse_fragment_moment(c.fragment);
        EXPECT_EQ(moment.tick, c.tick) << c.fragment;
        EXPECT_EQ(!moment.error.empty(), c.error) << c.fragment << ": " << moment.error;
    }
}

TEST(Moment, ReadsTheMomentOfAPastedPageAddress) {
    const std::pair<const char*, Ticks> cases[] = {
        {"https://example.org/tavir/#t=2:05", 18206},
        {"https://example.org/tavir/?loop#t=40", 5826},
        {"index.html#t=1:05.25", 9503},
        {"#t=12.5", 1820},
    };
    for (const auto& [text, tick] : cases) {
        const Moment moment = parse_moment(text);
        EXPECT_EQ(moment.tick, tick) << text << ": " << moment.error;
    }
    // Here an address without a time is an error, even with the #top that a bare fragment may
    // hold: the user gave it as a moment. The message quotes the whole address.
    for (const char* text : {"https://example.org/tavir/", "https://example.org/#top", "https://example.org/#t=",
                             "https://example.org/#t=soon"}) {
        const Moment moment = parse_moment(text);
        EXPECT_FALSE(moment.tick.has_value()) << text;
        EXPECT_EQ(moment.error, quoted(text) + " is not a time: give seconds (40, 12.5) or minutes and seconds (2:05)");
    }
}

// The text names the first millisecond inside the tick. 18206 is written 2:04.997, although 2:05
// is read as the same tick.
TEST(Moment, WritesMinutesAndSecondsThatReadBackToEveryTick) {
    const std::pair<Ticks, const char*> cases[] = {
        {0, "0:00"}, {1, "0:00.007"}, {5826, "0:40"}, {18206, "2:04.997"}, {8738, "0:59.993"}, {8739, "1:00"}, {25099, "2:52.322"},
    };
    for (const auto& [tick, text] : cases) EXPECT_EQ(minutes_text(tick), text) << tick;
    // Every tick is tried because rounding is what goes wrong: tick 1 starts at about 6.87 ms, and
    // written as 0.006 it would be read back as tick 0.
    for (Ticks tick = 0; tick < static_cast<Ticks>(show_end_tick); ++tick) {
        ASSERT_EQ(parse_moment(minutes_text(tick)).tick, tick) << minutes_text(tick);
    }
}

// Seconds alone, to the millisecond and without trailing zeros: tick 728 starts between 4.998 and
// 4.999 s, so it is written 4.999.
TEST(Moment, WritesTheShortestTextOfATick) {
    const std::pair<Ticks, const char*> cases[] = {
        {0, "0"}, {1, "0.007"}, {728, "4.999"}, {5826, "40"}, {18206, "124.997"}, {25099, "172.322"},
    };
    for (const auto& [tick, text] : cases) EXPECT_EQ(moment_text(tick), text) << tick;
}

TEST(Moment, EveryTickOfThePictureReadsBackFromItsText) {
    for (Ticks tick = 0; tick < static_cast<Ticks>(show_end_tick); ++tick) {
        const Moment moment = parse_moment(moment_text(tick));
        // Stops at the first tick that does not come back, rather than report thousands.
        ASSERT_EQ(moment.tick, tick) << moment_text(tick) << ": " << moment.error;
    }
}

}  // namespace
}  // namespace tavir
