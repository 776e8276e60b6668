// waveOut: a ring of buffers the system hands back one by one; the thread
// refills each as it comes back and queues it again.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "sound_streams.hpp"
#include "wave_format.hpp"

namespace tavir {
namespace {

std::string mm_error(MMRESULT result) {
    char text[MAXERRORLENGTH] = {};
    if (waveOutGetErrorTextA(result, text, sizeof text) != MMSYSERR_NOERROR) return "error " + std::to_string(result);
    return text;
}

// Owns the device, the event and the thread. The system keeps pointers to the headers and their
// samples while they are queued, so both vectors get their full size at once and must not grow
// later.
class WaveOutDevice final : public SoundStream {
public:
    WaveOutDevice(HWAVEOUT device, HANDLE done, size_t frames, int buffers, FillAudio fill)
        : device_(device), done_(done), fill_(std::move(fill)), frames_(frames),
          samples_(static_cast<size_t>(buffers) * frames * 2), headers_(static_cast<size_t>(buffers)) {
        for (size_t i = 0; i < headers_.size(); ++i) {
            WAVEHDR& header = headers_[i];
            header = WAVEHDR{};
            // Each header gets its own slice of samples_: with 882 frames, buffer 2 starts at
            // sample 2 * 882 * 2 = 3528.
            header.lpData = reinterpret_cast<LPSTR>(&samples_[i * frames_ * 2]);
            header.dwBufferLength = static_cast<DWORD>(frames_ * 2 * sizeof(int16_t));
            waveOutPrepareHeader(device_, &header, sizeof header);
            queue(header);
        }
        // Started last: the first fills above run on the opening thread, and from here on only
        // this thread calls the fill function.
        thread_ = std::thread([this] { run(); });
    }

    ~WaveOutDevice() override {
        stop_ = true;
        // Wakes the thread from its endless wait. stop_ has to be set before this, or the thread
        // could find it still false and wait again.
        SetEvent(done_);
        thread_.join();
        // The reset takes back the buffers still queued; without it they could be neither
        // unprepared nor the device closed.
        waveOutReset(device_);
        for (WAVEHDR& header : headers_) waveOutUnprepareHeader(device_, &header, sizeof header);
        waveOutClose(device_);
        CloseHandle(done_);
    }

    WaveOutDevice(const WaveOutDevice&) = delete;
    WaveOutDevice& operator=(const WaveOutDevice&) = delete;

private:
    void queue(WAVEHDR& header) {
        fill_(reinterpret_cast<int16_t*>(header.lpData), frames_);
        waveOutWrite(device_, &header, sizeof header);
    }

    // The event is set whenever a buffer comes back (and when closing).
    void run() {
        while (!stop_) {
            WaitForSingleObject(done_, INFINITE);
            // Several buffers may come back before the thread wakes, and the event then counts
            // them as one, so every header is looked at. Queueing clears WHDR_DONE, which keeps a
            // buffer from being refilled twice.
            for (WAVEHDR& header : headers_) {
                if (stop_) return;
                if ((header.dwFlags & WHDR_DONE) != 0) queue(header);
            }
        }
    }

    HWAVEOUT device_;
    HANDLE done_;
    FillAudio fill_;
    size_t frames_;
    std::vector<int16_t> samples_;
    std::vector<WAVEHDR> headers_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

std::vector<std::string> wave_out_device_names() {
    std::vector<std::string> names;
    const UINT count = waveOutGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        WAVEOUTCAPSA caps{};
        // A device that cannot be queried still gets an entry, an empty name, so that positions in
        // the list stay equal to device numbers.
        names.emplace_back(waveOutGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR ? caps.szPname : "");
    }
    return names;
}

std::unique_ptr<SoundStream> open_wave_out(int index, StreamShape shape, FillAudio fill, std::string* failure) {
    const bool listed = index >= 0 && static_cast<UINT>(index) < waveOutGetNumDevs();
    WAVEFORMATEX format = stereo_16bit_format(shape.rate);

    // Resets itself after each wait and starts unset.
    const HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HWAVEOUT device = nullptr;
    const MMRESULT result = waveOutOpen(&device, listed ? static_cast<UINT>(index) : WAVE_MAPPER, &format,
                                        reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT);
    if (result != MMSYSERR_NOERROR) {
        CloseHandle(done);
        *failure = "waveOut: " + mm_error(result);
        return nullptr;
    }
    // One buffer playing, enough queued behind it to cover the time ahead.
    const int buffers = 1 + std::max(2, (shape.ahead_ms + shape.period_ms - 1) / std::max(1, shape.period_ms));
    // With 100 ms ahead and periods of 40 ms, (100 + 39) / 40 = 3 buffers wait behind the playing
    // one, 4 in all; there are never fewer than 3. The stream now owns device and event.
    return std::make_unique<WaveOutDevice>(device, done, period_frames(shape), buffers, std::move(fill));
}

}  // namespace tavir
