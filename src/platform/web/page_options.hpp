// The show's command line as the page passes it.
#pragma once

#include <string>

#include "loop/options.hpp"

namespace tavir {

struct PageOptions {
    CommandLine line;
    // What is wrong with the address's #t=TIME, if anything: a link that
    // names no moment is no misuse of the options, so it comes without the usage.
    std::string fragment_error;
};

// options_text holds the options one a line, as the page translated them from
// its address (?aspect=4:3 is --aspect=4:3); fragment is the address's
// fragment, whose #t=TIME starts the show at that moment.
PageOptions read_page_options(const char* options_text, const char* fragment);

}  // namespace tavir
