/*
 * Turns presentation names into a request, picks the least costly of a list of timings, and takes
 * the clock readings behind such timings. A stopwatch's start() stores the readings that stop()
 * subtracts, so start() has to come first; stop() changes nothing and measures from the same start
 * if called again. The process id from peer_process can be given to the stopwatch, where 0 means
 * there is no server to read.
 */
#include "presentation_choice.hpp"

#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace tavir {
namespace {

// named() searches only this list, so a new presentation must be added here as well as to
// presentation_name before it can be asked for.
constexpr Presentation every_presentation[] = {Presentation::renderer, Presentation::window_surface,
                                               Presentation::server_scaled};

double clock_seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::optional<Presentation> named(std::string_view name) {
    for (const Presentation p : every_presentation) {
        if (presentation_name(p) == name) return p;
    }
    return std::nullopt;
}

}  // namespace

std::string_view presentation_name(Presentation presentation) {
    switch (presentation) {
    case Presentation::renderer: return "renderer";
    case Presentation::window_surface: return "surface";
    case Presentation::server_scaled: return "xrender";
    }
    return {};
}

std::optional<PresentationRequest> parse_presentation_request(std::string_view asked) {
    PresentationRequest request;
    while (!asked.empty()) {
        const size_t comma = asked.find(',');
        const std::optional<Presentation> path = named(asked.substr(0, comma));
        if (!path || std::find(request.paths.begin(), request.paths.end(), *path) != request.paths.end()) {
            return std::nullopt;
        }
        request.paths.push_back(*path);
        if (comma == std::string_view::npos) break;
        asked.remove_prefix(comma + 1);
        // A trailing comma is refused here; otherwise "surface," would end the loop and pass as
        // one path. A leading or doubled comma fails above, as an empty name matches no
        // presentation.
        if (asked.empty()) return std::nullopt;
    }
    if (request.paths.empty()) return std::nullopt;
    return request;
}

std::optional<Presentation> cheapest_presentation(const std::vector<TimedPresentation>& timed) {
    const TimedPresentation* best = nullptr;
    for (const TimedPresentation& t : timed) {
        if (best == nullptr || t.seconds < best->seconds) best = &t;
    }
    if (best == nullptr) return std::nullopt;
    return best->path;
}

int peer_process(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return 0;
    return peer.pid > 0 ? static_cast<int>(peer.pid) : 0;
}

// The server's main thread's time on a CPU, which the kernel counts in
// nanoseconds; negative when it cannot be read.
double PresentStopwatch::server_seconds() const {
    std::ifstream stat("/proc/" + std::to_string(server_) + "/schedstat");
    unsigned long long nanoseconds = 0;
    if (!(stat >> nanoseconds)) return -1;
    return static_cast<double>(nanoseconds) * 1e-9;
}

void PresentStopwatch::start() {
    wall_ = clock_seconds(CLOCK_MONOTONIC);
    process_ = clock_seconds(CLOCK_PROCESS_CPUTIME_ID);
    thread_ = clock_seconds(CLOCK_THREAD_CPUTIME_ID);
    // A negative value tells stop() to count the wait instead.
    server_at_start_ = server_ > 0 ? server_seconds() : -1;
}

double PresentStopwatch::stop() const {
    const double process = clock_seconds(CLOCK_PROCESS_CPUTIME_ID) - process_;
    const double server_now = server_at_start_ >= 0 ? server_seconds() : -1;
    // Both readings must have worked, since the server's count runs from its own start and only
    // the difference belongs to this present.
    if (server_now >= 0) return process + (server_now - server_at_start_);
    const double thread = clock_seconds(CLOCK_THREAD_CPUTIME_ID) - thread_;
    const double wall = clock_seconds(CLOCK_MONOTONIC) - wall_;
    // With 3 ms of process CPU, 5 ms of wall time and 2 ms of this thread's CPU, the cost is 3 +
    // (5 - 2) = 6 ms. The floor at zero keeps small differences between the clocks from lowering
    // it.
    return process + std::max(wall - thread, 0.0);
}

}  // namespace tavir
