/*
 * Passes a module through the real sound only to learn whether it loads, then hands out a song
 * that just stores a clamped volume.
 */
#include "silent_sound.hpp"

#include "show/timing.hpp"
#include "sound_mix.hpp"

namespace tavir {
namespace {

class SilentSong final : public Song {
public:
    void play() override {}
    int master_volume() override { return volume_; }
    void set_master_volume(int volume) override { volume_ = clamp_master_volume(volume); }

private:
    int volume_ = master_volume_max;
};

}  // namespace

bool SilentSound::init(int sample_rate, int) { return sample_rate > 0; }

std::unique_ptr<Song> SilentSound::load_song(const std::string& path) {
    // The loaded song is a temporary, destroyed once tested.
    if (!real_.load_song(path)) return nullptr;
    return std::make_unique<SilentSong>();
}

}  // namespace tavir
