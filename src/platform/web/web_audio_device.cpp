#include "web_audio_device.hpp"

#include <emscripten.h>

#include <memory>
#include <vector>

namespace tavir {
namespace {

constexpr const char* web_audio_device = "Web Audio (this browser's sound output)";

// What the page's pulls are served from, while a device is open, on the page's one thread.
struct PagePull {
    PullAudio pull;
    bool paused = true;
    std::vector<float> block;
};

PagePull* page_pull = nullptr;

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
}  // namespace tavir

// The page's audio callback: the next frames of the stream, silence while it is paused.
extern "C" EMSCRIPTEN_KEEPALIVE float* tavir_sound_render(int frames) {
    using tavir::page_pull;
    if (page_pull == nullptr) return nullptr;
    std::vector<float>& block = page_pull->block;
    block.assign(static_cast<size_t>(frames > 0 ? frames : 0) * 2, 0.0f);
    if (!page_pull->paused && page_pull->pull) page_pull->pull(block.data(), block.size() / 2);
    return block.data();
}

namespace tavir {

namespace {

class WebAudioDevice final : public AudioDevice {
public:
    ~WebAudioDevice() override { close(); }

    std::vector<std::string> devices(OutputKind) override { return {web_audio_device}; }

    // Fails when the page has no Web Audio output to open.
    AudioOpened open(const AudioStream& stream, PullAudio pull) override {
        close();
        page_pull = new PagePull{std::move(pull), true, {}};
        open_ = true;
        const int rate = page_audio_open(stream.ahead_ms, stream.period_ms);
        if (rate <= 0) {
            close();
            return {0, "this browser offers no Web Audio output"};
        }
        return {rate, {}};
    }

    void set_paused(bool paused) override {
        if (open_ && page_pull != nullptr) page_pull->paused = paused;
    }

    void close() override {
        if (!open_) return;
        page_audio_close();
        delete page_pull;
        page_pull = nullptr;
        open_ = false;
    }

private:
    bool open_ = false;
};

}  // namespace

AudioDevice& page_audio_device() {
    static WebAudioDevice device;
    return device;
}

}  // namespace tavir
