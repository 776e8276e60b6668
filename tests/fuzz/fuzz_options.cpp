// The show's options parser: any arguments and environment give one of its
// four actions; a refusal is one line, and an accepted line's options keep
// their ranges.
//
// Input: lines. "NAME=VALUE" after a line "--env" is the environment, every
// other line an argument.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "input_lines.hpp"
#include "loop/options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavir;
    std::vector<std::string> lines = fuzz::input_lines(data, size);
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    bool in_environment = false;
    for (const std::string& line : lines) {
        if (line == "--env") {
            in_environment = true;
        } else if (in_environment && line.find('=') != std::string::npos) {
            environment[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        } else {
            arguments.push_back(line);
        }
    }
    const CommandLine parsed = parse_command_line(arguments, [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
    switch (parsed.action) {
    case CommandLine::Action::bad:
        fuzz::require(!parsed.complaint.empty() && parsed.complaint.find('\n') == std::string::npos,
                      "a refusal is one line");
        break;
    case CommandLine::Action::show:
        fuzz::require(parsed.options.shape == PictureShape::square ||
                          parsed.options.shape == PictureShape::four_by_three,
                      "the shape is square or 4:3");
        fuzz::require(!parsed.options.module || !parsed.options.module->empty(), "--module names a file");
        break;
    case CommandLine::Action::help:
    case CommandLine::Action::version:
        break;
    default:
        fuzz::require(false, "the action is one of the four");
    }
    return 0;
}
