/*
 * Turns the arguments and a few environment variables into one CommandLine, and holds the usage
 * and version texts. Arguments are read left to right into a ShowOptions; where two flags set the
 * same option the later wins, and the first argument that cannot be accepted ends the reading with
 * a complaint. The environment is read only once every argument has been accepted, so it fills in
 * what the flags left open and overrides none of them.
 */
#include "options.hpp"

#include <cstring>

#include "moment.hpp"
#include "quoted.hpp"

namespace tavir {
namespace {

// An alias is on at 1 and off unset, empty or 0; any other value is off too,
// and says so, rather than leave a "yes" to do nothing without a word.
bool alias_on(const std::function<const char*(const char*)>& environment, const char* name,
              std::vector<std::string>& notes) {
    const char* value = environment(name);
    if (value == nullptr || *value == '\0' || std::strcmp(value, "0") == 0) return false;
    // Values are compared as whole strings, so "01" or "true" gets a note and stays off.
    if (std::strcmp(value, "1") == 0) return true;
    notes.push_back(std::string("tavir: ") + name + "=" + quoted(value) + " is not 1, so it is taken as unset (" +
                    name + "=1 turns it on)");
    return false;
}

// An option's name as a message shows it: as it is when it is plain, quoted
// when it holds anything else (a newline, an escape code).
std::string shown_name(const std::string& name) {
    for (const char c : name) {
        // The ranges are spelled out, so the locale has no say; an underscore is not among them,
        // and "--no_setup" comes back in quotes.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!plain) return quoted(name);
    }
    return name;
}

}  // namespace

// Returns at the first help, version or bad argument without looking at the rest: "--help --bogus"
// gives help, "--bogus --help" a complaint. The environment is then never consulted and notes
// stays empty.
CommandLine parse_command_line(const std::vector<std::string>& arguments,
                               const std::function<const char*(const char*)>& environment) {
    CommandLine line;
    ShowOptions& options = line.options;
    // The shape alone cannot tell a given "--aspect square" from the default; this remembers that
    // the user chose, so TAVIR_ASPECT has no say.
    bool aspect_given = false;
    // Fills in line through the reference and returns a copy, so a failing branch can leave in one
    // statement.
    const auto bad = [&line](std::string complaint) {
        line.action = CommandLine::Action::bad;
        line.complaint = std::move(complaint);
        return line;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Splits at the first equals sign, and only after two leading dashes: "--module=a=b"
        // becomes --module with "a=b". A pasted page address has no leading dashes and stays whole
        // for the "#t=" branch below.
        if (const size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // A name that takes a value must be listed here as well as have its branch below: those
        // branches dereference value untested, relying on the two checks that follow.
        const bool takes_value =
            name == "--aspect" || name == "--module" || name == "--start" || name == "--screenshot-dir";
        if (value && !takes_value) return bad("tavir: " + shown_name(name) + " takes no value");
        // After "--module=" value is set but empty, so the next argument is not consumed and the
        // branch below refuses the empty path. Without an equals sign the next argument is taken
        // whatever it looks like: "--start --loop" reads "--loop" as the time.
        if (takes_value && !value) {
            if (i + 1 >= arguments.size()) return bad("tavir: " + name + " needs a value");
            value = arguments[++i];
        }
        if (name == "--help" || name == "-h") {
            line.action = CommandLine::Action::help;
            return line;
        }
        if (name == "--version") {
            line.action = CommandLine::Action::version;
            return line;
        }
        if (name == "--window") {
            options.windowed = true;
        } else if (name == "--fullscreen") {
            options.windowed = false;
        } else if (name == "--no-setup") {
            options.skip_setup = true;
        } else if (name == "--no-sound") {
            options.silent = true;
        } else if (name == "--aspect") {
            aspect_given = true;
            if (*value == "square") {
                options.shape = PictureShape::square;
            } else if (*value == "4:3") {
                options.shape = PictureShape::four_by_three;
            } else {
                return bad("tavir: --aspect takes square or 4:3, not " + quoted(*value));
            }
        } else if (name == "--player") {
            options.player = true;
        } else if (name == "--start") {
            const Moment moment = parse_moment(*value);
            if (!moment.tick) return bad("tavir: --start: " + moment.error);
            options.start = *moment.tick;
        } else if (name == "--loop") {
            options.loop = true;
        } else if (name == "--screenshot-dir") {
            if (value->empty()) return bad("tavir: --screenshot-dir needs the path of a folder");
            options.screenshot_dir = *value;
        } else if (name == "--module") {
            if (value->empty()) return bad("tavir: --module needs the path of a module");
            options.module = *value;
        } else if (name.rfind("-", 0) == 0) {
            return bad("tavir: unknown option " + shown_name(name));
        } else if (name.find("#t=") != std::string::npos) {
            // A page's address pasted whole starts the show at its moment.
            const Moment moment = parse_moment(name);
            if (!moment.tick) return bad("tavir: " + moment.error);
            options.start = *moment.tick;
        } else {
            return bad("tavir: unexpected argument " + quoted(name) + " (the show takes no file names; see --module)");
        }
    }
    if (alias_on(environment, "TAVIR_SKIP_SETUP", line.notes)) options.skip_setup = true;
    if (alias_on(environment, "TAVIR_PLAYER", line.notes)) options.player = true;
    // A show that starts again is ended by Escape, Q or a close alone: the
    // player's keys.
    if (options.loop) options.player = true;
    // alias_on stands first so that an odd value still gets its note when a flag has settled the
    // matter. The second test asks whether windowed holds anything, not whether it is true: after
    // --fullscreen it holds false, and the alias leaves that alone.
    if (alias_on(environment, "TAVIR_WINDOWED", line.notes) && !options.windowed) options.windowed = true;
    const char* aspect = environment("TAVIR_ASPECT");
    if (!aspect_given && aspect != nullptr && std::strcmp(aspect, "4:3") == 0) options.shape = PictureShape::four_by_three;
    return line;
}

std::string usage_text(const std::string& module_places) {
    // module_places completes the literal's last sentence and the full stop is added here, so it
    // should come without one.
    return std::string(
               "usage: tavir [OPTION]...\n"
               "The TAVIR show: a setup dialog, then the picture and its music.\n"
               "\n"
               "  --window         in a window (the dialog's \"Windowed\")\n"
               "  --fullscreen     full screen (the dialog's \"Fullscreen\")\n"
               "  --no-setup       no setup dialog: start at once, full screen unless --window\n"
               "  --no-sound       the show in silence, without a sound device\n"
               "  --aspect SHAPE   square (the default: pixels as the art was drawn)\n"
               "                   or 4:3 (the shape on a 4:3 monitor)\n"
               "  --module PATH    play this module instead of ibo.mod\n"
               "  --player         keys pause and seek instead of ending the show: Space\n"
               "                   pause, Left/Right 5 s, . and , a tick on or back (paused),\n"
               "                   Page Up/Page Down scenes, 0-9 tenths of the show, Home the\n"
               "                   beginning, End the end, [ and ] slower and faster (0.25x\n"
               "                   to 2x), Backspace 1x, M mute, Up/Down volume, F full\n"
               "                   screen, P print --start on stderr and copy it, S save\n"
               "                   the frame as tavir-TICK.png, Escape or Q end\n"
               "  --start TIME     start at seconds (40, 12.5), minutes and seconds (2:05),\n"
               "                   or a page address's #t=TIME pasted whole\n"
               "  --loop           after the fade, start again from the beginning, until\n"
               "                   Escape, Q or closing the window (the keys are --player's)\n"
               "  --screenshot-dir DIR\n"
               "                   where S saves (else the pictures folder, else the\n"
               "                   working directory)\n"
               "  --help           print this and exit\n"
               "  --version        print the version and exit\n"
               "\n"
               "A key, or closing the window, ends the show; Alt+Enter and F11 switch full\n"
               "screen, and modifier keys alone do nothing. Without --module, ibo.mod is\n"
               "looked for ") +
           module_places +
           ".\n"
           "TAVIR_SKIP_SETUP=1 in the environment is --no-setup, TAVIR_WINDOWED=1 is --window,\n"
           "TAVIR_ASPECT=4:3 is --aspect 4:3, TAVIR_PLAYER=1 is --player.\n";
}

// Carries its own newline, because tell_on_standard_streams writes with fputs, which adds none.
std::string version_text() { return std::string("tavir ") + TAVIR_VERSION + "\n"; }

}  // namespace tavir
