/*
 * Matches arguments against a caller's table of slots and stores each value as plain text;
 * converting it is left to the caller. Slots point at the caller's optionals, which must start
 * empty, since a filled one counts as given.
 */
#include "options.hpp"

namespace tavir::render {

std::string read_options(int argc, char** argv, std::initializer_list<OptionSlot> slots) {
    for (int i = 0; i < argc; i += 2) {
        const std::string_view name = argv[i];
        const OptionSlot* slot = nullptr;
        for (const OptionSlot& s : slots) {
            if (s.name == name) slot = &s;
        }
        if (slot == nullptr) return "unknown option " + std::string(name);
        if (slot->value->has_value()) return std::string(name) + " given twice";
        // Whatever follows a name is its value, even another option's name: "--tick --out" sets
        // --tick to "--out".
        if (i + 1 >= argc || argv[i + 1][0] == '\0') return std::string(name) + " needs a value";
        *slot->value = argv[i + 1];
    }
    return {};
}

std::string missing_option(std::initializer_list<OptionSlot> required) {
    for (const OptionSlot& s : required) {
        if (!s.value->has_value()) return "missing " + std::string(s.name);
    }
    return {};
}

}  // namespace tavir::render
