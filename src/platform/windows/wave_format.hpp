// The sound format both outputs play: 16-bit stereo PCM. For the two device
// files only, which include <windows.h> anyway; no other header may.
#pragma once

#include <windows.h>
#include <mmsystem.h>

namespace tavir {

inline WAVEFORMATEX stereo_16bit_format(int rate) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

}  // namespace tavir
