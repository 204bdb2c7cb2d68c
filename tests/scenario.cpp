// The scenario runner; see scenario.h.
#include "tests/scenario.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/file.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "shell/dispatch.h"
#include "lio/lio.h"
#include "store/fresh.h"
#include "store/options.h"

namespace scenario {

uint8_t Snapshot::Attr(int col, int row) const {
  return static_cast<uint8_t>(std::stoi(attrs.at(static_cast<size_t>(row)).substr(static_cast<size_t>(col) * 2, 2), nullptr, 16));
}

bool Snapshot::Contains(const std::string& text) const {
  for (const auto& l : cells) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

DataDir::DataDir() {
  platform::MakeTempDirectory("scenario", path_);
  lio::lioInit();
  std::string error;
  if (!store::CreateFreshDataDir(path_, &error)) {
    std::fprintf(stderr, "cannot make the data directory: %s\n", error.c_str());
    std::abort();
  }
}

DataDir::~DataDir() { platform::RemoveDirectoryTree(path_); }

void DataDir::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void DataDir::RemoveFile(const std::string& name) const { platform::RemoveFile(path_ + "/" + name); }

std::vector<int> Text(const std::string& s) {
  std::vector<int> keys;
  for (unsigned char c : s) keys.push_back(c);
  return keys;
}

std::vector<int> Cat(std::vector<std::vector<int>> parts) {
  std::vector<int> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<int> Enters(int n) { return std::vector<int>(static_cast<size_t>(n), platform::kKeyEnter); }

const std::vector<int> kExitYes = {platform::kKeyF1, platform::kKeyEnd, platform::kKeyEnter, 'y'};

namespace {

void WriteAll(int fd, const std::string& s) {
  size_t off = 0;
  while (off < s.size()) {
    ssize_t n = write(fd, s.data() + off, s.size() - off);
    if (n <= 0) return;
    off += static_cast<size_t>(n);
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

Result RunProgram(const Run& run, const DataDir& dir) {
  std::string screens_path = dir.path() + "/.screens";
  std::string err_path = dir.path() + "/.stderr";
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(screens_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    setenv("TXDATA", dir.path().c_str(), 1);
    setenv("TXPATH", dir.path().c_str(), 1);
    for (const auto& [k, v] : run.env) setenv(k.c_str(), v.c_str(), 1);
    static platform::HeadlessTerminal term;
    term.colour = run.colour_terminal;
    term.PushKeys(run.keys);
    term.on_read = [fd](const platform::HeadlessTerminal& t) {
      std::string out;
      for (int r = 0; r < platform::kScreenRows; ++r) out += t.Line(r) + "\n";
      char hex[4];
      for (int r = 0; r < platform::kScreenRows; ++r) {
        for (int c = 0; c < platform::kScreenCols; ++c) {
          std::snprintf(hex, sizeof hex, "%02x", t.Char(c, r));
          out += hex;
        }
        out += "\n";
      }
      for (int r = 0; r < platform::kScreenRows; ++r) {
        for (int c = 0; c < platform::kScreenCols; ++c) {
          std::snprintf(hex, sizeof hex, "%02x", t.Attr(c, r));
          out += hex;
        }
        out += "\n";
      }
      out += "beeps " + std::to_string(t.beeps) + "\n\f\n";
      WriteAll(fd, out);
    };
    std::vector<std::string> argv = {"taxdesk"};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    shell::Run(argv, &term);
  }
  Result result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.error_output = ReadAll(err_path);
  std::string all = ReadAll(screens_path);
  std::istringstream in(all);
  std::string line;
  Snapshot snap;
  int n = 0;
  while (std::getline(in, line)) {
    if (line == "\f") {
      result.screens.push_back(snap);
      snap = Snapshot();
      n = 0;
      continue;
    }
    if (n < platform::kScreenRows) {
      snap.lines.push_back(line);
    } else if (n < 2 * platform::kScreenRows) {
      std::string row;
      for (size_t i = 0; i + 1 < line.size(); i += 2) {
        char ch = static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
        row += ch == 0 ? ' ' : ch;
      }
      snap.cells.push_back(row);
    } else if (n < 3 * platform::kScreenRows) {
      snap.attrs.push_back(line);
    } else if (line.rfind("beeps ", 0) == 0) snap.beeps = std::stoi(line.substr(6));
    ++n;
  }
  return result;
}

}  // namespace scenario
