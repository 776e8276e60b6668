// DirectSound: one looping buffer the size of the time ahead. The thread
// wakes twice a period and refills what the play cursor has passed.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

#include "sound_streams.hpp"
#include "wave_format.hpp"

namespace tavir {
namespace {

struct DirectSoundEntry {
    std::optional<GUID> guid;  // none: the primary device
    std::string name;
};

// Called once for each device while DirectSoundEnumerateA runs; entries is the vector being
// filled, and TRUE asks for the next device. An entry's place in that vector is the index
// open_direct_sound takes.
BOOL CALLBACK collect_entry(LPGUID guid, LPCSTR description, LPCSTR, LPVOID entries) {
    DirectSoundEntry entry;
    if (guid != nullptr) entry.guid = *guid;
    entry.name = description != nullptr ? description : "";
    static_cast<std::vector<DirectSoundEntry>*>(entries)->push_back(std::move(entry));
    return TRUE;
}

std::vector<DirectSoundEntry> direct_sound_entries() {
    std::vector<DirectSoundEntry> entries;
    DirectSoundEnumerateA(collect_entry, &entries);
    return entries;
}

std::string hresult_text(HRESULT result) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(result));
    return hex;
}

// Owns both COM objects and the thread. next_ is the byte offset in the ring where the next sound
// goes: what lies from there up to the play cursor has been played and may be overwritten. The
// constructor uses next_ before the thread starts and afterwards only the thread does, so it needs
// no lock; stop_ is the one field both sides touch while the thread runs.
class DirectSoundDevice final : public SoundStream {
public:
    DirectSoundDevice(IDirectSound* sound, IDirectSoundBuffer* buffer, DWORD bytes, size_t period, int period_ms,
                      FillAudio fill)
        : sound_(sound), buffer_(buffer), bytes_(bytes), period_(period), period_ms_(period_ms), fill_(std::move(fill)),
          scratch_(period * 2) {
        // The whole ring is filled before playing starts, so the cursor never meets unwritten
        // memory. A full write brings next_ back to 0, where the cursor begins.
        write(0, bytes_);
        buffer_->Play(0, 0, DSBPLAY_LOOPING);
        thread_ = std::thread([this] { run(); });
    }

    ~DirectSoundDevice() override {
        // The thread must have ended before the buffer it locks is released; joining takes up to
        // one nap plus a refill. The buffer goes before the object that created it.
        stop_ = true;
        thread_.join();
        buffer_->Stop();
        buffer_->Release();
        sound_->Release();
    }

    DirectSoundDevice(const DirectSoundDevice&) = delete;
    DirectSoundDevice& operator=(const DirectSoundDevice&) = delete;

private:
    void run() {
        // At least 1 ms, since Sleep(0) would make the loop spin.
        const DWORD nap = static_cast<DWORD>(std::max(1, period_ms_ / 2));
        while (!stop_) {
            Sleep(nap);
            DWORD play = 0;
            if (FAILED(buffer_->GetCurrentPosition(&play, nullptr))) continue;
            // Adding bytes_ first keeps the unsigned difference from wrapping. In a ring of 16000
            // bytes with next_ at 15000 and the cursor at 1000, (1000 + 16000 - 15000) % 16000 =
            // 2000 bytes were played. Equal offsets count as nothing played, so wakes must come
            // less than a full lap apart.
            const DWORD played = (play + bytes_ - next_) % bytes_;
            write(next_, played);
        }
    }

    // Fills bytes of the ring from offset, in periods, with what comes next.
    void write(DWORD offset, DWORD bytes) {
        // Only whole frames of 4 bytes are written. A remainder is not lost: next_ stays before it
        // and the next wake counts it again.
        bytes -= bytes % 4;
        if (bytes == 0) return;
        void* first = nullptr;
        DWORD first_bytes = 0;
        void* second = nullptr;
        DWORD second_bytes = 0;
        // A stretch that runs past the end of the ring comes back as two parts, the second
        // starting at offset 0; otherwise second is null.
        HRESULT result = buffer_->Lock(offset, bytes, &first, &first_bytes, &second, &second_bytes, 0);
        // A lost buffer has to be restored before it can be locked again. If the second try fails
        // too, next_ is unchanged and the next wake tries the same stretch.
        if (result == DSERR_BUFFERLOST) {
            buffer_->Restore();
            result = buffer_->Lock(offset, bytes, &first, &first_bytes, &second, &second_bytes, 0);
        }
        if (FAILED(result)) return;
        fill_part(static_cast<int16_t*>(first), first_bytes / 4);
        if (second != nullptr) fill_part(static_cast<int16_t*>(second), second_bytes / 4);
        buffer_->Unlock(first, first_bytes, second, second_bytes);
        next_ = (offset + first_bytes + second_bytes) % bytes_;
    }

    // The scratch block holds one period, so longer parts go in pieces: 2000 frames at a period of
    // 882 become 882, 882 and 236. The fill function never gets the device's own memory.
    void fill_part(int16_t* stereo, size_t frames) {
        while (frames > 0) {
            const size_t now = std::min(frames, period_);
            fill_(scratch_.data(), now);
            std::copy_n(scratch_.data(), now * 2, stereo);
            stereo += now * 2;
            frames -= now;
        }
    }

    IDirectSound* sound_;
    IDirectSoundBuffer* buffer_;
    DWORD bytes_;
    size_t period_;
    int period_ms_;
    FillAudio fill_;
    std::vector<int16_t> scratch_;
    DWORD next_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

std::vector<std::string> direct_sound_device_names() {
    std::vector<std::string> names;
    for (DirectSoundEntry& entry : direct_sound_entries()) names.push_back(std::move(entry.name));
    return names;
}

std::unique_ptr<SoundStream> open_direct_sound(int index, StreamShape shape, FillAudio fill, std::string* failure) {
    const std::vector<DirectSoundEntry> entries = direct_sound_entries();
    const bool listed = index >= 0 && static_cast<size_t>(index) < entries.size();
    // Null picks the default device, both for an index outside the list and for an entry that has
    // no GUID.
    const GUID* guid = listed && entries[static_cast<size_t>(index)].guid ? &*entries[static_cast<size_t>(index)].guid
                                                                          : nullptr;
    IDirectSound* sound = nullptr;
    HRESULT result = DirectSoundCreate(guid, &sound, nullptr);
    if (FAILED(result)) {
        *failure = "DirectSound: no device (" + hresult_text(result) + ")";
        return nullptr;
    }
    // The desktop's window: the music goes on after the show's window has
    // closed, through the fade.
    result = sound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL);
    if (FAILED(result)) {
        sound->Release();
        *failure = "DirectSound: cooperative level refused (" + hresult_text(result) + ")";
        return nullptr;
    }

    WAVEFORMATEX format = stereo_16bit_format(shape.rate);
    const size_t period = period_frames(shape);
    // At least two periods, so the thread always has a whole one to fill.
    const size_t ahead = std::max(2 * period, static_cast<size_t>(shape.rate) * static_cast<size_t>(shape.ahead_ms) / 1000);
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    // Global focus keeps the sound audible while another program has the focus. The second flag
    // asks for the more accurate play cursor, on which run() bases every refill.
    description.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
    // At 44100 Hz with periods of 20 ms and 100 ms ahead, the larger of 2 * 882 and 4410 frames is
    // 4410, so the ring has 17640 bytes.
    description.dwBufferBytes = static_cast<DWORD>(ahead * 4);
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    result = sound->CreateSoundBuffer(&description, &buffer, nullptr);
    if (FAILED(result)) {
        sound->Release();
        *failure = "DirectSound: no buffer (" + hresult_text(result) + ")";
        return nullptr;
    }
    // From here the stream owns sound and buffer and releases them; every failure above has to
    // release what it had created itself.
    return std::make_unique<DirectSoundDevice>(sound, buffer, description.dwBufferBytes, period, shape.period_ms,
                                               std::move(fill));
}

}  // namespace tavir
