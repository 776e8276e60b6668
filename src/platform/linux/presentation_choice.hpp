// Which way of presenting the show keeps: the cheapest of those the display
// offers, timed on the black pictures it opens with. Plain logic over the
// timings, so it is tested without a display.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tavir {

// How the picture reaches the window.
enum class Presentation {
    // SDL's renderer scales the picture, on the GPU where there is one,
    // waiting for the display's refresh.
    renderer,
    // Our own scale into the window's surface, which SDL hands to the X
    // server through shared memory, all of it screen-sized.
    window_surface,
    // The picture sent at its own size (or prescaled on the axes a 4:3
    // shape filters) and scaled by the X server with XRender, nearest.
    server_scaled,
};

// The name TAVIR_PRESENT gives the presentation: renderer, surface, xrender.
std::string_view presentation_name(Presentation presentation);

// What TAVIR_PRESENT asks for: one name is kept without timing; several,
// comma-separated, are the paths to time, in the order to guess them.
// Nothing when it is empty, or names a path twice or one not known.
struct PresentationRequest {
    std::vector<Presentation> paths;
    bool timed() const { return paths.size() > 1; }
};
std::optional<PresentationRequest> parse_presentation_request(std::string_view asked);

// One path's cost: the least a present took of the process's CPU and of the
// wait for the X server to finish it, over the presents timed.
struct TimedPresentation {
    Presentation path;
    double seconds;
};

// The cheapest of the timed paths; on a tie, the earlier, the better guess.
// None when nothing was timed.
std::optional<Presentation> cheapest_presentation(const std::vector<TimedPresentation>& timed);

// The process at the other end of a local connection (the X server's), or 0
// when the connection is not local or the system does not say.
int peer_process(int socket);

// A present timed as the choice counts it: the CPU this process used from
// start to stop (a renderer's own threads with it), and the X server's,
// given its process, in which it did its share of the present. Without the
// server's process to read, its share is the wall time this thread spent
// waiting for it: all of the wall time beyond this thread's own CPU.
class PresentStopwatch {
public:
    explicit PresentStopwatch(int server_process = 0) : server_(server_process) {}
    void start();
    double stop() const;

private:
    double server_seconds() const;

    int server_;
    double wall_ = 0;
    double process_ = 0;
    double thread_ = 0;
    double server_at_start_ = 0;
};

}  // namespace tavir
