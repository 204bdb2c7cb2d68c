// Signal handlers and their flags; see signals.h.
#include "platform/signals.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace platform {
namespace {

volatile sig_atomic_t g_terminate = 0;
volatile sig_atomic_t g_resize = 0;
volatile sig_atomic_t g_interrupt_key = 0;
volatile sig_atomic_t g_break_seen = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_continued = 0;  // counts SIGCONT
std::atomic<void (*)()> g_break_handler{nullptr};
int g_pipe[2] = {-1, -1};
bool g_installed = false;

void Wake() {
  if (g_pipe[1] >= 0) {
    char b = 1;
    ssize_t r = write(g_pipe[1], &b, 1);
    (void)r;
  }
}

void OnSignal(int sig) {
  int saved = errno;
  switch (sig) {
    case SIGINT: {
      void (*h)() = g_break_handler.exchange(nullptr);
      if (h) {
        g_break_seen = 1;
        h();
      } else {
        g_interrupt_key = 1;
      }
      break;
    }
    case SIGTERM:
    case SIGHUP:
    case SIGQUIT:  // Ctrl-\ too closes the files and restores the terminal
      g_terminate = 1;
      break;
    case SIGTSTP:  // Ctrl-Z: the key reader stops the program where it can
      g_suspend = 1;
      break;
    case SIGCONT:  // back from a stop: the screen must be painted again
      g_continued = g_continued + 1;
      g_resize = 1;
      break;
    case SIGWINCH:
      g_resize = 1;
      break;
    default:
      break;
  }
  Wake();
  errno = saved;
}

}  // namespace

void InstallSignalHandlers() {
  if (g_installed) return;
  g_installed = true;
  if (pipe(g_pipe) == 0) {
    for (int fd : g_pipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read or poll returns to look at the flags
  // SIGTSTP is taken before the terminal library starts, which then leaves it alone.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCONT, SIGTSTP}) sigaction(sig, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a printer pipe that closes early is an error, not a death
}

int SignalWakeFd() { return g_pipe[0]; }

void DrainSignalWakeFd() {
  if (g_pipe[0] < 0) return;
  char buf[64];
  while (read(g_pipe[0], buf, sizeof buf) > 0) {
  }
}

bool TakeTerminateRequest() {
  if (!g_terminate) return false;
  g_terminate = 0;
  return true;
}
bool TerminateRequested() { return g_terminate != 0; }

bool TakeResize() {
  if (!g_resize) return false;
  g_resize = 0;
  return true;
}

bool TakeInterruptKey() {
  if (!g_interrupt_key) return false;
  g_interrupt_key = 0;
  return true;
}

bool TakeSuspendRequest() {
  if (!g_suspend) return false;
  g_suspend = 0;
  return true;
}

bool StopAsJob() {
  // The stop itself is the default action of SIGTSTP, sent to this process with the handler
  // set aside. It takes effect before kill() returns; SIGCONT then counts the way back.
  const sig_atomic_t continued = g_continued;
  struct sigaction dfl {}, own {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &own);
  sigset_t tstp, old;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, &old);
  kill(getpid(), SIGTSTP);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &own, nullptr);
  g_suspend = 0;  // a second Ctrl-Z typed before the stop counts as the same one
  return g_continued != continued;
}

void SetBreakHandler(void (*handler)()) { g_break_handler.store(handler); }
void ClearBreakHandler() { g_break_handler.store(nullptr); }
bool BreakHandlerSet() { return g_break_handler.load() != nullptr; }
bool BreakSeen() { return g_break_seen != 0; }
void ClearBreakSeen() { g_break_seen = 0; }

void RaiseInterrupt() { raise(SIGINT); }

}  // namespace platform
