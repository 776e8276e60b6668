/*
 * Reads the page's option lines as a command line, then applies the fragment's moment, which
 * replaces any start the options gave.
 */
#include "page_options.hpp"

#include <sstream>
#include <vector>

#include "loop/moment.hpp"

namespace tavir {

PageOptions read_page_options(const char* options_text, const char* fragment) {
    std::vector<std::string> lines;
    std::istringstream in(options_text != nullptr ? options_text : "");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The lookup passed here finds nothing, whatever name it is asked for.
    PageOptions page{parse_command_line(lines, [](const char*) -> const char* { return nullptr; }), {}};
    const Moment moment = parse_fragment_moment(fragment != nullptr ? fragment : "");
    // A bad moment is reported only when the show would run.
    if (page.line.action == CommandLine::Action::show && !moment.error.empty()) {
        page.fragment_error = "tavir: #t: " + moment.error;
    }
    if (moment.tick) page.line.options.start = *moment.tick;
    return page;
}

}  // namespace tavir
