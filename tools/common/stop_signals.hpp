// Hang-up, quit, Ctrl-C and termination end every tool command that writes
// files the same way: the temporaries of the OutputFiles still open are
// removed, one line says so, and the exit code is 1. Nothing half-written is
// left, and the targets stay as they were.
#pragma once

#include <signal.h>
#include <sys/types.h>

namespace tavir::files {

class StopSignals {
public:
    // Installs the handlers (and ignores SIGPIPE, so a closed pipe is a write
    // error) until destroyed. program prefixes the line: "PROGRAM: interrupted; ...".
    explicit StopSignals(const char* program);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // While a child's process group is handed over (group > 0), a signal no
    // longer ends the process: it sends the group SIGTERM, and SIGKILL two
    // seconds after the first, and sets interrupted(). No SA_RESTART, so a
    // blocked write returns EINTR; a write to the child's pipe fails once the
    // child is gone. The caller then reaps the child, removes its output and
    // fails. hand_over(0), once the child is reaped, takes it back.
    static void hand_over(pid_t group);
    static bool interrupted();

    // Blocks the four signals in the calling thread and returns the mask it
    // had, for restore: around the start of a helper thread, so they always
    // reach the main one, and around steps that must not be cut in two (a
    // temporary made and recorded).
    static sigset_t block();
    static void restore(const sigset_t& mask);
};

// The temporaries a signal removes. hold records path, which must stay valid
// until release; false when too many are held at once.
bool hold_temporary(const char* path);
void release_temporary(const char* path);

}  // namespace tavir::files
