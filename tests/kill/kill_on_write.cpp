// kill_on_write DIR PID N[+D]: watches the four data files of DIR and their log through inotify, kills
// PID with SIGKILL as soon as it has seen the N-th write to them, or D microseconds after it;
// N = 0 only counts the writes, until SIGTERM. Prints "watching" once the watch is in place,
// then one line at the end: "killed after N writes and D us", "ended after C writes" (PID went
// away first) or "counted C writes from F to L us" (the first and the last seen, in
// microseconds from the start of the watch). inotify merges writes that follow each other
// unread, so the count is of the writes it reports.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

volatile sig_atomic_t g_stop = 0;
void OnTerm(int) { g_stop = 1; }

long MicrosecondsSince(const struct timespec& t0) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (t.tv_sec - t0.tv_sec) * 1000000L + (t.tv_nsec - t0.tv_nsec) / 1000;
}

bool IsDataFile(const char* name) {
  for (const char* n : {"T91SC.DAT", "T91SC.KEY", "T91PT.SCH", "T91PR.DAT", "T91.WAL"}) {
    if (std::strcmp(name, n) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kill_on_write DIR PID N[+D]\n");
    return 2;
  }
  const pid_t pid = static_cast<pid_t>(std::atol(argv[2]));
  char* end = nullptr;
  const long target = std::strtol(argv[3], &end, 10);
  const long delay_us = *end == '+' ? std::atol(end + 1) : 0;
  if (pid <= 0 || target < 0 || delay_us < 0) {
    std::fprintf(stderr, "kill_on_write: bad PID or N\n");
    return 2;
  }
  struct sigaction sa = {};
  sa.sa_handler = OnTerm;
  sigaction(SIGTERM, &sa, nullptr);
  int fd = inotify_init1(IN_CLOEXEC);
  if (fd < 0 || inotify_add_watch(fd, argv[1], IN_MODIFY) < 0) {
    std::fprintf(stderr, "kill_on_write: cannot watch %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  std::printf("watching\n");
  std::fflush(stdout);
  long seen = 0, first_us = 0, last_us = 0;
  alignas(struct inotify_event) char buf[64 * 1024];
  while (!g_stop) {
    struct pollfd p = {fd, POLLIN, 0};
    int n = poll(&p, 1, 20);
    if (n < 0 && errno != EINTR) break;
    if (n <= 0) {
      if (kill(pid, 0) != 0 && errno == ESRCH) {
        std::printf("ended after %ld writes\n", seen);
        return 3;
      }
      continue;
    }
    ssize_t len = read(fd, buf, sizeof buf);
    if (len < 0 && errno == EINTR) continue;
    if (len <= 0) break;
    for (ssize_t off = 0; off < len;) {
      const auto* e = reinterpret_cast<const struct inotify_event*>(buf + off);
      off += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
      if (e->len == 0 || !IsDataFile(e->name)) continue;
      last_us = MicrosecondsSince(start);
      if (seen == 0) first_us = last_us;
      if (++seen == target && target > 0) {
        if (delay_us > 0) {
          struct timespec d = {delay_us / 1000000, (delay_us % 1000000) * 1000};
          while (nanosleep(&d, &d) != 0 && errno == EINTR) {
          }
        }
        kill(pid, SIGKILL);
        std::printf("killed after %ld writes and %ld us\n", seen, delay_us);
        return 0;
      }
    }
  }
  std::printf("counted %ld writes from %ld to %ld us\n", seen, first_us, last_us);
  return 0;
}
