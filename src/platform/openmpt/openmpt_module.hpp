// Modules decoded by libopenmpt, as every platform's sound plays them.
#pragma once

#include <cstdio>

#include "module_decoder.hpp"

namespace tavir {

// Reads the file with read_module_file, then hands it to libopenmpt; the
// interpolation becomes libopenmpt's filter length (openmpt_filter_length).
// Why a module cannot be played goes to messages (stderr), one line.
class OpenmptDecoder final : public ModuleDecoder {
public:
    explicit OpenmptDecoder(std::FILE* messages = stderr) : messages_(messages) {}

    std::unique_ptr<DecodedModule> load(const std::string& path, Interpolation interpolation) override;

private:
    std::FILE* messages_;
};

// libopenmpt's interpolation filter length: 0 its default, 1 none, 2 linear,
// 4 cubic, 8 an 8-tap sinc.
int openmpt_filter_length(Interpolation interpolation);

}  // namespace tavir
