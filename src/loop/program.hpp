// The show as a program, written once: what the command line asks for, the
// module it plays, and the show over a platform's ports. A platform's program
// is its ports and these calls.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "module_search.hpp"
#include "options.hpp"
#include "run_show.hpp"

namespace tavir {

// What a program says of itself besides its ports.
struct ProgramSide {
    // Shows a text the command line asked for: --help's or --version's, or
    // (trouble) what is wrong with it, followed by the usage.
    std::function<void(const std::string& text, bool trouble)> tell;
    // How the usage ends the sentence "Without --module, ibo.mod is looked for ...".
    std::string module_places_text;
};

// Help and version on stdout, trouble on stderr.
void tell_on_standard_streams(const std::string& text, bool trouble);

// For a command line that asks for no show, its exit code once the user has
// been told; none for a show, after its notes on stderr.
std::optional<int> answer_command_line(const CommandLine& line, const ProgramSide& side);

// The show the options ask for: the module they name, or the first found in
// the places, with every place searched for the load box to name.
ShowPlan plan_show(const ShowOptions& options, const ModulePlaces& places);

}  // namespace tavir
