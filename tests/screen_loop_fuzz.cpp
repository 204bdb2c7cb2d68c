// Arbitrary key streams through the whole program on a data directory with a return on file:
// whatever is typed, the program ends normally (by EXIT or when the keys run out), never by a
// sanitizer or a fatal file error, and leaves a data directory that passes the check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "store/check.h"
#include "tests/scenario.h"

// A sanitizer report must not look like the program's own exit status 1.
extern "C" const char* __asan_default_options() { return "exitcode=86"; }

namespace {

using namespace platform;

const int kKeys[] = {kKeyEnter, kKeyTab, kKeyShiftTab, kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome,
                     kKeyEnd, kKeyIns, kKeyDel, kKeyBackspace, kKeyCtrlBackspace, kKeyEsc, kKeyF1, kKeyF2,
                     kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10, kKeyPgUp, kKeyPgDn,
                     kKeyCtrlHome, kKeyCtrlEnd, kKeyCtrlPgUp, kKeyCtrlPgDn, kKeyCtrlLeft, kKeyCtrlRight, 3};

scenario::DataDir* Dir() {
  static scenario::DataDir* dir = [] {
    auto* d = new scenario::DataDir;
    std::vector<int> keys = {kKeyF1, 'T', 'P', 'I', kKeyEnter, '7', kKeyEnter, 'x', 'S', 'M', 'I', 'T', 'H',
                             kKeyEnter, 'J', 'O', 'H', 'N', kKeyEnter, '1', '2', '3', '4', '5', '6', '7', '8', '9',
                             kKeyEnter};
    for (int i = 0; i < 5; ++i) keys.push_back(kKeyEnter);
    keys.insert(keys.end(), {'J', kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, '1', kKeyEnter, kKeyF1, kKeyEnd,
                             kKeyEnter, 'y'});
    scenario::Result r = scenario::RunProgram({{}, keys}, *d);
    if (r.exit_status != 0) {
      std::fprintf(stderr, "could not add the return: %d %s\n", r.exit_status, r.error_output.c_str());
      std::abort();
    }
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::vector<std::string> kStarts[] = {
      {}, {"-N7", "-STPI"}, {"-N7", "-SW2"}, {"-N7", "-SE"}, {"-N7", "-SCALC"}, {"-N7", "-SORDER"}};
  scenario::Run run;
  run.args = kStarts[data[0] % (sizeof kStarts / sizeof kStarts[0])];
  for (size_t i = 1; i < size && run.keys.size() < 80; ++i) {
    uint8_t b = data[i];
    if (b < 0x60) run.keys.push_back(32 + b % 95);  // printable characters
    else run.keys.push_back(kKeys[b % (sizeof kKeys / sizeof kKeys[0])]);
  }
  scenario::Result r = scenario::RunProgram(run, *Dir());
  bool ok = (r.exit_status == 0 || r.exit_status == 1) && r.error_output.find("error") == std::string::npos &&
            r.error_output.find("Error") == std::string::npos;
  store::DataCheckReport check = store::CheckDataDir(Dir()->path());
  if (!ok || !check.ok()) {
    std::fprintf(stderr, "status %d, check %s\n%s\n", r.exit_status, check.ok() ? "sound" : "faults",
                 r.error_output.c_str());
    for (const auto& f : check.faults) std::fprintf(stderr, "  %s\n", store::FormatFault(f).c_str());
    std::abort();
  }
  return 0;
}
