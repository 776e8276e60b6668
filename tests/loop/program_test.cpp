// What every platform's program does with its command line before the show:
// the texts it tells and their exit codes, and the module the show plays.
#include "loop/program.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavir {
namespace {

// One call of the program's teller, kept so that a test can check how many texts came and which
// were marked as trouble.
struct Told {
    std::string text;
    bool trouble;
};

TEST(Program, TheCommandLinesTextsGoToTheProgramsTellerWithTheirExitCodes) {
    // No code means that the show goes on and nothing is told. Only the start of each text is
    // compared, so the rest of the usage and the version can change freely.
    const struct {
        std::vector<std::string> arguments;
        std::optional<int> code;
        bool trouble;
        std::string starts;
    } cases[] = {
        {{"--help"}, 0, false, "usage: tavir"},
        {{"--version"}, 0, false, "tavir "},
        {{"--bogus"}, 2, true, "tavir: unknown option --bogus\nusage: tavir"},
        {{"--window"}, std::nullopt, false, ""},
    };
    for (const auto& c : cases) {
        std::vector<Told> told;
        // The second member is the program's own wording for where it looks for the module, which
        // the usage must repeat.
        const ProgramSide side{[&told](const std::string& text, bool trouble) { told.push_back({text, trouble}); },
                               "in the working directory, then beside the program"};
        // The lookup answers null for every name, so the result rests on the arguments alone.
        const CommandLine line = parse_command_line(c.arguments, [](const char*) -> const char* { return nullptr; });
        EXPECT_EQ(answer_command_line(line, side), c.code) << c.arguments[0];
        if (!c.code) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 1u) << c.arguments[0];
        EXPECT_EQ(told[0].trouble, c.trouble);
        EXPECT_TRUE(told[0].text.starts_with(c.starts)) << told[0].text;
        // The usage printed after an unknown option must name the places too, just as --help does.
        if (c.arguments[0] != "--version") {
            EXPECT_NE(told[0].text.find("then beside the program"), std::string::npos) << "the usage names the places";
        }
    }
}

TEST(Program, AModuleNamedIsPlayedAsNamedAndTheDefaultIsLookedForInThePlaces) {
    ShowOptions named;
    named.module = "music/other.mod";
    // The directory given here must leave no trace in the plan, since the user named a file.
    const ShowPlan plan = plan_show(named, {"/nowhere", {}});
    EXPECT_EQ(plan.module_path, "music/other.mod");
    EXPECT_EQ(plan.module_name, "music/other.mod");
    EXPECT_TRUE(plan.module_places.empty()) << "a file the user named was looked for nowhere else";

    // Nowhere to be found: the name as it is, which the load box names.
    const ShowPlan missing = plan_show(ShowOptions{}, {"/nowhere/at/all", {}});
    EXPECT_EQ(missing.module_path, "ibo.mod");
    EXPECT_EQ(missing.module_name, "ibo.mod");
    // The order matters: the working directory first, then the given directory joined with the
    // default name. The empty second member adds no place.
    EXPECT_EQ(missing.module_places,
              (std::vector<std::string>{"ibo.mod (the working directory)", "/nowhere/at/all/ibo.mod"}));
}

}  // namespace
}  // namespace tavir
