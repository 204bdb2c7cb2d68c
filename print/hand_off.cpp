// The hand-off to the graphic form printer; see hand_off.h.
#include "print/hand_off.h"

#include <memory>

#include "console/boxes.h"
#include "console/video.h"
#include "platform/file.h"
#include "platform/sys.h"
#include "platform/terminal.h"
#include "store/data_files.h"

namespace print {
namespace {

int ExecProgram(const std::string& path, const std::vector<std::string>& args) {
  return platform::ReplaceProcess(path, args);
}

void LeaveTerminal() { console::Con().terminal->Close(); }

// A closed terminal cannot be opened again, so a new one takes its place for the rest of
// the run.
std::unique_ptr<platform::Terminal> g_returned_terminal;

void ReturnTerminal() {
  std::string error;
  std::unique_ptr<platform::Terminal> t = platform::OpenNcursesTerminal(&error);
  if (!t) console::FatalError(error);
  t->SetMonochrome(console::Con().monochrome);
  console::AttachTerminal(t.get());
  g_returned_terminal = std::move(t);
  console::Con().cursor_shape = console::kCursorHidden;
}

constexpr HandOffServices kSystem{ExecProgram, LeaveTerminal, ReturnTerminal};
const HandOffServices* g_services = &kSystem;

}  // namespace

void SetHandOffServices(const HandOffServices* services) { g_services = services ? services : &kSystem; }

std::string ValuesFilePath() {
  const std::string& dir = store::Files().dir;
  return dir.empty() ? std::string(kValuesFileName) : dir + "/" + kValuesFileName;
}

std::vector<std::string> HandOffArguments(const HandOffRequest& r) {
  std::vector<std::string> args = {
      kGraphicPrinterProgram,
      (r.append ? "-a" : "-o") + r.destination,
      "-r" + r.program_path,
      "-n" + std::to_string(r.reference),
      std::string("-f") + (r.eject_before ? '1' : '0') + (r.pause ? '1' : '0'),
      "-sPRDOT",
  };
  // The values file is in the data directory, not the graphic printer's current directory
  // where its name alone would look: its path follows the six arguments.
  if (!r.values_path.empty()) args.push_back("-i" + r.values_path);
  return args;
}

std::string FindGraphicPrinter(const std::string& executable_dir, const char* path_list) {
  if (!executable_dir.empty() && executable_dir[0] == '/') {
    std::string p = executable_dir + "/" + kGraphicPrinterProgram;
    if (platform::IsExecutableFile(p)) return p;
  }
  std::string list = path_list ? path_list : "";
  for (size_t at = 0; at <= list.size();) {
    size_t end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(at, end - at);
    at = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // the current directory, or relative to it
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::string p = (dir == "/" ? "" : dir) + "/" + kGraphicPrinterProgram;
    if (platform::IsExecutableFile(p)) return p;
  }
  return "";
}

void HandOff(const HandOffRequest& request) {
  const std::vector<std::string> args = HandOffArguments(request);
  const std::string program = FindGraphicPrinter(platform::ExecutableDirectory(), platform::GetEnv("PATH"));
  if (!program.empty()) {
    store::CloseFiles();
    console::SetCursor(0, 23);
    console::ShowCursor();
    console::FlushScreen();
    g_services->leave_terminal();
    g_services->exec(program, args);
    // Not started after all: the program takes its terminal and its files back.
    g_services->return_terminal();
    store::OpenFiles();
    console::HideCursor();
  }
  // Nobody will read the values file now: it goes, so no return's figures stay behind.
  if (!request.values_path.empty()) platform::RemoveFile(request.values_path);
  console::MessageBox("CAN'T EXECUTE PROGRAM \"GRAFORM\"");
}

}  // namespace print
