// Signals of a terminal program: Ctrl-C (the Control-Break of the printing loops, an
// ordinary key otherwise), SIGTERM/SIGHUP (close files and restore the terminal), SIGWINCH,
// and Ctrl-Z (SIGTSTP: the key reader puts the terminal back, stops the program as a job and
// repaints). Handlers only set flags and wake the key reader through a pipe.
#pragma once

namespace platform {

// Installs the handlers; called once before the terminal is opened.
void InstallSignalHandlers();

// The read end of the wake-up pipe that every handled signal writes to (-1 before install).
int SignalWakeFd();
void DrainSignalWakeFd();

bool TakeTerminateRequest();  // SIGTERM, SIGHUP or SIGQUIT arrived since the last call
bool TerminateRequested();    // ... without taking it
bool TakeResize();            // SIGWINCH or SIGCONT arrived: size and screen to be renewed
bool TakeInterruptKey();      // Ctrl-C arrived while no break handler was set: it is the key 3
bool TakeSuspendRequest();    // Ctrl-Z (SIGTSTP) arrived since the last call

// Stops the program as a job, as Ctrl-Z does without a handler, and returns once it runs
// again: true when it was stopped and continued, false when the stop was discarded (the
// system drops it for a program that no job-control shell started, such as a terminal's own
// command). The terminal should be put back before, and repainted after.
bool StopAsJob();

// The Control-Break hook: while a handler is set, the next SIGINT clears it, sets the
// break-seen flag and calls the handler (from the signal, so the handler may only set flags).
void SetBreakHandler(void (*handler)());
void ClearBreakHandler();
bool BreakHandlerSet();
bool BreakSeen();
void ClearBreakSeen();

// Sends SIGINT to this process as Ctrl-C would (for tests).
void RaiseInterrupt();

}  // namespace platform
