// What every platform's display keeps between the loop's calls, and the order
// those calls must come in, with the words each misstep is reported in.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "display.hpp"

namespace tavir {

// The console and format flags, the windowed option and the surface the show
// draws into, as every platform keeps them. A platform's display derives from
// this for its window: create and destroy the console (start_console,
// end_console), open it, report its size, the key, the copy and the update,
// each checked here first. Every check throws DisplayError.
class DisplaySteps : public Display {
public:
    void create_format() final;
    void set_option(std::string_view option) final;
    void create_surface(int width, int height) final;
    uint32_t* lock() final;
    void unlock() final;
    void destroy_surface() final;
    void destroy_format() final;

protected:
    // A console made afresh is full screen until set_option says otherwise.
    void start_console();
    void end_console();
    bool windowed() const { return windowed_; }

    // Before opening at width x height: console and format made, not open yet.
    void check_can_open(bool open, int width, int height) const;
    // Before reading the size or the key of the display.
    static void check_open(bool open);
    static void check_can_update(bool open);
    // The surface, once it can be copied to a console open at width x height.
    const std::vector<uint32_t>& surface_to_copy(bool open, int width, int height) const;
    // The surface's pixels as they are now, unchecked: null when there is none.
    const uint32_t* surface_pixels() const { return surface_.data(); }

private:
    bool console_ = false;
    bool format_ = false;
    bool windowed_ = false;
    int surface_width_ = 0;
    int surface_height_ = 0;
    std::vector<uint32_t> surface_;
};

}  // namespace tavir
