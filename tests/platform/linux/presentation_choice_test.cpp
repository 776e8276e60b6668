// The choice of presentation from its timings, and what TAVIR_PRESENT asks.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/presentation_choice.hpp"

namespace tavir {
namespace {

TEST(PresentationRequest, OneNameIsKeptAndSeveralAreTimedInTheirOrder) {
    const struct {
        const char* asked;
        std::optional<std::vector<Presentation>> paths;
    } cases[] = {
        {"renderer", std::vector{Presentation::renderer}},
        {"surface", std::vector{Presentation::window_surface}},
        {"xrender", std::vector{Presentation::server_scaled}},
        {"renderer,surface", std::vector{Presentation::renderer, Presentation::window_surface}},
        {"xrender,surface,renderer",
         std::vector{Presentation::server_scaled, Presentation::window_surface, Presentation::renderer}},
        {"", std::nullopt},
        {"gpu", std::nullopt},
        {"surface,", std::nullopt},
        {",surface", std::nullopt},
        {"surface,surface", std::nullopt},
        {"Surface", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<PresentationRequest> request = parse_presentation_request(c.asked);
        ASSERT_EQ(request.has_value(), c.paths.has_value()) << '"' << c.asked << '"';
        if (!request) continue;
        EXPECT_EQ(request->paths, *c.paths) << c.asked;
        EXPECT_EQ(request->timed(), c.paths->size() > 1) << c.asked;
    }
}

TEST(PresentationRequest, EachNameReadsBackAsItsPath) {
    for (const Presentation p : {Presentation::renderer, Presentation::window_surface, Presentation::server_scaled}) {
        const std::optional<PresentationRequest> request = parse_presentation_request(presentation_name(p));
        ASSERT_TRUE(request);
        EXPECT_EQ(request->paths, std::vector{p});
    }
}

TEST(CheapestPresentation, TheLeastTimeWinsWhereverItIsAndATieGoesToTheFirst) {
    const struct {
        std::vector<TimedPresentation> timed;
        std::optional<Presentation> kept;
    } cases[] = {
        {{}, std::nullopt},
        {{{Presentation::renderer, 0.004}}, Presentation::renderer},
        // The first guess, a renderer that draws in software, loses to the surface.
        {{{Presentation::renderer, 0.0227}, {Presentation::window_surface, 0.0013}}, Presentation::window_surface},
        {{{Presentation::window_surface, 0.0030}, {Presentation::server_scaled, 0.0028}, {Presentation::renderer, 0.0079}},
         Presentation::server_scaled},
        {{{Presentation::server_scaled, 0.002}, {Presentation::window_surface, 0.002}}, Presentation::server_scaled},
        {{{Presentation::window_surface, 0.002}, {Presentation::server_scaled, 0.002}}, Presentation::window_surface},
    };
    for (const auto& c : cases) EXPECT_EQ(cheapest_presentation(c.timed), c.kept);
}

// Without the server's process to read, the time this thread waits (here
// asleep, as it is while the server works) counts in full.
TEST(PresentStopwatch, WithoutTheServersProcessAWaitCountsAsItsWallTime) {
    PresentStopwatch watch;
    watch.start();
    const timespec pause{0, 20'000'000};
    nanosleep(&pause, nullptr);
    EXPECT_GE(watch.stop(), 0.020);
}

// The other end of a local socket is found as the X server's is; a pipe has none.
TEST(PeerProcess, IsTheProcessAtTheOtherEndOfALocalSocket) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    EXPECT_EQ(peer_process(ends[0]), getpid());
    close(ends[0]);
    close(ends[1]);
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    EXPECT_EQ(peer_process(pipe_ends[0]), 0);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}

}  // namespace
}  // namespace tavir
