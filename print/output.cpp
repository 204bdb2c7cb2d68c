// The output state and the buffered, checked byte writer of output.h.
#include "print/output.h"

#include <atomic>

namespace print {
namespace {

// Holds a run's single output state and moves its bytes through a fixed buffer to the port.
// StartOutput installs the destination, OutChar fills the buffer, and FlushOutput hands it on when
// it is full, when a page ends or when the run finishes. Write and close errors pass through Fail,
// which also raises the stop flag. StartJob resets only the per-job line state, so an error or a
// stop carries over to later jobs.
OutputState g_out;
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal handler");

bool HasPort() {
  return (g_out.destination == Destination::kPrinter || g_out.destination == Destination::kFile) &&
         g_out.port != nullptr;
}

// Invariant 2: the first failure stops the run and names the destination; later ones add
// nothing.
void Fail(const platform::Status& s) {
  // Tested before failed is set, so a close that fails after a failed write keeps the write's
  // message.
  if (!g_out.failed) g_out.error = "PRINT OUTPUT FAILED: " + s.message();
  g_out.failed = true;
  g_out.buffered = 0;
  SetStop();
}

}  // namespace

OutputState& Out() { return g_out; }

void ResetOutput() {
  g_out.port.reset();
  g_out.destination = Destination::kNone;
  g_out.settings = PrinterSettings{};
  g_out.left_margin = kDefaultLeftMargin;
  g_out.irs_form = false;
  g_out.first_line = true;
  g_out.line_number = 0;
  g_out.pager_lines_left = kPagerLines;
  g_out.skip_rest_of_page = false;
  g_out.error.clear();
  g_out.buffered = 0;
  g_out.failed = false;
  ClearStop();
}

void StartOutput(Destination destination, std::unique_ptr<platform::PrinterPort> port) {
  g_out.destination = destination;
  g_out.port = std::move(port);
  g_out.error.clear();
  g_out.buffered = 0;
  g_out.failed = false;
  g_out.pager_lines_left = kPagerLines;
  g_out.skip_rest_of_page = false;
  g_out.at_page_top = false;  // where the paper stands before the run is unknown
  ClearStop();
}

void FlushOutput() {
  if (g_out.buffered == 0) return;
  size_t n = g_out.buffered;
  // Emptied before the write, so bytes that have no port to go to are discarded here, not kept for
  // later.
  g_out.buffered = 0;
  if (g_out.failed || !HasPort()) return;
  platform::Status s = g_out.port->Write(g_out.buffer, n);
  if (!s.ok()) Fail(s);
}

bool FinishOutput() {
  FlushOutput();
  if (g_out.port) {
    platform::Status s = g_out.port->Close();
    if (!s.ok()) Fail(s);
    g_out.port.reset();
  }
  g_out.destination = Destination::kNone;
  return !g_out.failed;
}

const std::string& OutputError() { return g_out.error; }

void StartJob(bool irs_form) {
  g_out.irs_form = irs_form;
  g_out.first_line = true;
  g_out.line_number = 0;
}

void OutChar(uint8_t byte) {
  if (g_out.failed || !HasPort()) return;  // invariant 1
  g_out.at_page_top = false;
  // The index stays within 0 to 4095: the byte that makes the count 4096 flushes at once, which
  // returns it to 0.
  g_out.buffer[g_out.buffered++] = byte;
  if (g_out.buffered == kOutputBufferSize) FlushOutput();
}

void OutCounted(std::string_view bytes) {
  for (char c : bytes) OutChar(static_cast<uint8_t>(c));
}

void EjectPage() {
  if (g_out.destination == Destination::kScreen || g_out.at_page_top) return;
  OutChar('\r');
  OutChar('\f');
  // Set after the two OutChar calls, because a byte that is sent clears it.
  g_out.at_page_top = true;
  g_out.first_line = true;
  FlushOutput();  // a printer gets each page whole as soon as it is done
}

// Relaxed order is enough: the flag stands alone and announces no other data.
bool Stopped() { return g_stop.load(std::memory_order_relaxed); }
void SetStop() { g_stop.store(true, std::memory_order_relaxed); }
void ClearStop() { g_stop.store(false, std::memory_order_relaxed); }
void StopFromBreak() { g_stop.store(true, std::memory_order_relaxed); }

}  // namespace print
