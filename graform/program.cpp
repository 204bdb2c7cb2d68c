// The main sequence of graform; see program.h.
#include "graform/program.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include "graform/bands.h"
#include "graform/interpreter.h"
#include "graform/options.h"
#include "graform/output.h"
#include "graform/png_page.h"
#include "graform/values_reader.h"
#include "platform/file.h"
#include "platform/printer.h"
#include "platform/signals.h"
#include "platform/sys.h"

namespace graform {
namespace {

// Set by the Control-Break handler (SIGINT while the hook is set); the interpreter polls it.
volatile sig_atomic_t g_stop = 0;

// The handler sets a flag and nothing else; the work of stopping is done in the main sequence once
// PollStop has seen the flag.
void OnBreak() { g_stop = 1; }

class Messages {
 public:
  explicit Messages(std::string* sink) : sink_(sink) {}
  void Put(const std::string& text) {
    if (sink_) {
      *sink_ += text;
    } else {
      std::fputs(text.c_str(), stderr);
      std::fflush(stderr);
    }
  }

 private:
  std::string* sink_;
};

// Returns the exit status so that Main can end with "return Fatal(...)". The break handler is
// cleared here because Main can fail before or after it was set.
int Fatal(Messages& m, const std::string& message) {
  m.Put("Fatal error:  " + message + "\n");
  platform::ClearBreakHandler();
  return 1;
}

int CantOpen(Messages& m, const std::string& name, const char* mode, const platform::Status& st) {
  m.Put("Can't fopen (\"" + name + "\", \"" + mode + "\")\n  " + st.message() + "\n");
  platform::ClearBreakHandler();
  return 11;
}

// dir must not be empty, since back() is called on it. The callers keep this: empty list entries
// are skipped before they get here.
std::string Join(const std::string& dir, const char* name) {
  return dir + (dir.back() == '/' ? "" : "/") + name;
}

// The stop box: three lines of 39 characters, double-line borders.
std::string StopBox() {
  // 37 bars and two corners make the 39 columns. The bar is more than one byte in UTF-8, so it is
  // added as a string, not as a repeated char.
  std::string rule;
  for (int i = 0; i < 37; ++i) rule += "\u2550";
  const std::string indent(19, ' ');
  return indent + "\u2554" + rule + "\u2557\n" + indent + "\u2551 PRINTING STOPPED WITH CONTROL-BREAK \u2551\n" + indent +
         "\u255a" + rule + "\u255d\n";
}

// Between commands: Control-Break, a request to end (SIGTERM, SIGHUP), or Ctrl-Z, which stops
// the program as a job and lets it go on when continued.
void (*g_poll)() = nullptr;

bool PollStop() {
  // The hook runs before the flags are read. A suspend request does not count as a stop: when the
  // job is continued, the result depends on the other two requests alone.
  if (g_poll) g_poll();
  if (platform::TakeSuspendRequest()) platform::StopAsJob();
  return g_stop != 0 || platform::TerminateRequested();
}

}  // namespace

std::string DefaultValuesPath() {
  const char* txdata = platform::GetEnv("TXDATA");
  std::string list = txdata ? txdata : "";
  std::vector<std::string> dirs;
  for (size_t at = 0; at < list.size();) {
    size_t end = list.find(';', at);
    if (end == std::string::npos) end = list.size();
    // Empty entries are dropped: ";/a;;/b" gives "/a" and "/b".
    if (end > at) dirs.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  // The XDG and HOME directories are considered when TXDATA gives no entry at all. If it names
  // directories and none fits, the result is the current directory.
  if (dirs.empty()) {
    const char* xdg = platform::GetEnv("XDG_DATA_HOME");
    const char* home = platform::GetEnv("HOME");
    if (xdg && *xdg) {
      dirs.push_back(Join(xdg, "taxdesk"));
    } else if (home && *home) {
      dirs.push_back(Join(home, ".local/share/taxdesk"));
    }
  }
  for (const std::string& dir : dirs) {
    // The screen data file marks the directory. The values file itself is not looked for, so a
    // missing one shows up when Main opens the path.
    if (platform::IsFile(Join(dir, kScreenDataFileName))) return Join(dir, kValuesFileName);
  }
  return kValuesFileName;
}

std::string FindReturnProgram(const std::string& given, const char* path_list) {
  const size_t slash = given.rfind('/');
  if (slash != std::string::npos && platform::IsExecutableFile(given)) return given;
  const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
  if (name.empty()) return "";
  const std::string list = path_list ? path_list : "";
  // With <= an empty list still makes one pass, whose empty entry is skipped. Setting at to end +
  // 1 after the last entry ends the loop.
  for (size_t at = 0; at <= list.size();) {
    size_t end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    const std::string dir = list.substr(at, end - at);
    at = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // the current directory, or relative to it
    const std::string p = Join(dir, name.c_str());
    if (platform::IsExecutableFile(p)) return p;
  }
  return "";
}

int Main(const std::vector<std::string>& args, const PageData& data, const ProgramServices& services) {
  Messages m(services.messages);
  if (args.size() <= 1) return Fatal(m, "Invalid arguments");
  std::string notes;
  const Settings s = ParseArguments(args, &notes);
  if (!notes.empty()) m.Put(notes);
  const bool png = !s.png.empty();

  // The files: the debug log, the values file, the output.
  std::unique_ptr<Output> log;
  if (s.debug > 0) {
    std::unique_ptr<platform::PrinterPort> port;
    platform::Status st = platform::OpenPrintFile(kDebugLogName, false, port);
    if (!st.ok()) return CantOpen(m, kDebugLogName, "w", st);
    log = std::make_unique<Output>(std::move(port), true);
  }
  const std::string values_path = s.values.empty() ? DefaultValuesPath() : s.values;
  std::unique_ptr<platform::File> values_file;
  {
    platform::Status st = platform::RealFileSystem()->Open(values_path, platform::OpenMode::kReadOnly, values_file);
    // The values file is opened before the output, so a missing one does not overwrite an earlier
    // print file.
    if (!st.ok()) return CantOpen(m, values_path, "rb", st);
  }
  ValuesReader values(std::move(values_file));
  std::unique_ptr<platform::PrinterPort> port;
  // A number below 0 means that the name is not a printer port and is opened as a file. PNG pages
  // open neither, and port stays null.
  const int port_number = png ? -1 : platform::PrinterPortNumber(s.output);
  if (!png) {
    platform::Status st = port_number >= 0 ? platform::OpenPrinterPort(port_number, port)
                                           : platform::OpenPrintFile(s.output, s.append, port);
    if (!st.ok()) return CantOpen(m, s.output, s.append ? "ab" : "wb", st);
  }
  Output out(std::move(port), !png && port_number < 0);

  // Control-Break from here to the end of the ending sequence.
  platform::InstallSignalHandlers();
  // Cleared before the handler is set, so that a break from an earlier call of Main in the same
  // process does not stop this run.
  g_stop = 0;
  platform::SetBreakHandler(OnBreak);

  g_poll = services.poll;
  BandWindow window;
  PageInterpreter interpreter(data, window, out, values, log.get(), PollStop);
  if (s.eject_before) out.PutText("\r\f");
  bool stopped = false;
  for (int page = 0; page < 2 && !stopped; ++page) {
    PageImage image;
    if (png) window.SetImage(&image);
    const Outcome o = interpreter.InterpretPage(page);
    // Detached before image goes out of scope at the end of the pass; the window would otherwise
    // keep a pointer to a dead object.
    window.SetImage(nullptr);
    if (o == Outcome::kFault) {
      platform::RemoveFile(values_path);
      // What was drawn before the fault still goes to the port. The return leaves out the ending
      // sequence and the return program.
      out.Flush();
      if (log) log->Close();
      return Fatal(m, interpreter.fault());
    }
    // A stop ends the loop, and the page it interrupted is not written as a PNG file.
    stopped = o == Outcome::kStopped;
    if (png && o == Outcome::kPageDone) {
      const std::string path = PngPagePath(s.png, page + 1);
      platform::Status st = WritePngFile(image, path);
      if (!st.ok()) return Fatal(m, "Can't write " + path + ": " + st.message());
      m.Put("graform: page " + std::to_string(page + 1) + " written to " + path + "\n");
    }
  }
  // The values file is the hand-off's own: once the pages have read it (or a stop has ended
  // them) nothing reads it again, and the next dot-matrix run writes it anew.
  platform::RemoveFile(values_path);
  if (log) log->Close();

  // Finish.
  platform::ClearBreakHandler();
  // An octal escape takes at most three digits, so "\0332" is the byte 033 followed by the
  // character 2.
  out.PutText("\033A\f\0332");
  if (stopped) {
    out.PutText("\r\n\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n");
    m.Put(StopBox());
  }
  // Exactly one eject is sent in a finished run: here, or before the first page when eject_before
  // is set.
  if (!s.eject_before) out.PutText("\r\f");
  // Output keeps its first failed write, so this one check also covers the bytes sent while the
  // pages were drawn.
  if (!out.Close()) {
    if (out.is_file() && out.status().code() == platform::StatusCode::kNoSpace) return Fatal(m, kDiskFullMessage);
    return Fatal(m, "Output error -- " + out.status().message());
  }
  // SIGTERM and SIGHUP also end the page loop through PollStop, but they must end the program, so
  // the return program is not started.
  if (platform::TerminateRequested()) {
    m.Put("graform: ended by a signal\n");
    return 1;
  }
  if (s.return_program.empty() || png) return 0;
  const std::string program = FindReturnProgram(s.return_program, platform::GetEnv("PATH"));
  if (!program.empty() && services.exec) {
    // The program's path comes first as argument 0, then the reference and the screen, whatever
    // their order on the command line.
    std::vector<std::string> restart = {program};
    if (!s.return_reference.empty()) restart.push_back(s.return_reference);
    if (!s.return_screen.empty()) restart.push_back(s.return_screen);
    // A successful exec does not come back, so reaching the next statement means that the start
    // failed.
    services.exec(program, restart);
  }
  m.Put("Failure in attempting to return to program\n");
  return 1;
}

}  // namespace graform
