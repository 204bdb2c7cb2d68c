// The key reader and the Control-Break hook; see keyboard.h.
#include "console/keyboard.h"

#include <cstdio>
#include <cstdlib>

#include "console/boxes.h"
#include "console/video.h"
#include "platform/signals.h"

namespace console {

const KeyTableEntry kKeyTable[] = {
    {0x3B, kKeyF1},       {0x3C, kKeyF2},        {0x3D, kKeyF3},       {0x3E, kKeyF4},
    {0x61, kKeyCtrlF4},   {0x3F, kKeyF5},        {0x40, kKeyF6},       {0x41, kKeyF7},
    {0x42, kKeyF8},       {0x43, kKeyF9},        {0x44, kKeyF10},      {0x48, kKeyUp},
    {0x50, kKeyDown},     {0x4B, kKeyLeft},      {0x4D, kKeyRight},    {0x49, kKeyPgUp},
    {0x51, kKeyPgDn},     {0x47, kKeyHome},      {0x4F, kKeyEnd},      {0x52, kKeyIns},
    {0x53, kKeyDel},      {0x73, kKeyCtrlLeft},  {0x74, kKeyCtrlRight}, {0x77, kKeyCtrlHome},
    {0x75, kKeyCtrlEnd},  {0x84, kKeyCtrlPgUp},  {0x76, kKeyCtrlPgDn}, {0x85, kKeyF11},
    {0x86, kKeyF12},      {0x0F, kKeyShiftTab},  {0x54, kKeyShiftF1},  {0x12, kKeyAltE},
    {0, 0},
};

namespace {
constexpr int kIdleAfterMs = 250;
void (*g_idle)() = nullptr;
void (*g_notify)() = nullptr;
bool g_hooked = false;

void OnBreak() {
  if (g_notify) g_notify();
}

void Terminate() {
  ConsoleState& s = Con();
  if (s.terminate) s.terminate();
  // No program is attached (a test ran out of keys): end plainly, with the message of a fatal
  // end under way when there is one.
  s.terminal->Close();
  if (!ExitMessage().empty()) std::fprintf(stderr, "%s\n", ExitMessage().c_str());
  std::fprintf(stderr, "terminated while waiting for a key\n");
  std::_Exit(1);
}
}  // namespace

void SetIdleHook(void (*idle)()) { g_idle = idle; }

int GetKey() {
  bool idle_done = g_idle == nullptr;
  for (;;) {
    FlushScreen();
    int k = Con().terminal->ReadKey(idle_done ? -1 : kIdleAfterMs);
    if (k == platform::kEventTerminate) Terminate();
    if (k == platform::kEventTimeout) {
      if (!idle_done) {
        g_idle();
        idle_done = true;
      }
      continue;
    }
    if (k == platform::kKeyUnknown || k < 0) {
      Con().terminal->Beep();
      continue;
    }
    return k;
  }
}

void FlushKeys() { Con().terminal->DropTypeahead(); }

int GetKeyEcho() {
  ShowCursor();
  int k = GetKey();
  if (Con().key_echo && k >= 32 && k <= 126) PutChar(k);
  HideCursor();
  return k;
}

void HookBreak(void (*notify)()) {
  if (!g_hooked) g_hooked = true;
  g_notify = notify;
  platform::ClearBreakSeen();
  platform::SetBreakHandler(OnBreak);
}

void UnhookBreak() {
  if (g_hooked) {
    platform::ClearBreakHandler();
    g_hooked = false;
  }
}

bool BreakSeen() { return platform::BreakSeen(); }
void ClearBreakSeen() { platform::ClearBreakSeen(); }

}  // namespace console
