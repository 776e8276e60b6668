// The system's own controls for what is playing: a desktop's media panel, the
// keyboard's media keys where the desktop takes them, a phone or a remote.
// The show tells them where it is; they send it commands.
#pragma once

#include <cstdint>
#include <string>

#include "core/show/timing.hpp"

namespace tavir {

// The player as the system's controls show it.
struct MediaState {
    std::string title;
    std::string artist;
    bool playing = false;
    // Where the show is at the moment of the publish; while playing it goes
    // on from there at rate ticks per tick of real time.
    Ticks tick = 0;
    double rate = 1.0;
    // The picture's length in ticks.
    Ticks length = 0;

    bool operator==(const MediaState&) const = default;
};

// What the system asked for.
struct MediaCommand {
    enum class Kind {
        play,        // play on, if paused
        pause,       // pause, if playing
        play_pause,  // the one or the other
        stop,        // end the show
        next,        // the next scene's start
        previous,    // the scene's start, or the one before
        seek_by,     // ticks forward from where the show is (negative: back)
        seek_to,     // the tick ticks
    };
    Kind kind = Kind::play_pause;
    int64_t ticks = 0;

    bool operator==(const MediaCommand&) const = default;
};

// Offered only while the show is a player: until open, the system knows
// nothing of the show. Every call returns at once; none throws, as the show
// goes on the same without them: what fails is said once, on stderr at most.
class MediaControls {
public:
    virtual ~MediaControls() = default;
    // The show offers itself to the system's controls; whether they took it
    // (false where there are none to take it, such as without a session bus).
    virtual bool open() = 0;
    // What the controls show: called when it changes other than by playing
    // on; seeked says the position jumped.
    virtual void publish(const MediaState& state, bool seeked) = 0;
    // The next command the system sent, if any; false when there is none.
    // It is also where the system's messages are taken in: the show calls it
    // between frames, and while paused at least five times a second.
    virtual bool poll(MediaCommand& command) = 0;
    // The show is over: the controls no longer list it.
    virtual void close() = 0;
};

}  // namespace tavir
