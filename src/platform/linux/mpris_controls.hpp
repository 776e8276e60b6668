// The desktop's media controls through MPRIS 2 on the session bus, as
// org.mpris.MediaPlayer2.tavir: GNOME's and KDE's panels, playerctl, and the
// media keys the desktop takes for itself.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "ports/media_controls.hpp"
#include "mpris_model.hpp"

namespace tavir {

class MprisControls final : public MediaControls {
public:
    // art_file: the picture the panels show beside the title, if there is one.
    explicit MprisControls(std::string art_file);
    ~MprisControls() override;
    MprisControls(const MprisControls&) = delete;
    MprisControls& operator=(const MprisControls&) = delete;

    // Connects and takes the name; without a session bus, says so once on
    // stderr and stays closed.
    bool open() override;
    void publish(const MediaState& state, bool seeked) override;
    // Answers the calls that came since the last poll, here, on the caller's
    // thread: the bus's messages wait on a main context of the show's own,
    // which nothing else runs.
    bool poll(MediaCommand& command) override;
    void close() override;

    // What a caller of the bus's methods sees; the bus's callbacks reach it.
    struct Bus;

private:
    std::string art_file_;
    std::unique_ptr<Bus> bus_;
};

}  // namespace tavir
