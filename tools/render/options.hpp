// The options of the tavir-render commands: NAME VALUE pairs, each allowed once.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tavir::render {

struct OptionSlot {
    std::string_view name;             // "--out"
    std::optional<std::string>* value;  // set when given
};

// Reads argv as NAME VALUE pairs into the slots. Returns the first fault as
// one line for usage() ("unknown option --x", "--out given twice", "--tick
// needs a value"), or an empty string.
std::string read_options(int argc, char** argv, std::initializer_list<OptionSlot> slots);

// "missing --out" for the first required slot left unset, else empty.
std::string missing_option(std::initializer_list<OptionSlot> required);

}  // namespace tavir::render
