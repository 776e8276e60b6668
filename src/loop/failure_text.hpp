// What the start-up boxes say: the line the show has always shown first, then,
// in the same box, what failed and what the user can do about it.
#pragma once

#include <string>
#include <vector>

namespace tavir {

constexpr const char* sound_failure_line = "FSOUND_Init - Can't initialize player";
constexpr const char* module_failure_line = "FMUSIC_LoadSong - Can't load the module ";

// reason: the sound system's own, as Sound::failure gives it.
std::string sound_failure_text(const std::string& reason);

// name: the module as the user knows it; path: the file that was read;
// reason: the decoder's; places: every place the default module was looked
// for, in order, or none when the user named the file.
std::string module_failure_text(const std::string& name, const std::string& path, const std::string& reason,
                                const std::vector<std::string>& places);

}  // namespace tavir
