#include "interruptions.hpp"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace tavir::interruptions {
namespace {

constexpr int stop_signals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int none = -1;

// Read in a signal handler: lock-free atomics and a pipe only. end_now is the
// exit code a signal ends the process with at once, none while it is a request.
std::atomic<bool> stopped{false};
std::atomic<int> end_now{none};
int wake_pipe[2] = {-1, -1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Written by the main thread only.
bool fading = false;
bool box_up = false;
int outcome = 0;  // the last box's exit code: what follows it ends with that

std::atomic<bool> loss_reported{false};
void (*sound_stop)(void*) = nullptr;
void* sound_context = nullptr;
pid_t installer = 0;

void on_stop(int) {
    if (const int code = end_now; code != none) _exit(code);
    const int saved_errno = errno;
    stopped = true;
    const char byte = 1;
    (void)!write(wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

// Xlib ends the process once this returns, after its own message, so it
// never returns: the line, the sound stopped, then _exit, which runs none of
// the exit handlers that would talk to the lost server again. SDL shows its
// boxes from a forked child with a connection of its own: the child leaves
// the report to us. The exit code is the last box's, whose failure decides
// the exit, else 0, a reported display error.
int on_lost_display(Display* display) {
    if (getpid() != installer) _exit(1);
    if (!loss_reported.exchange(true)) {
        const char* name = display != nullptr ? DisplayString(display) : nullptr;
        std::fprintf(stderr, "tavir: lost the display %s: its X server closed the connection\n",
                     name != nullptr && *name != '\0' ? name : "(unnamed)");
        std::fflush(stderr);
        if (sound_stop != nullptr) sound_stop(sound_context);
    }
    _exit(outcome);
}

// A child the main thread forks (SDL shows its boxes from one, holding the
// parent's X connection) is killed when the process ends, however it ends,
// so no box outlives the show. The kernel ties the signal to the forking
// thread, so forks of other threads, and of the children themselves, are
// left as they were. A parent already gone before the setting took is met
// at once. Set in the forking thread, read in the child's copy of it.
thread_local bool main_thread_forking = false;

void before_fork() { main_thread_forking = getpid() == installer && gettid() == installer; }

void in_forked_child() {
    if (!main_thread_forking) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != installer) _exit(1);
}

}  // namespace

void install() {
    if (installer == 0) pthread_atfork(before_fork, nullptr, in_forked_child);
    installer = getpid();
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = on_stop;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : stop_signals) sigaddset(&action.sa_mask, s);
    for (int s : stop_signals) sigaction(s, &action, nullptr);
    keep_lost_display_reported();
}

void keep_lost_display_reported() { XSetIOErrorHandler(on_lost_display); }

bool stop_requested() { return stopped; }

int stop_fd() { return wake_pipe[0]; }

void enter_box(int exit_code) {
    box_up = true;
    outcome = exit_code;
    end_now = exit_code;
}

void leave_box() {
    box_up = false;
    end_now = fading ? outcome : none;
}

void enter_fade() {
    fading = true;
    if (!box_up) end_now = outcome;
}

void set_sound_stop(void (*stop)(void*), void* context) {
    sound_stop = stop;
    sound_context = context;
}

}  // namespace tavir::interruptions
