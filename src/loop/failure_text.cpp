/*
 * Builds the texts of the start-up failure boxes as plain strings: a fixed first line, a blank
 * line, then the explanation one line at a time. Both public functions pass their lines through
 * the same layout helper, so the boxes share one shape. Nothing is shown or stored here; the
 * caller gets the finished text.
 */
#include "failure_text.hpp"

namespace tavir {
namespace {

// A blank line parts the old first line from the explanation, so a box that
// wraps still shows where the system's words begin.
std::string box(const std::string& first_line, const std::vector<std::string>& explanation) {
    // This feed ends the first line and the loop's first feed makes the blank one, so A with B and
    // C reads A, blank, B, C, with no feed at the end.
    std::string text = first_line + "\n";
    for (const std::string& line : explanation) text += "\n" + line;
    return text;
}

std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

std::string sound_failure_text(const std::string& reason) {
    return box(sound_failure_line, {
                                       "No sound output could be opened: " + reason + ".",
                                       "Start it with --no-sound, or choose another output in the dialog.",
                                   });
}

std::string module_failure_text(const std::string& name, const std::string& path, const std::string& reason,
                                const std::vector<std::string>& places) {
    std::vector<std::string> explanation{path + ": " + reason + "."};
    // With no places there is nothing to list, so the advice turns to the option the user gave.
    if (places.empty()) {
        explanation.push_back("Give --module a tracker module the show can play.");
    } else {
        explanation.push_back("Places searched: " + listed(places) + ".");
        explanation.push_back("Put a tracker module named " + name + " in one of them, or name one with --module PATH.");
    }
    return box(module_failure_line + name, explanation);
}

}  // namespace tavir
