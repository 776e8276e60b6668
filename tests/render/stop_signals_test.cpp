// The guard every writing tool command runs under, driven directly in a child
// process: a signal removes each temporary still held, keeps what was
// committed, prints one line and exits 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output_file.hpp"
#include "stop_signals.hpp"
#include "support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StopSignals, EachSignalRemovesTheOpenTemporariesAndKeepsTheCommittedFile) {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        const tavir::testing::ScratchDir scratch;
        const fs::path dir = scratch.path() / "out";
        fs::create_directories(dir);
        const fs::path err = scratch.path() / "err";
        // The signal is raised in a forked child because the guard answers it by exiting the
        // process, which would end the test run itself.
        const pid_t pid = fork();
        if (pid == 0) {
            // Standard error goes to a file outside the output folder, so the directory listing
            // further down holds nothing but what the writers left.
            const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDERR_FILENO);
            const tavir::files::StopSignals guard("probe");
            std::string error;
            // Exit codes 3, 4 and 5 tell a failed setup step, or a raise that returned, from the
            // guard's own 1. _exit runs no destructors, so first and second cannot tidy up after
            // themselves on these paths.
            if (!tavir::files::write_file((dir / "done.txt").string(), "done", 4, error)) _exit(3);
            tavir::files::OutputFile first, second;
            if (!first.open((dir / "a.png").string(), error) || !second.open((dir / "b.png").string(), error)) {
                _exit(4);
            }
            std::fputs("half", first.stream());
            raise(signal);
            _exit(5);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "signal " << signal << ", status " << status;
        EXPECT_EQ(read_file(err), "probe: interrupted; no partial file was left\n") << "signal " << signal;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        // The iteration order is unspecified, which doesn't matter while a single name is
        // expected.
        EXPECT_EQ(names, std::vector<std::string>{"done.txt"}) << "signal " << signal;
    }
}

// Handed over to a child's group, a signal ends the child instead, SIGKILL
// following SIGTERM when the child ignores it, and leaves the caller to clean up.
TEST(StopSignals, HandedOverASignalEndsTheChildEvenOneThatIgnoresTerminate) {
    const tavir::files::StopSignals guard("probe");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Parent and child both call setpgid, so the group exists before hand_over whichever of
        // them runs first.
        setpgid(0, 0);
        signal(SIGTERM, SIG_IGN);
        const char byte = 1;
        (void)!write(ready[1], &byte, 1);
        for (;;) pause();
    }
    setpgid(child, child);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    tavir::files::StopSignals::hand_over(child);
    raise(SIGTERM);
    EXPECT_TRUE(tavir::files::StopSignals::interrupted());
    int status = 0;
    // A wait cut short by a signal fails with EINTR and is retried, so status is really filled in
    // before it is checked.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    tavir::files::StopSignals::hand_over(0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

}  // namespace
