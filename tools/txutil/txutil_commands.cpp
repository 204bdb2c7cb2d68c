// The txutil commands: "init DIR" makes a fresh data directory, "check DIR" verifies one
// without writing, "export" and "import" move returns out of and into one as JSON, "compact"
// lays the screen data file out in key order, "show" and "status" list returns, "print" prints
// their pages to the printer or a print file. New commands are one function, one line of the
// table and one entry of their help. DIR may be left out: the command then works on the data
// directory TAXDESK uses.
#include "tools/txutil/txutil_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "console/services.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/sys.h"
#include "screens/screens.h"
#include "store/check.h"
#include "store/compact.h"
#include "store/data_files.h"
#include "store/export.h"
#include "store/fresh.h"
#include "store/tool_session.h"
#include "tools/txutil/txutil_calc.h"
#include "tools/txutil/txutil_print.h"
#include "tools/txutil/txutil_repair.h"
#include "tools/txutil/txutil_show.h"
#include "tools/txutil/txutil_status.h"
#include "tools/txutil/txutil_whatif.h"
#include "tools/txutil/txutil_explain.h"

namespace txutil {

namespace {

using Args = std::vector<std::string>;

int Init(const Args& a, std::string& out, std::string& err) {
  lio::lioInit();
  std::string error;
  if (!store::CreateFreshDataDir(a[0], &error)) {
    err += "txutil init: " + error + "\n";
    return 1;
  }
  out += "created a fresh data directory in " + a[0] + "\n";
  return 0;
}

int Check(const Args& a, std::string& out, std::string& err) {
  // A log that a crash left is brought into the files first, as every open does; one that
  // does not belong to the files is a fault of its own and the files are checked as they are.
  // The directory is locked meanwhile: a running program's log is its own.
  std::string note, lock_error;
  bool damaged = false;
  int recovered = 0;
  int lock = -1;
  if (platform::DirectoryExists(a[0])) {
    lock = platform::LockDirectory(a[0], &lock_error);
    if (lock < 0) {
      err = lock_error + "\n";
      return 1;
    }
    recovered = store::RecoverDataDir(a[0], &note, &damaged);
  }
  store::DataCheckReport r = store::CheckDataDir(a[0]);
  if (lock >= 0) platform::UnlockDirectory(lock);
  if (recovered < 0 || damaged) r.faults.insert(r.faults.begin(), store::DataFault{store::kLogFileName, 0, note});
  else if (!note.empty()) out += std::string(store::kLogFileName) + ": " + note + "\n";
  for (const auto& f : r.faults) out += store::FormatFault(f) + "\n";
  if (!r.ok()) {
    out += a[0] + ": " + std::to_string(r.faults.size()) + (r.faults.size() == 1 ? " fault" : " faults") +
           " found\n";
    return 1;
  }
  out += a[0] + ": sound (" + std::to_string(r.returns) + (r.returns == 1 ? " return, " : " returns, ") +
         std::to_string(r.instances) + (r.instances == 1 ? " stored screen)\n" : " stored screens)\n");
  store::RecordRoom room;
  std::string error;
  if (!store::ScreenDataRoom(a[0], &room, &error)) {
    err += "txutil check: " + error + "\n";
    return 1;
  }
  out += store::RoomLine(room) + "\n";
  return 0;
}

// A reference number argument: 1..99999 in decimal digits, else 0.
int32_t Reference(const std::string& s) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  int32_t n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n >= 1 && n <= 99999 ? n : 0;
}

int Export(const Args& a, std::string& out, std::string& err) {
  // --named: by screen and field name; --raw (the default): by slot. Options go anywhere.
  store::ExportLayout layout = store::ExportLayout::kSlots;
  std::vector<std::string> plain;
  for (const std::string& s : a) {
    if (s == "--named" || s == "--raw") {
      layout = s == "--named" ? store::ExportLayout::kNamed : store::ExportLayout::kSlots;
    } else if (s.rfind("--", 0) == 0) {
      err += "txutil export: unknown option \"" + s + "\"\n" + Usage();
      return 2;
    } else {
      plain.push_back(s);
    }
  }
  if (plain.empty()) {
    err += "txutil export: expected DIR [REF...] [--named|--raw]\n" + Usage();
    return 2;
  }
  std::vector<int32_t> refs;
  for (size_t i = 1; i < plain.size(); ++i) {
    int32_t n = Reference(plain[i]);
    if (n == 0) {
      err += "txutil export: \"" + plain[i] + "\" is not a reference number 1 thru 99999\n" + Usage();
      return 2;
    }
    if (std::find(refs.begin(), refs.end(), n) == refs.end()) refs.push_back(n);
  }
  lio::lioInit();
  std::string json, error;
  if (!store::ExportReturns(plain[0], refs, layout, json, &error)) {
    err += "txutil export: " + error + "\n";
    return 1;
  }
  out += json;
  return 0;
}

// 1234567 as "1,234,567".
std::string Grouped(uint64_t n) {
  std::string s = std::to_string(n);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
  return s;
}

std::string LimitText(size_t limit) {
  std::string s = "the import limit of " + Grouped(limit) + " bytes";
  if (limit == store::kImportFileLimit) s += std::string(" (") + store::kImportFileLimitText + ")";
  return s;
}

int Import(const Args& a, std::string& out, std::string& err) {
  bool replace = false;
  std::vector<std::string> plain;
  for (const std::string& s : a) {
    if (s == "--replace") {
      replace = true;
    } else {
      plain.push_back(s);
    }
  }
  if (plain.size() != 2) {
    err += "txutil import: expected DIR FILE [--replace]\n" + Usage();
    return 2;
  }
  std::string text, error;
  if (!ReadImportFile(plain[1], text, &error)) {
    err += "txutil import: " + error + "; nothing was imported\n";
    return 1;
  }
  std::vector<store::ImportReturn> returns;
  std::vector<std::string> errors;
  std::string summary;
  bool ok = store::ParseReturns(text, ScreenIds(), returns, errors);
  text.clear();
  text.shrink_to_fit();
  if (ok) {
    lio::lioInit();
    ok = store::ImportReturns(plain[0], returns, replace, errors, &summary);
  }
  if (!ok) {
    for (const std::string& e : errors) err += "txutil import: " + e + "\n";
    err += "txutil import: nothing was imported\n";
    return 1;
  }
  out += summary + "\n";
  return 0;
}

// n and the noun, in the plural unless n is 1: "3 records".
std::string Count(uint64_t n, const char* noun) { return Grouped(n) + " " + noun + (n == 1 ? "" : "s"); }

int Compact(const Args& a, std::string& out, std::string& err) {
  lio::lioInit();
  store::ToolSession s;
  std::string error;
  if (!s.Open(a[0], false, &error)) {
    err += "txutil compact: " + error + "\n";
    return 1;
  }
  store::CompactReport r;
  if (!store::CompactScreenData(&r, &error)) {
    err += "txutil compact: " + error + "\n";
    return 1;
  }
  store::RecordRoom room;
  const bool have_room = store::OpenScreenDataRoom(&room);
  if (!s.Close(&error)) {
    err += "txutil compact: " + error + "\n";
    return 1;
  }
  out += std::string("compacted ") + store::kScreenDataName + ": " + Count(static_cast<uint64_t>(r.instances), "instance") +
         (r.records > 0 ? " in records 1 thru " + Grouped(static_cast<uint64_t>(r.records)) : "") + ", " +
         Count(static_cast<uint64_t>(r.records_moved), "record") + " moved, " +
         Count(static_cast<uint64_t>(r.keys_moved), "key") + " pointed anew, " +
         Count(static_cast<uint64_t>(r.free_records), "free record") + " after them\n";
  if (have_room) out += store::RoomLine(room) + "\n";
  return 0;
}

struct Command {
  const char* name;
  const char* args;  // for the usage text
  size_t min_args, max_args;
  int (*run)(const Args&, std::string&, std::string&);
  const char* help;
};

constexpr size_t kMany = 100000;
static_assert(std::string_view(store::kImportFileLimitText) == "256 MiB", "the usage text of import states the limit");

const Command kCommands[] = {
    {"init", "DIR", 1, 1, Init, "create a fresh data directory (refuses one that holds data files)"},
    {"check", "DIR", 1, 1, Check, "verify the data files (after bringing in a log a crash left); exit 0 only when sound"},
    {"export", "DIR [REF...] [--named|--raw]", 1, kMany, Export,
     "write the returns (all, or those numbered) as JSON to stdout: by slot, or --named by screen and field"},
    {"import", "DIR FILE [--replace]", 2, 3, Import,
     "read returns from a JSON file (- for stdin) of at most 256 MiB, either layout; nothing is written unless all of it is sound"},
    {"calc", "DIR [REF...] [--json]", 1, kMany, Calc,
     "calculate the returns (all, or those numbered), print their bottom lines (--json: every Form 1040 line)"},
    {"repair", "DIR", 1, 1, Repair, "rebuild the key files of a refused or damaged directory from its records"},
    {"compact", "DIR", 1, 1, Compact, "put each return's screens into consecutive records in key order (under the log)"},
    {"show", "DIR REF [--form CODE]", 2, kMany, Show, "print a return form by form as its screens show it"},
    {"status", "DIR [--remarks]", 1, 2, Status,
     "one line per return: filing status, calculated or C, remarks, refund or owed (--remarks: returns by remark)"},
    {"print", "DIR REF... [-o FILE] [options]", 2, kMany, Print,
     "print returns to the set-up's printer or -o FILE (--pages P1040|PRALL, --irs|--proof, --append;"
     " --png FILE: Form 1040 as images)"},
    // what-if copies
    {"copy", "DIR REF NEWREF", 3, 3, Copy, "copy return REF whole (screens, taxpayer record, remarks) as return NEWREF"},
    {"diff", "DIR REF1 REF2 [--json]", 3, 4, Diff,
     "every form line in which two calculated returns differ, and the difference in tax, refund and owed"},
    // explaining a line
    {"explain", "DIR REF [LINE] [--depth N]", 2, 5, Explain,
     "how the calculation makes LINE (as export --named names it, T.deduction) of return REF, as a tree;"
     " without LINE every amount it sets"},
};

// What "txutil help COMMAND" adds to the command's line of the usage.
struct CommandHelp {
  const char* name;
  const char* text;
};
const CommandHelp kHelp[] = {
    {"init",
     "Makes DIR (and its parents) when it is missing and writes into it the four empty data files\n"
     "(T91PT.SCH, T91SC.DAT, T91SC.KEY, T91PR.DAT) and a default options file TOPTN.DAT.\n"
     "A directory that already holds any of the five files is refused and nothing is changed.\n"},
    {"check",
     "Verifies every file of DIR without changing it: the headers, every key and record, the\n"
     "chain and checksums of every stored screen, and that each stored screen belongs to a\n"
     "return on the taxpayer list. A log that a crash left (T91.WAL) is brought into the files\n"
     "first, as every open does. Each fault is printed with its file and record; a sound\n"
     "directory gets its count of returns and stored screens and the records left in\n"
     "T91SC.DAT. Exit status 0 only when the directory is sound.\n"},
    {"export",
     "Writes the returns of DIR (all, or those numbered 1 thru 99999) as JSON to standard\n"
     "output (docs/export.md). The directory is locked and checked first. --raw (the default)\n"
     "writes every screen by its stored id and its numeric and text slots, an exact copy;\n"
     "--named writes each field under its screen's menu code, selector letter and name, with\n"
     "amounts as decimal text, for reading and editing by hand. Import reads either.\n"},
    {"import",
     "Reads returns from FILE (\"-\" for standard input, at most 256 MiB) into DIR, in either\n"
     "layout that export writes (docs/export.md). The whole file and the directory are checked\n"
     "before anything is written; a named return must hold the Taxpayer Information fields the\n"
     "screen requires; a return already on file is refused unless --replace is given.\n"},
    {"calc",
     "Runs the complete calculation of the CALC screen on the returns numbered (all without REF),\n"
     "writes back what changed and prints for each return the adjusted gross income, taxable\n"
     "income, total tax, payments, refund or amount owed, and the remarks. With --json it prints\n"
     "one JSON document instead: for each return every line of its Form 1040 (named like\n"
     "\"line31_agi\": the line and the field's name), its remarks and the forms this version\n"
     "keeps as stored. A message that would wait for a key is answered with ESC and reported on\n"
     "standard error; the exit status is then 1.\n"},
    {"repair",
     "Rebuilds the key files of a directory that TAXDESK or txutil check refuses, from the\n"
     "checksummed records of its screen data file, keeping backups of the files it rewrites,\n"
     "and marks every return it changed to be calculated again (docs/repair.md).\n"},
    {"compact",
     "Rewrites T91SC.DAT under the log so that each return's stored screens lie in consecutive\n"
     "records in key order, with the free records after them (docs/compact.md).\n"},
    {"show",
     "Prints return REF of DIR form by form as its data-entry screens show it: each screen's\n"
     "title, then every row with its labels and the values in its fields. Without --form every\n"
     "screen whose form is on file is printed, in the order of the screen menu, each instance of\n"
     "a form kept several times (W-2 A, B, ...) on its own, then the remarks of the last\n"
     "calculation. --form CODE (a menu code: TPI, W2, I, P, ...; W2-B for one instance; it may\n"
     "be given several times) prints only those screens; a form kept once is shown as a visit\n"
     "shows it even when it is not on file. Nothing is written.\n"},
    {"status",
     "Lists every return of DIR on one line: its number, name, filing status, \"done\" when it\n"
     "is calculated or \"C\" when it changed since its last calculation (or was never\n"
     "calculated), the remarks of its last calculation, and its refund or amount owed (\"-\"\n"
     "for a return never calculated). The totals that follow count the remarks, refunds and\n"
     "amounts owed of the calculated returns only. Nothing is written.\n"
     "With --remarks the returns are listed by remark instead: each remark's text once, in\n"
     "remark-number order, then the number and name of every return whose last calculation\n"
     "raised it (\"C\" noted when it changed since); then the returns calculated without\n"
     "remarks, and the returns never calculated in a group of their own.\n"},
    {"print",
     "In full: txutil print DIR REF... [--pages P1040|PRALL] [--irs|--proof] [-o FILE] [--append]\n"
     "Prints the returns numbered, one after the other, as the print screens print them after\n"
     "their questions: --pages P1040 the two pages of Form 1040, PRALL (the default) the\n"
     "complete return; --proof (the default) with the line descriptions, --irs data only for\n"
     "pre-printed forms. Without -o the output goes to the printer port of the printer set-up\n"
     "(LPT1..LPT3: the target in TXLPT1..TXLPT3, else a pipe to \"lp -o raw\"), with its control\n"
     "strings; -o FILE writes a print file, overwritten, or appended to with --append (a\n"
     "directory, a symbolic link, a device or a FIFO is refused; PRN and LPT1..LPT3 name the\n"
     "ports). The options file is TOPTN.DAT along TXPATH, else the one in DIR. There is no\n"
     "pager, no question and no pause to mount a form. Every return must be on file before\n"
     "anything is printed; a return changed since its last calculation is not printed (run\n"
     "txutil calc first) and the exit status is then 1, as when the output fails. The last line\n"
     "counts the returns and pages printed and the bytes sent. Nothing is written to DIR.\n"
     "With --png FILE (one return) Form 1040 is written as the dot-matrix print screen hands\n"
     "it over, into GRAFORM.TXT in DIR, and the graphic printer graform (found beside txutil,\n"
     "else on PATH) draws both pages from it as PNG images FILE-1.png and FILE-2.png (the page\n"
     "number goes before FILE's extension).\n"},
    // what-if copies
    {"copy",
     "Copies return REF of DIR whole under the reference number NEWREF: its taxpayer record with\n"
     "its search key, every stored screen and the remarks of its last calculation, in one commit\n"
     "(a crash leaves no part of the copy or all of it). The copy keeps the name and the\n"
     "calculation status of REF. A NEWREF already in use or outside 1 thru 99999, and a REF not\n"
     "on file, are refused with exit status 1 and nothing written (docs/whatif.md).\n"},
    {"diff",
     "Lists every form line in which returns REF1 and REF2 of DIR differ, side by side: the\n"
     "page's menu code and the selector letter of a form kept several times, the field's name as\n"
     "export --named names it, the two values and, for amounts, the difference REF2 less REF1.\n"
     "At the top: adjusted gross income, taxable income, total tax, payments, refund and amount\n"
     "owed of both, with their differences, and the remarks. A form on file for one return only\n"
     "is compared against blanks. Both returns must be calculated since their last change (run\n"
     "txutil calc first); otherwise the return is named and the exit status is 1. --json writes\n"
     "the same as one JSON document. Nothing is written to DIR.\n"},
    {"explain",
     "Calculates return REF of DIR in memory, writing nothing, and prints how LINE is made: its\n"
     "rule with the values in place, then each amount it came from, indented below it, down to\n"
     "the amounts typed on the screens (an amount met a second time says \"(above)\"). LINE is a\n"
     "field as export --named names it: CODE.field for a form kept once (T.deduction, AM.agi),\n"
     "CODE.LETTER.field for one kept several times (W2.A.wages). Without LINE every amount the\n"
     "calculation sets is listed with its rule. A return changed since its last calculation is\n"
     "explained as txutil calc would calculate it, and says so (docs/explain.md).\n"},
};

// How DIR is recognised as left out: a command of DIR alone, of DIR and reference numbers (a
// first argument of digits only is a number, so a directory named so is written ./12), or of
// DIR and FILE. Options ("--x", and "--form CODE") are not arguments here.
enum class DirRule { kAlone, kBeforeReferences, kBeforeFile };

DirRule RuleOf(const std::string& name) {
  if (name == "export" || name == "calc" || name == "show" || name == "print") return DirRule::kBeforeReferences;
  if (name == "copy" || name == "diff") return DirRule::kBeforeReferences;  // what-if copies
  if (name == "explain") return DirRule::kBeforeReferences;  // REF, then LINE
  if (name == "import") return DirRule::kBeforeFile;
  return DirRule::kAlone;
}

// An option: "--x", or print's "-o". The options that take the argument after them as their value.
bool IsOption(const std::string& s) { return (s.size() > 2 && s.compare(0, 2, "--") == 0) || s == "-o"; }
bool TakesValue(const std::string& s) {
  return s == "--form" || s == "--pages" || s == "-o" || s == "--png" ||  // --png: print's image files
         s == "--depth";                                                     // explain's levels
}

// The arguments that are not options.
std::vector<std::string> Plain(const Args& rest) {
  std::vector<std::string> plain;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (IsOption(rest[i])) {
      if (TakesValue(rest[i])) ++i;  // its value
      continue;
    }
    plain.push_back(rest[i]);
  }
  return plain;
}

bool IsDigits(const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; }

// The arguments with the options (each with its value: "--form CODE", "-o FILE") moved behind
// the others, in their order: an option may come before DIR ("export --named DIR") as well as
// after it.
Args OptionsLast(const Args& rest) {
  Args plain, options;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (IsOption(rest[i])) {
      options.push_back(rest[i]);
      if (TakesValue(rest[i]) && i + 1 < rest.size()) options.push_back(rest[++i]);
      continue;
    }
    plain.push_back(rest[i]);
  }
  plain.insert(plain.end(), options.begin(), options.end());
  return plain;
}

// Whether the arguments after DIR are of the kind and number the command takes (reference
// numbers 1..99999; one FILE; nothing for a command of DIR alone; one REF for show).
bool ArgumentsHold(const std::string& name, const Args& rest) {
  const std::vector<std::string> plain = Plain(rest);
  switch (RuleOf(name)) {
    case DirRule::kAlone: return plain.size() == 1;
    case DirRule::kBeforeReferences:
      if (name == "show" && plain.size() != 2) return false;
      if ((name == "copy" || name == "diff") && plain.size() != 3) return false;  // what-if copies
      if (name == "explain") return (plain.size() == 2 || plain.size() == 3) && IsDigits(plain[1]);
      return std::all_of(plain.begin() + 1, plain.end(), [](const std::string& p) {
        return !p.empty() && p.size() <= 5 && IsDigits(p) && std::stoi(p) >= 1;
      });
    case DirRule::kBeforeFile: return plain.size() == 2;
  }
  return false;
}

bool DirLeftOut(const std::string& name, const Args& rest) {
  const std::vector<std::string> plain = Plain(rest);
  switch (RuleOf(name)) {
    case DirRule::kAlone: return plain.empty();
    case DirRule::kBeforeReferences: return plain.empty() || IsDigits(plain[0]);
    case DirRule::kBeforeFile: return plain.size() == 1;
  }
  return false;
}

// The data directory of a command without DIR: the first directory of TXDATA, else the default
// data directory, as TAXDESK finds its files; "" when there is neither.
std::string DefaultDir() {
  const char* value = platform::GetEnv("TXDATA");
  std::string list = value ? value : "";
  if (!list.empty() && list[0] == ';') list.erase(0, 1);
  list = list.substr(0, list.find(';'));
  return list.empty() ? console::DefaultDataDirectory() : list;
}

// Why a command other than init cannot work on dir, "" when it can: a directory that does not
// exist, or holds none of the data files, is told as such rather than as four failed opens.
std::string NotADataDirectory(const std::string& dir) {
  const std::string init = " with \"txutil init " + platform::ShellWord(dir) + "\"";
  if (!platform::DirectoryExists(dir)) return "the data directory " + dir + " does not exist; make it" + init;
  for (const char* name : {store::kSearchFileName, store::kScreenDataName, store::kScreenKeyName, store::kPreparerFileName}) {
    if (platform::FileExists(dir + "/" + name)) return "";
  }
  return "the directory " + dir + " holds no data files; make them" + init;
}

// The command's line of the usage: its arguments, then its help in a column two places right
// of the longest arguments, the words that would pass column 79 on further lines there.
std::string CommandLine(const Command& c) {
  constexpr size_t kWidth = 79;
  size_t widest = 0;
  for (const Command& k : kCommands) widest = std::max(widest, std::strlen(k.name) + std::strlen(k.args));
  const size_t kHelpColumn = std::string("  txutil  ").size() + widest + 2;
  std::string out;
  std::string row = std::string("  txutil ") + c.name + " " + c.args;
  if (row.size() + 2 > kHelpColumn) {
    out += row + "\n";
    row.clear();
  }
  bool has_words = false;
  const std::string help = c.help;
  for (size_t start = 0; start < help.size();) {
    size_t end = help.find(' ', start);
    if (end == std::string::npos) end = help.size();
    const std::string word = help.substr(start, end - start);
    start = end + 1;
    if (has_words && row.size() + 1 + word.size() > kWidth) {
      out += row + "\n";
      row.clear();
      has_words = false;
    }
    if (has_words) {
      row += ' ';
    } else {
      row.resize(kHelpColumn, ' ');
    }
    row += word;
    has_words = true;
  }
  return out + row + "\n";
}

const char kDirNote[] =
    "DIR may be left out: it is then the first directory of TXDATA, else the default\n"
    "data directory $XDG_DATA_HOME/taxdesk (~/.local/share/taxdesk), as for TAXDESK.\n";

// "txutil help COMMAND": the command's line of the usage and its help.
int Help(const std::string& name, std::string& out, std::string& err) {
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    out += std::string("usage: txutil ") + c.name + " " + c.args + "\n\n" + c.help + ".\n\n";
    for (const CommandHelp& h : kHelp) {
      if (name == h.name) out += std::string(h.text) + "\n";
    }
    out += kDirNote;
    return 0;
  }
  err += "txutil help: unknown command \"" + name + "\"\n" + Usage();
  return 2;
}

}  // namespace

bool ReadImportFile(const std::string& path, std::string& text, std::string* error, size_t limit) {
  text.clear();
  const bool is_stdin = path == "-";
  const std::string name = is_stdin ? "standard input" : "\"" + path + "\"";
  int fd = is_stdin ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  struct Closer {
    int fd;
    bool own;
    ~Closer() {
      if (own) ::close(fd);
    }
  } closer{fd, !is_stdin};
  // A regular file says its size: one beyond the limit is refused before a byte is read.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > limit) {
    *error = name + " holds " + Grouped(static_cast<uint64_t>(st.st_size)) + " bytes, more than " + LimitText(limit);
    return false;
  }
  // Anything else (a pipe, a device, a file that grows) is read up to one byte past the limit.
  char buf[1 << 16];
  for (;;) {
    const size_t want = std::min(sizeof buf, limit + 1 - text.size());
    ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = "reading " + name + " failed: " + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > limit) {
      text.clear();
      text.shrink_to_fit();
      *error = name + " delivers more than " + LimitText(limit);
      return false;
    }
  }
}

store::ScreenIds ScreenIds() {
  store::ScreenIds ids;
  for (const screens::CompiledScreen& s : screens::kScreens) {
    if (!s.text_block || s.text_block_size < screens::kTextBlockScreenId + 5) continue;
    std::string id(reinterpret_cast<const char*>(s.text_block) + screens::kTextBlockScreenId, 5);
    if (id.find_first_not_of(' ') != std::string::npos) ids.insert(id);
  }
  ids.insert("CALC ");
  return ids;
}

std::string Usage() {
  std::string s = "usage: txutil COMMAND [ARGUMENTS], one of:\n";
  for (const Command& c : kCommands) s += CommandLine(c);
  return s + "\n" + kDirNote + "\"txutil help COMMAND\" tells more of each; see also txutil(1).\n";
}

int Run(const Args& args, std::string& out, std::string& err) {
  if (args.empty()) {
    err += Usage();
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || (args[0] == "help" && args.size() == 1)) {
    out += Usage();
    return 0;
  }
  if (args[0] == "help" && args.size() == 2) return Help(args[1], out, err);
  for (const Command& c : kCommands) {
    if (args[0] != c.name) continue;
    Args rest = OptionsLast(Args(args.begin() + 1, args.end()));
    if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) return Help(c.name, out, err);
    if (DirLeftOut(c.name, rest)) {
      const std::string dir = DefaultDir();
      if (dir.empty()) {
        err += std::string("txutil ") + c.name + ": give DIR: TXDATA, XDG_DATA_HOME and HOME are all unset\n";
        return 2;
      }
      rest.insert(rest.begin(), dir);
    }
    if (rest.size() < c.min_args || rest.size() > c.max_args) {
      err += std::string("txutil ") + c.name + ": expected " + c.args + "\n" + Usage();
      return 2;
    }
    // The directory is looked at once the arguments after it are what the command takes:
    // a mistake in them is told first, by the command, with the usage.
    if (std::string(c.name) != "init" && ArgumentsHold(c.name, rest)) {
      if (const std::string why = NotADataDirectory(rest[0]); !why.empty()) {
        err += std::string("txutil ") + c.name + ": " + why + "\n";
        return 1;
      }
    }
    return c.run(rest, out, err);
  }
  err += "txutil: unknown command \"" + args[0] + "\"\n" + Usage();
  return 2;
}

}  // namespace txutil
