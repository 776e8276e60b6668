// The show's options: flags, their environment aliases and the usage.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "loop/options.hpp"

namespace tavir {
namespace {

using Environment = std::map<std::string, std::string>;

// Parses with a made-up environment, so the variables of the machine running the tests have no
// say. A name not in the map gives null, as getenv does, and stays distinct from one set to an
// empty text. The pointers handed out belong to the map, which outlives the call.
CommandLine parse(const std::vector<std::string>& arguments, const Environment& environment = {}) {
    return parse_command_line(arguments, [&environment](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    });
}

// A command line, its environment and all the options expected of it, so that each row also checks
// that a flag leaves the other options alone.
struct FlagCase {
    // Becomes part of the test's name, in which GoogleTest takes only letters, digits and
    // underscores; two rows of a suite can't share one.
    const char* name;
    std::vector<std::string> arguments;
    Environment environment;
    // Empty means that nothing was said and the choice is left to the dialog; false means that
    // full screen was asked for.
    std::optional<bool> windowed;
    bool skip_setup;
    bool silent;
    PictureShape shape;
    std::optional<std::string> module;
};

// Adds nothing of its own; it only gives the rows below a suite to run in.
class CommandLineFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(CommandLineFlags, SetTheShowsOptions) {
    const FlagCase& c = GetParam();
    const CommandLine line = parse(c.arguments, c.environment);
    // A refused line stops here and shows its complaint, rather than a string of wrong options.
    ASSERT_EQ(line.action, CommandLine::Action::show) << line.complaint;
    EXPECT_EQ(line.options.windowed, c.windowed);
    EXPECT_EQ(line.options.skip_setup, c.skip_setup);
    EXPECT_EQ(line.options.silent, c.silent);
    EXPECT_EQ(line.options.shape, c.shape);
    EXPECT_EQ(line.options.module, c.module);
}

// Short names that keep the rows readable.
constexpr auto square = PictureShape::square;
constexpr auto four_by_three = PictureShape::four_by_three;

// Of two flags for the same thing the later one counts, and a flag beats its alias: --fullscreen
// gives windowed false even with TAVIR_WINDOWED=1. An option's value may follow as the next
// argument or be joined with an equals sign, spaces included.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineFlags,
    ::testing::Values(
        // Nothing given: the dialog decides everything, as the show always did.
        FlagCase{"none", {}, {}, std::nullopt, false, false, square, std::nullopt},
        FlagCase{"window", {"--window"}, {}, true, false, false, square, std::nullopt},
        FlagCase{"the_later_mode_wins", {"--window", "--fullscreen"}, {}, false, false, false, square, std::nullopt},
        FlagCase{"no_setup_no_sound", {"--no-setup", "--no-sound"}, {}, std::nullopt, true, true, square, std::nullopt},
        FlagCase{"aspect_apart", {"--aspect", "4:3"}, {}, std::nullopt, false, false, four_by_three, std::nullopt},
        FlagCase{"aspect_joined", {"--aspect=square"}, {}, std::nullopt, false, false, square, std::nullopt},
        FlagCase{"module", {"--module", "/tmp/x.mod"}, {}, std::nullopt, false, false, square, "/tmp/x.mod"},
        FlagCase{"module_joined", {"--module=a b.mod"}, {}, std::nullopt, false, false, square, "a b.mod"},
        // The environment switches stay as aliases; only "1" switches them on.
        FlagCase{"aliases", {}, {{"TAVIR_SKIP_SETUP", "1"}, {"TAVIR_WINDOWED", "1"}}, true, true, false, square,
                 std::nullopt},
        FlagCase{"aliases_only_for_1", {}, {{"TAVIR_SKIP_SETUP", "yes"}, {"TAVIR_WINDOWED", "0"}}, std::nullopt, false,
                 false, square, std::nullopt},
        FlagCase{"aspect_alias", {}, {{"TAVIR_ASPECT", "4:3"}}, std::nullopt, false, false, four_by_three, std::nullopt},
        FlagCase{"aspect_alias_only_for_4_3", {}, {{"TAVIR_ASPECT", "wide"}}, std::nullopt, false, false, square,
                 std::nullopt},
        // A flag says more than the environment.
        FlagCase{"flag_over_alias", {"--fullscreen"}, {{"TAVIR_WINDOWED", "1"}}, false, false, false, square,
                 std::nullopt},
        FlagCase{"aspect_flag_over_alias", {"--aspect", "square"}, {{"TAVIR_ASPECT", "4:3"}}, std::nullopt, false, false,
                 square, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A line that must be refused, with the whole complaint, since the user sees exactly that text.
// These rows are parsed with an empty environment.
struct BadCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* complaint;
};

// A suite apart from the flags' one, because its rows are of another type.
class CommandLineBad : public ::testing::TestWithParam<BadCase> {};

// Only the action and the complaint are checked; the options of a refused line are left out of
// account.
TEST_P(CommandLineBad, NamesWhatIsWrongInOneLine) {
    const BadCase& c = GetParam();
    const CommandLine line = parse(c.arguments);
    EXPECT_EQ(line.action, CommandLine::Action::bad);
    EXPECT_EQ(line.complaint, c.complaint);
}

// An option without its value and one with an empty value differ: --module "needs a value", while
// --module= "needs the path of a module". A bad time after --start carries the moment parser's own
// message behind the option's name; a pasted address has no option to name and gets the message
// alone.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineBad,
    ::testing::Values(BadCase{"unknown", {"--window", "--fast"}, "tavir: unknown option --fast"},
                      BadCase{"unknown_short", {"-x"}, "tavir: unknown option -x"},
                      BadCase{"aspect_value", {"--aspect", "16:9"}, "tavir: --aspect takes square or 4:3, not \"16:9\""},
                      BadCase{"aspect_missing", {"--aspect"}, "tavir: --aspect needs a value"},
                      BadCase{"module_missing", {"--module"}, "tavir: --module needs a value"},
                      BadCase{"module_empty", {"--module="}, "tavir: --module needs the path of a module"},
                      BadCase{"value_on_a_switch", {"--window=yes"}, "tavir: --window takes no value"},
                      BadCase{"player_value", {"--player=1"}, "tavir: --player takes no value"},
                      BadCase{"start_missing", {"--start"}, "tavir: --start needs a value"},
                      BadCase{"start_no_time", {"--start", "1:5"},
                              "tavir: --start: \"1:5\" is not a time: give seconds (40, 12.5) or minutes and seconds "
                              "(2:05)"},
                      BadCase{"start_past_the_end", {"--start=3:00"},
                              "tavir: --start: \"3:00\" is past the show's end at 172.329 s"},
                      BadCase{"screenshot_dir_empty", {"--screenshot-dir="},
                              "tavir: --screenshot-dir needs the path of a folder"},
                      BadCase{"loop_value", {"--loop=1"}, "tavir: --loop takes no value"},
                      BadCase{"an_address_without_a_time", {"https://example.org/tavir/#t=soon"},
                              "tavir: \"https://example.org/tavir/#t=soon\" is not a time: give seconds (40, 12.5) or "
                              "minutes and seconds (2:05)"},
                      BadCase{"a_file_name", {"ibo.mod"},
                              "tavir: unexpected argument \"ibo.mod\" (the show takes no file names; see --module)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Player mode and the start time are checked together, since most of these rows are about one
// leaving the other alone.
TEST(CommandLine, PlayerModeAndTheStartTime) {
    struct PlayerCase {
        std::vector<std::string> arguments;
        Environment environment;
        bool player;
        Ticks start;
    };
    // With --start given twice the later one counts, even when it goes back to 0. In a pasted
    // address only the time is used: the ?player in its query does not switch player mode on.
    // --loop does, without --player.
    const PlayerCase cases[] = {
        {{}, {}, false, 0},
        {{"--player"}, {}, true, 0},
        {{}, {{"TAVIR_PLAYER", "1"}}, true, 0},
        {{}, {{"TAVIR_PLAYER", "yes"}}, false, 0},
        // A start time implies nothing else.
        {{"--start", "40"}, {}, false, 5826},
        {{"--start=2:05", "--player"}, {}, true, 18206},
        {{"--start", "0:40", "--start", "0"}, {}, false, 0},
        // A page's address, pasted whole, with or without --start.
        {{"--start", "https://example.org/tavir/?player#t=2:05"}, {}, false, 18206},
        {{"https://example.org/tavir/#t=40", "--player"}, {}, true, 5826},
        // A show that starts again takes the player's keys.
        {{"--loop"}, {}, true, 0},
    };
    for (const PlayerCase& c : cases) {
        const CommandLine line = parse(c.arguments, c.environment);
        ASSERT_EQ(line.action, CommandLine::Action::show) << line.complaint;
        // The rows have no names, so a failure prints the arguments instead.
        EXPECT_EQ(line.options.player, c.player) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(line.options.start, c.start) << ::testing::PrintToString(c.arguments);
    }
}

// An alias is on at 1 only; any other value but 0 or nothing says once that
// it counts as unset, rather than leave a "yes" to do nothing without a word.
TEST(CommandLine, AnAliasSetToAnythingButOneSaysItCountsAsUnset) {
    // The notes are compared as a list, so their number and their order count as well as their
    // words.
    struct AliasCase {
        Environment environment;
        std::vector<std::string> notes;
    };
    // 1, 0 and an empty value pass without a note. The value is quoted with its control characters
    // written out, so an escape code in a variable can't clear the terminal.
    const AliasCase cases[] = {
        {{{"TAVIR_PLAYER", "1"}, {"TAVIR_SKIP_SETUP", "0"}, {"TAVIR_WINDOWED", ""}}, {}},
        {{{"TAVIR_PLAYER", "yes"}},
         {R"(tavir: TAVIR_PLAYER="yes" is not 1, so it is taken as unset (TAVIR_PLAYER=1 turns it on))"}},
        {{{"TAVIR_SKIP_SETUP", "true"}, {"TAVIR_WINDOWED", "\x1b[2J"}},
         {R"(tavir: TAVIR_SKIP_SETUP="true" is not 1, so it is taken as unset (TAVIR_SKIP_SETUP=1 turns it on))",
          R"(tavir: TAVIR_WINDOWED="\x1b[2J" is not 1, so it is taken as unset (TAVIR_WINDOWED=1 turns it on))"}},
    };
    for (const AliasCase& c : cases) {
        // No arguments at all, so whatever is noted comes from the environment.
        const CommandLine line = parse({}, c.environment);
        EXPECT_EQ(line.notes, c.notes);
    }
}

// A line of the user's own comes back quoted: a newline or an escape code
// in an argument never reaches the terminal as it is.
TEST(CommandLine, ARefusalIsOneLineWhateverTheArgumentsHold) {
    // The expected complaints are raw strings: a \n in them is a backslash and an n, not a line
    // break.
    struct RefusalCase {
        std::vector<std::string> arguments;
        std::string complaint;
    };
    // An unknown option is quoted only when something in it has to be written out: --fast stands
    // bare in the rows further up, the one with an escape code does not. When a value is joined
    // on, the complaint names the part before the equals sign and leaves the value out.
    const RefusalCase cases[] = {
        {{"--start", "1\n2"},
         R"(tavir: --start: "1\n2" is not a time: give seconds (40, 12.5) or minutes and seconds (2:05))"},
        {{"--aspect", "\x1b]0;x\x07"}, R"(tavir: --aspect takes square or 4:3, not "\x1b]0;x\x07")"},
        {{"--\x1b[31m"}, R"(tavir: unknown option "--\x1b[31m")"},
        {{"--w\nindow=1"}, R"(tavir: "--w\nindow" takes no value)"},
        {{"a\nb"}, R"(tavir: unexpected argument "a\nb" (the show takes no file names; see --module))"},
    };
    for (const RefusalCase& c : cases) {
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.action, CommandLine::Action::bad);
        EXPECT_EQ(line.complaint, c.complaint);
    }
}

TEST(CommandLine, HelpAndVersionWinWhereverTheyStand) {
    // A good option in front does not keep --help from being found.
    EXPECT_EQ(parse({"--window", "--help"}).action, CommandLine::Action::help);
    EXPECT_EQ(parse({"-h"}).action, CommandLine::Action::help);
    // Reading stops at --version, so the unknown option behind it is never complained of.
    EXPECT_EQ(parse({"--version", "--bogus"}).action, CommandLine::Action::version);
    // Up to the first bad one: what comes after it is not read.
    EXPECT_EQ(parse({"--bogus", "--help"}).action, CommandLine::Action::bad);
}

// Without its flag the folder stays empty rather than becoming a default path, so the caller can
// tell that none was asked for.
TEST(CommandLine, TheLoopAndTheScreenshotFolder) {
    EXPECT_FALSE(parse({}).options.loop);
    EXPECT_TRUE(parse({"--loop"}).options.loop);
    EXPECT_EQ(parse({}).options.screenshot_dir, std::nullopt);
    // Both ways of giving the value, and a relative path comes back just as it was typed.
    EXPECT_EQ(parse({"--screenshot-dir", "/tmp/shots"}).options.screenshot_dir, "/tmp/shots");
    EXPECT_EQ(parse({"--screenshot-dir=shots"}).options.screenshot_dir, "shots");
}

// A flag added to the parser belongs in this list too; nothing here finds out by itself that the
// usage has left one out.
TEST(CommandLine, TheUsageListsEveryFlag) {
    // The caller supplies the words for where the module is looked for, and they must fit into the
    // middle of a sentence.
    const std::string usage = usage_text("in the working directory");
    // Those that take a value are searched for together with its placeholder, so the usage has to
    // show that one is needed.
    for (const char* flag : {"--window", "--fullscreen", "--no-setup", "--no-sound", "--aspect SHAPE", "--module PATH",
                             "--player", "--start TIME", "--loop", "--screenshot-dir", "--help", "--version", "TAVIR_SKIP_SETUP=1", "TAVIR_WINDOWED=1",
                             "TAVIR_ASPECT=4:3", "TAVIR_PLAYER=1"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
    // Searching backwards from position 0 can match only at the very start, so this checks what
    // the text begins with.
    EXPECT_EQ(usage.rfind("usage: tavir", 0), 0u);
    // The line break after "is" belongs to the expected text: wrapping the usage elsewhere fails
    // here. The match also shows the caller's words in place, with the full stop added after them.
    EXPECT_NE(usage.find("ibo.mod is\nlooked for in the working directory.\n"), std::string::npos) << usage;
}

}  // namespace
}  // namespace tavir
