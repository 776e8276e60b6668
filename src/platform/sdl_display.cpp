/*
 * create_console() always throws a DisplayError, and the other steps have no effect. The size is a
 * fixed 320 x 200 whatever open() was given, key() is true from the first call, and lock() returns
 * null, so there are no pixels to write.
 */
#include "platform/sdl_display.hpp"

namespace tavir {

SdlDisplay::SdlDisplay() = default;
SdlDisplay::~SdlDisplay() = default;
void SdlDisplay::create_console() { throw DisplayError("display not implemented yet"); }
void SdlDisplay::create_format() {}
void SdlDisplay::set_option(std::string_view) {}
void SdlDisplay::open(std::string_view, int, int) {}
int SdlDisplay::width() { return 320; }
int SdlDisplay::height() { return 200; }
void SdlDisplay::create_surface(int, int) {}
bool SdlDisplay::key() { return true; }
uint32_t* SdlDisplay::lock() { return nullptr; }
void SdlDisplay::unlock() {}
void SdlDisplay::copy_to_console() {}
void SdlDisplay::update() {}
void SdlDisplay::destroy_surface() {}
void SdlDisplay::destroy_format() {}
void SdlDisplay::destroy_console() {}
void SdlDisplay::report(const DisplayError&) {}

}  // namespace tavir
