// The display on an SDL2 window with a streaming 320x200 texture.
#pragma once

#include "platform/display.hpp"

namespace tavir {

// A Display that keeps no state between calls: its steps answer with constants, do nothing or, in
// create_console(), throw. Callers therefore have to handle a DisplayError at that first step, and
// must not write through what lock() returns.
class SdlDisplay final : public Display {
public:
    SdlDisplay();
    ~SdlDisplay() override;

    void create_console() override;
    void create_format() override;
    void set_option(std::string_view option) override;
    void open(std::string_view title, int width, int height) override;
    int width() override;
    int height() override;
    void create_surface(int width, int height) override;
    bool key() override;
    uint32_t* lock() override;
    void unlock() override;
    void copy_to_console() override;
    void update() override;
    void destroy_surface() override;
    void destroy_format() override;
    void destroy_console() override;
    void report(const DisplayError& error) override;
};

}  // namespace tavir
