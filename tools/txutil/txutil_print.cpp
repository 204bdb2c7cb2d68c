// txutil print; see txutil_print.h. The jobs of each return run as a print run runs them
// after its questions (print::PrintJobs): no pager, no prompt, no pause to mount a form. The
// output is started once for the batch, with the printer settings of the options record, and
// finished after the last return, so the returns follow each other in one file or one job of
// the printer, and the first failed write stops the batch with the message that names it.
#include "tools/txutil/txutil_print.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "console/services.h"
#include "console/video.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/printer.h"
#include "platform/sys.h"
#include "print/driver.h"
#include "print/hand_off.h"
#include "print/output.h"
#include "print/print_lists.h"
#include "print/settings.h"
#include "store/nav.h"
#include "store/options.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"
#include "tools/txutil/txutil_calc.h"

namespace txutil {
namespace {

using Args = std::vector<std::string>;

// What reached the port: bytes, and pages (every page ends with a form feed; a line never
// holds one, its control bytes print as blanks).
struct Sent {
  uint64_t bytes = 0;
  uint64_t pages = 0;
};

// A port that counts what reached the port under it into a count the caller keeps (the port
// itself goes to the output state).
class CountingPort final : public platform::PrinterPort {
 public:
  CountingPort(std::unique_ptr<platform::PrinterPort> port, Sent* sent) : port_(std::move(port)), sent_(sent) {}
  platform::Status Write(const void* data, size_t n) override {
    platform::Status s = port_->Write(data, n);
    if (s.ok()) {
      const char* bytes = static_cast<const char*>(data);
      sent_->bytes += n;
      sent_->pages += static_cast<uint64_t>(std::count(bytes, bytes + n, '\f'));
    }
    return s;
  }
  platform::Status Close() override { return port_->Close(); }
  const std::string& Name() const override { return port_->Name(); }

 private:
  std::unique_ptr<platform::PrinterPort> port_;
  Sent* sent_;
};

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s;
}

// n and the noun, in the plural unless n is 1: "3 pages".
std::string Count(uint64_t n, const char* noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

struct PrintArgs {
  std::vector<int32_t> refs;
  const print::PrintList* list = &print::CompleteList();
  bool irs = false;
  bool to_file = false;
  std::string file;
  bool append = false;
  std::string png;  // --png FILE: Form 1040 drawn by the graphic printer into FILE-1/-2
};

// The arguments after DIR; false with the message of the first mistake.
bool ParseArgs(const Args& a, PrintArgs* p, std::string* error) {
  bool irs_given = false, proof_given = false;
  for (size_t i = 1; i < a.size(); ++i) {
    const std::string& s = a[i];
    const bool has_value = i + 1 < a.size();
    if (s == "--pages") {
      const std::string value = has_value ? Upper(a[i + 1]) : "";
      if (value == "P1040") {
        p->list = &print::Form1040List();
      } else if (value == "PRALL") {
        p->list = &print::CompleteList();
      } else {
        *error = "--pages takes P1040 (Form 1040) or PRALL (the complete return)" +
                 (has_value ? ", not \"" + a[i + 1] + "\"" : std::string());
        return false;
      }
      ++i;
    } else if (s == "-o") {
      if (!has_value || a[i + 1].empty()) {
        *error = "-o takes the name of the print file";
        return false;
      }
      p->to_file = true;
      p->file = a[++i];
    } else if (s == "--irs" || s == "--proof") {
      (s == "--irs" ? irs_given : proof_given) = true;
      p->irs = s == "--irs";
    } else if (s == "--append") {
      p->append = true;
    } else if (s == "--png") {
      if (!has_value || a[i + 1].empty()) {
        *error = "--png takes the name of the image files";
        return false;
      }
      p->png = a[++i];
    } else if (s.rfind("-", 0) == 0 && s.size() > 1) {
      *error = "unknown option \"" + s + "\"";
      return false;
    } else if (int32_t n = ReferenceArgument(s); n != 0) {
      bool seen = false;
      for (int32_t r : p->refs) seen |= r == n;
      if (!seen) p->refs.push_back(n);
    } else {
      *error = "\"" + s + "\" is not a reference number 1 thru 99999";
      return false;
    }
  }
  if (irs_given && proof_given) {
    *error = "give --irs or --proof, not both";
    return false;
  }
  if (p->append && !p->to_file) {
    *error = "--append needs -o FILE";
    return false;
  }
  if (p->refs.empty()) {
    *error = "expected DIR REF... [--pages P1040|PRALL] [--irs|--proof] [-o FILE] [--append]";
    return false;
  }
  if (!p->png.empty()) {
    // The graphic Form 1040 of one return, as the dot-matrix print screen hands it over.
    if (p->refs.size() != 1 || p->to_file || proof_given) {
      *error = "--png draws Form 1040 of one return, without -o, --append or --proof";
      return false;
    }
    p->list = &print::DotMatrixList();
    p->irs = true;
  }
  return true;
}

// The options record TAXDESK would read for dir: TOPTN.DAT along TXPATH when it is set, else
// the one in dir.
bool ReadOptionsFor(const std::string& dir, store::OptionsRecord* options, std::string* error) {
  if (!store::LoadOptionsKey(error)) return false;
  const char* txpath = platform::GetEnv("TXPATH");
  const std::string path = txpath && *txpath ? console::SearchPath("TXPATH", store::kOptionsFileName)
                                             : dir + (dir.empty() || dir.back() == '/' ? "" : "/") + store::kOptionsFileName;
  std::vector<uint8_t> bytes;
  platform::Status st = platform::ReadSmallFile(path, store::kOptionsSize + 1, bytes);
  if (!st.ok() && st.code() != platform::StatusCode::kTooLarge) {
    *error = "cannot read the options file " + path + ": " + st.message();
    return false;
  }
  if (!store::DecodeOptionsFile(bytes, options)) {
    *error = "the options file " + path + " is not one of this program (or not of this installation's key)";
    return false;
  }
  return true;
}

// The port of the run: the print file, or the printer port of the options; a file named
// PRN or LPT1..LPT3 is that port, as in the program's file prompt.
bool OpenOutput(const PrintArgs& p, const store::OptionsRecord& options, std::unique_ptr<platform::PrinterPort>* port,
                print::Destination* destination, std::string* error) {
  if (!p.png.empty()) {
    // The values file of the graphic printer, where the hand-off writes it.
    *destination = print::Destination::kFile;
    platform::Status st = platform::OpenPrintFile(print::ValuesFilePath(), false, *port);
    if (!st.ok()) *error = st.message();
    return st.ok();
  }
  const int named_port = p.to_file ? platform::PrinterPortNumber(p.file) : print::OptionsPrinterPort(options);
  platform::Status st = named_port >= 0 ? platform::OpenPrinterPort(named_port, *port)
                                        : platform::OpenPrintFile(p.file, p.append, *port);
  *destination = named_port >= 0 ? print::Destination::kPrinter : print::Destination::kFile;
  if (!st.ok()) *error = st.message();
  return st.ok();
}

// Runs the graphic printer on the values file: graform --png FILE -iVALUES, found as the
// hand-off finds it (this program's directory, then PATH, never the current directory). The
// printer removes the values file once it has drawn the pages from it; whatever else happened,
// it is removed here, so no return's figures stay behind in the data directory.
int DrawPng(const std::string& file, const std::string& values_path, std::string& out, std::string& err) {
  const std::string program = print::FindGraphicPrinter(platform::ExecutableDirectory(), platform::GetEnv("PATH"));
  if (program.empty()) {
    platform::RemoveFile(values_path);
    err += "txutil print: the graphic printer \"" + std::string(print::kGraphicPrinterProgram) +
           "\" is neither beside txutil nor on PATH\n";
    return 1;
  }
  std::string messages;
  const int status = platform::RunProgram(program, {print::kGraphicPrinterProgram, "--png", file, "-i" + values_path},
                                          &messages);
  platform::RemoveFile(values_path);
  if (status != 0) {
    err += "txutil print: " + program + " ended with status " + std::to_string(status) + ":\n" + messages;
    return 1;
  }
  out += messages;
  return 0;
}

}  // namespace

int Print(const Args& a, std::string& out, std::string& err) {
  PrintArgs p;
  std::string error;
  if (!ParseArgs(a, &p, &error)) {
    err += "txutil print: " + error + "\n";
    return 2;
  }
  store::OptionsRecord options{};
  if (!ReadOptionsFor(a[0], &options, &error)) {
    err += "txutil print: " + error + "\n";
    return 1;
  }
  // As a print run of the program takes them: a control string that is not valid sends nothing.
  std::vector<std::string> invalid;
  const print::PrinterSettings settings = print::SettingsFromOptions(options, &invalid);
  for (const std::string& s : invalid) {
    err += "txutil print: the " + s + " control string of the printer set-up is not valid; it is left out\n";
  }
  lio::lioInit();
  store::ToolSession session;
  if (!session.Open(a[0], true, &error)) {
    err += "txutil print: " + error + "\n";
    return 1;
  }
  // Every return named must be on file before anything is sent.
  const std::vector<int32_t> on_file = ReturnsOnFile();
  for (int32_t r : p.refs) {
    bool found = false;
    for (int32_t o : on_file) found |= o == r;
    if (!found) {
      err += "txutil print: return " + std::to_string(r) + " is not on file; nothing was printed\n";
      return 1;
    }
  }
  std::unique_ptr<platform::PrinterPort> port;
  print::Destination destination;
  if (!OpenOutput(p, options, &port, &destination, &error)) {
    err += "txutil print: " + error + "; nothing was printed\n";
    return 1;
  }
  const std::string values_path = print::ValuesFilePath();
  Sent sent;
  auto counting = std::make_unique<CountingPort>(std::move(port), &sent);
  const std::string name = counting->Name();

  // The run as the program holds it: its options, the date of the run, a terminal whose
  // every key read is a message reported here.
  const store::OptionsRecord saved_options = store::Options();
  store::Options() = options;
  console::MakeDateTexts(platform::Now());
  platform::Terminal* before = console::Con().terminal;
  BatchTerminal terminal;
  console::AttachTerminal(&terminal);
  const int32_t saved_reference = store::Nav().reference;

  print::StartOutput(destination, std::move(counting));
  // The values file carries no control strings, bold or underlining.
  print::Out().settings = p.png.empty() ? settings : print::PrinterSettings{};
  int printed = 0, skipped = 0, failures = 0;
  for (int32_t ref : p.refs) {
    store::Nav().reference = ref;
    store::GetTp();
    terminal.messages.clear();
    terminal.reads = 0;
    const print::JobsResult r = print::PrintJobs(*p.list, p.irs);
    for (const std::string& m : terminal.messages) {
      err += "txutil print: return " + std::to_string(ref) + ": a message would have waited for a key: \"" + m +
             "\" (answered with ESC)\n";
    }
    if (!terminal.messages.empty()) ++failures;
    if (r.needs_calc) {
      err += "txutil print: return " + std::to_string(ref) + ": needs a calculation (txutil calc) \u2014 not printed\n";
      ++skipped;
      continue;
    }
    if (r.stopped) break;
    if (r.pages == 0) err += "txutil print: return " + std::to_string(ref) + ": no data records found to print\n";
    ++printed;
  }
  const bool output_ok = print::FinishOutput();
  if (!output_ok) err += "txutil print: " + print::OutputError() + "\n";

  store::Nav().reference = saved_reference;
  store::ClrTp();
  console::AttachTerminal(before);
  store::Options() = saved_options;
  if (!session.Close(&error)) {
    err += "txutil print: " + error + "\n";
    return 1;
  }
  out += "printed " + Count(static_cast<uint64_t>(printed), "return") + ", " + Count(sent.pages, "page") + ", " +
         Count(sent.bytes, "byte") + " to " + name;
  if (skipped > 0) out += "; " + std::to_string(skipped) + " skipped";
  if (!output_ok) out += "; the output failed";
  out += "\n";
  if (!p.png.empty() && skipped == 0 && failures == 0 && output_ok) return DrawPng(p.png, values_path, out, err);
  if (!p.png.empty()) platform::RemoveFile(values_path);
  return skipped == 0 && failures == 0 && output_ok ? 0 : 1;
}

}  // namespace txutil
