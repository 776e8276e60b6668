// Modules decoded by libopenmpt, as every platform's sound plays them.
#pragma once

#include "ports/module_decoder.hpp"

namespace tavir {

// Reads the file with read_module_file, then hands it to libopenmpt; the
// interpolation becomes libopenmpt's filter length (openmpt_filter_length).
class OpenmptDecoder final : public ModuleDecoder {
public:
    std::unique_ptr<DecodedModule> load(const std::string& path, Interpolation interpolation,
                                        std::string& failure) override;
};

// libopenmpt's interpolation filter length: 0 its default, 1 none, 2 linear,
// 4 cubic, 8 an 8-tap sinc.
int openmpt_filter_length(Interpolation interpolation);

}  // namespace tavir
