#include "web_audio_sound.hpp"

#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "openmpt_module.hpp"
#include "show/timing.hpp"
#include "sound_mix.hpp"

namespace tavir {

class WebSong;

// What the page's audio callback reads, on the page's one thread.
struct WebPlayback {
    int rate = 0;
    WebSong* playing = nullptr;
    std::vector<float> block;
};

namespace {

constexpr const char* web_audio_device = "Web Audio (this browser's sound output)";

// The playback the page's pulls are served from, while its sound is open.
WebPlayback* page_playback = nullptr;

// The rate the output runs at, or 0 when there is none. render(frames) hands back frames of
// interleaved stereo from tavir_sound_render.
EM_ASYNC_JS(int, page_audio_open, (int ahead_ms, int period_ms), {
    const page = Module['page'];
    if (!page) return 0;
    const render = (frames) => {
        const at = Module['_tavir_sound_render'](frames) >> 2;
        return HEAPF32.subarray(at, at + 2 * frames);
    };
    return await page.audioOpen(ahead_ms, period_ms, render);
});

EM_JS(void, page_audio_close, (), {
    const page = Module['page'];
    if (page) page.audioClose();
});

}  // namespace

class WebSong final : public Song {
public:
    WebSong(std::unique_ptr<OpenmptModule> module, std::shared_ptr<WebPlayback> playback)
        : module_(std::move(module)), playback_(std::move(playback)) {}

    ~WebSong() override {
        if (playback_->playing == this) playback_->playing = nullptr;
    }

    void play() override {
        if (playback_->rate != 0) playback_->playing = this;
    }

    int master_volume() override { return volume_; }
    void set_master_volume(int volume) override { volume_ = clamp_master_volume(volume); }

    void render(float* stereo, size_t frames, int rate) { module_->render(stereo, frames, rate, volume_); }

private:
    std::unique_ptr<OpenmptModule> module_;
    int volume_ = master_volume_max;
    std::shared_ptr<WebPlayback> playback_;
};

}  // namespace tavir

// The page's audio callback: the next frames of the playing song, silence when none plays.
extern "C" EMSCRIPTEN_KEEPALIVE float* tavir_sound_render(int frames) {
    using tavir::page_playback;
    if (page_playback == nullptr) return nullptr;
    std::vector<float>& block = page_playback->block;
    block.assign(static_cast<size_t>(frames > 0 ? frames : 0) * 2, 0.0f);
    if (page_playback->playing != nullptr) page_playback->playing->render(block.data(), block.size() / 2, page_playback->rate);
    return block.data();
}

namespace tavir {

WebAudioSound::WebAudioSound()
    : SoundSettings({.output = output_sound_server, .update_rate_ms = 40, .mix_ahead_ms = 100}),
      playback_(std::make_shared<WebPlayback>()) {}

WebAudioSound::~WebAudioSound() { close_output(); }

// The output runs at the browser's own rate, which libopenmpt renders at; channels is the
// number of software voices, and libopenmpt mixes what the module needs.
bool WebAudioSound::init(int sample_rate, int) {
    close_output();
    if (sample_rate <= 0) {
        std::fprintf(stderr, "sound: cannot play at a rate of %d Hz\n", sample_rate);
        return false;
    }
    page_playback = playback_.get();
    const int rate = page_audio_open(mix_ahead_ms(), update_rate_ms());
    if (rate <= 0) {
        page_playback = nullptr;
        std::fprintf(stderr, "sound: this browser offers no Web Audio output\n");
        return false;
    }
    playback_->rate = rate;
    return true;
}

std::unique_ptr<Song> WebAudioSound::load_song(const std::string& path) {
    std::unique_ptr<OpenmptModule> module = load_module(path);
    if (!module) return nullptr;
    return std::make_unique<WebSong>(std::move(module), playback_);
}

std::vector<std::string> WebAudioSound::list_devices() { return {web_audio_device}; }

void WebAudioSound::close_output() {
    if (page_playback != playback_.get()) return;
    page_audio_close();
    page_playback = nullptr;
    playback_->rate = 0;
    playback_->playing = nullptr;
}

}  // namespace tavir
