/*
 * Handles stop signals so that an interrupted tool leaves no temporary file. With no child group
 * set, the handler unlinks every held path, prints a prepared line and exits. With one set, it
 * passes SIGTERM on and returns, leaving the caller to see interrupted() and clean up. The state
 * is global to the process, so only one StopSignals may exist at a time.
 */
#include "stop_signals.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace tavir::files {
namespace {

constexpr int stop_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// Read by the handler, so lock-free atomics and fixed storage only.
std::atomic<const char*> held[8];
std::atomic<bool> stopped{false};
std::atomic<pid_t> child_group{0};
static_assert(std::atomic<const char*>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

// Built in the constructor, so the handler only has to call write.
char line[96];
size_t line_length = 0;

struct sigaction saved[std::size(stop_signals)];
struct sigaction saved_pipe;
struct sigaction saved_alarm;

void write_line() {
    for (size_t done = 0; done < line_length;) {
        const ssize_t n = write(STDERR_FILENO, line + done, line_length - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The child's grace after SIGTERM: an encoder that ignores it must not keep
// us, and the temporary, forever.
constexpr unsigned grace_seconds = 2;

// Runs when the alarm set by on_stop expires. The negative pid reaches the whole process group.
void on_grace_over(int) {
    const int saved_errno = errno;
    if (const pid_t group = child_group; group > 0) kill(-group, SIGKILL);
    errno = saved_errno;
}

void on_stop(int) {
    const int saved_errno = errno;
    if (const pid_t group = child_group; group > 0) {
        // Only the first signal starts the timer; later ones send SIGTERM again without extending
        // the grace.
        if (!stopped.exchange(true)) alarm(grace_seconds);
        kill(-group, SIGTERM);
        errno = saved_errno;
        return;
    }
    for (auto& slot : held) {
        if (const char* path = slot.load()) unlink(path);
    }
    write_line();
    // _exit runs no destructors, which is why the held files are unlinked above.
    _exit(1);
}

}  // namespace

StopSignals::StopSignals(const char* program) {
    stopped = false;
    child_group = 0;
    const char* const tail = ": interrupted; no partial file was left\n";
    line_length = 0;
    for (const char* text : {program, tail}) {
        // Clips the text to the 96 bytes of line; it needs no terminator, as line_length marks its
        // end.
        const size_t n = std::min(std::strlen(text), sizeof line - line_length);
        std::memcpy(line + line_length, text, n);
        line_length += n;
    }
    struct sigaction action {};
    action.sa_handler = on_stop;  // no SA_RESTART: a blocked write returns at once
    sigemptyset(&action.sa_mask);
    // Blocks all four signals while the handler runs, so a second one cannot interrupt the
    // clean-up.
    for (int s : stop_signals) sigaddset(&action.sa_mask, s);
    for (size_t i = 0; i < std::size(stop_signals); ++i) sigaction(stop_signals[i], &action, &saved[i]);
    struct sigaction ignore {};
    // Writing to a closed pipe then fails with EPIPE instead of killing the process.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved_pipe);
    struct sigaction grace {};
    grace.sa_handler = on_grace_over;
    sigemptyset(&grace.sa_mask);
    sigaction(SIGALRM, &grace, &saved_alarm);
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < std::size(stop_signals); ++i) sigaction(stop_signals[i], &saved[i], nullptr);
    sigaction(SIGPIPE, &saved_pipe, nullptr);
    // Cancels a pending alarm before the old SIGALRM action returns, since the default action
    // would end the process.
    hand_over(0);
    sigaction(SIGALRM, &saved_alarm, nullptr);
}

void StopSignals::hand_over(pid_t group) {
    child_group = group;
    if (group <= 0) alarm(0);
}

bool StopSignals::interrupted() { return stopped; }

sigset_t StopSignals::block() {
    sigset_t set, old;
    sigemptyset(&set);
    for (int s : stop_signals) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old);
    return old;
}

void StopSignals::restore(const sigset_t& mask) { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }

// Stores the pointer, not a copy: the text must stay alive and unchanged until release. False when
// all eight slots are taken.
bool hold_temporary(const char* path) {
    for (auto& slot : held) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path)) return true;
    }
    return false;
}

// Matches by address, not by text, so it needs the same pointer that was held; an unknown one
// changes nothing.
void release_temporary(const char* path) {
    for (auto& slot : held) {
        // Set afresh for each slot, because a failed exchange overwrites it with the slot's value.
        const char* expected = path;
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

}  // namespace tavir::files
