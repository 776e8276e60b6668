/*
 * Answers help, version and bad command lines with a text and an exit code, and turns the options
 * of the rest into a plan for the show. answer_command_line goes first; plan_show is for when it
 * returns no code.
 */
#include "program.hpp"

#include <cstdio>

namespace tavir {

void tell_on_standard_streams(const std::string& text, bool trouble) {
    std::FILE* stream = trouble ? stderr : stdout;
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

std::optional<int> answer_command_line(const CommandLine& line, const ProgramSide& side) {
    switch (line.action) {
    case CommandLine::Action::help:
        side.tell(usage_text(side.module_places_text), false);
        return 0;
    case CommandLine::Action::version:
        side.tell(version_text(), false);
        return 0;
    case CommandLine::Action::bad:
        side.tell(line.complaint + "\n" + usage_text(side.module_places_text), true);
        return 2;
    case CommandLine::Action::show:
        break;
    }
    for (const std::string& note : line.notes) std::fprintf(stderr, "%s\n", note.c_str());
    return std::nullopt;
}

ShowPlan plan_show(const ShowOptions& options, const ModulePlaces& places) {
    ShowPlan plan{options};
    // A named module is taken as given, with no search and no fallback, so module_places is left
    // unfilled.
    if (options.module) {
        plan.module_path = plan.module_name = *options.module;
        return plan;
    }
    plan.module_path = find_module(default_module_path, places, file_state);
    plan.module_places = module_places(default_module_path, places);
    return plan;
}

}  // namespace tavir
