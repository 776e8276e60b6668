// What ends the show from outside, answered at every stage: hang-up, Ctrl-C
// and termination, and the X server going away.
//
// A signal in the setup dialog is its Cancel (exit 1); under an error box it
// dismisses the box, with the box's exit code; in the show it counts as a
// key (the display closes, then the one fade pass, exit 0); in the fade it
// ends the fade (exit 0). A lost display is reported in one stderr line
// naming it, the sound is stopped, and the exit code is 0, or once an error
// box has been shown that box's, whose failure is the outcome.
#pragma once

namespace tavir::interruptions {

// Installs the signal handlers and the X I/O error handler. First in main:
// SDL then keeps our signal handlers (it sets its own only over the
// default). GTK and SDL each set their own X I/O handler when they connect,
// so after each connection keep_lost_display_reported() sets ours again.
void install();
void keep_lost_display_reported();

// A signal came while no box was up: the show's display reports it as a key.
bool stop_requested();
// Readable once a signal came: the dialog's main loop watches it to cancel.
int stop_fd();

// While a box is up, a signal or a lost display ends the process at once with
// exit_code: the box's text is on stderr already, and dismissing the box
// leads straight to that exit.
void enter_box(int exit_code);
void leave_box();

// Once the display is closed only the fade is left: a signal ends the
// process at once, with 0, or after an error box with the box's code.
void enter_fade();

// How to stop the sound before a lost display ends the process; called on
// the thread that met the loss (never from a signal handler). Null: nothing to stop.
void set_sound_stop(void (*stop)(void*), void* context);

}  // namespace tavir::interruptions
