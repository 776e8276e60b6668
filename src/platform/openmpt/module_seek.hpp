// Moving a libopenmpt module to a moment to the sample. libopenmpt moves to
// the start of a row, the one at or after the moment asked for: with rows of
// up to 0.16 s in ibo.mod the music would land that far from the picture.
// So the module goes to a row at or before the moment, and what lies between
// is rendered and dropped.
#pragma once

namespace openmpt {
class module;
}

namespace tavir {

// Sets module to seconds (clamped at 0), as heard at rate: afterwards its
// position is seconds to within one frame, and the notes already sounding
// there sound (libopenmpt's seek.sync_samples).
void seek_module(openmpt::module& module, double seconds, int rate);

// Plays module at factor times its tempo (libopenmpt's play.tempo_factor):
// rows pass faster or slower, and its notes keep their pitch. seek_module
// still takes seconds of the tempo as written.
void set_module_tempo(openmpt::module& module, double factor);

}  // namespace tavir
