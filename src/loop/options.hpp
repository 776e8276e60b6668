// The show's options: flags and their environment aliases, from the command
// line (or, in a browser, the page's address, translated to the same flags),
// and the usage text. Run without any, the show behaves as it always has.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/show/timing.hpp"
#include "ports/window.hpp"

namespace tavir {

struct ShowOptions {
    // --window / --fullscreen (the later wins), or TAVIR_WINDOWED=1.
    std::optional<bool> windowed;
    // --no-setup, or TAVIR_SKIP_SETUP=1: no dialog, the flags decide alone.
    bool skip_setup = false;
    // --no-sound: the show in silence, no sound device opened.
    bool silent = false;
    // --aspect square|4:3, or TAVIR_ASPECT=4:3.
    PictureShape shape = PictureShape::square;
    // --module PATH: this file and no search.
    std::optional<std::string> module;
    // --player, or TAVIR_PLAYER=1: the keys are player controls.
    bool player = false;
    // --start TIME: the tick the picture and the music start at.
    Ticks start = 0;
    // --loop: after the fade the show starts again from its beginning, until
    // Escape, Q or closing the window ends it.
    bool loop = false;
    // --screenshot-dir DIR: where player mode's S saves the frame.
    std::optional<std::string> screenshot_dir;
};

struct CommandLine {
    enum class Action { show, help, version, bad };
    Action action = Action::show;
    ShowOptions options;
    // For a bad command line: one line saying what is wrong with it.
    std::string complaint;
    // Lines for stderr before the show: an environment alias set to a value
    // that is not 1, which counts as unset, said once each.
    std::vector<std::string> notes;
};

// arguments without the program's name; environment looks a variable up
// (null when unset), so tests can give their own.
CommandLine parse_command_line(const std::vector<std::string>& arguments,
                               const std::function<const char*(const char*)>& environment);

// --help's text, which also follows a complaint. module_places ends the
// sentence "Without --module, ibo.mod is looked for ...".
std::string usage_text(const std::string& module_places);
// --version's line.
std::string version_text();

}  // namespace tavir
