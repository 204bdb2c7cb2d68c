// The fixture of the page tests of the forms: a records directory whose return the test
// stores and calculates, one page printed to memory through the print driver's jobs, read back
// readable (printer codes named) or plain (pages of lines without codes or the left margin).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "platform/printer.h"
#include "print/driver.h"
#include "print/output.h"
#include "print/pages.h"
#include "print/print_testing.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace print::testing {

using Lines = std::vector<std::string>;

class CalculatedPages : public store::testing::RecordsDir {
 protected:
  void TearDown() override {
    ResetOutput();
    ResetPrintDriver();
    store::Status() = store::FilingStatus();
    RecordsDir::TearDown();
  }
  void Calculate() {
    calc::CalculateReturn();
    ASSERT_TRUE(CalculationCurrent());
  }
  // One page's run with the settings, readable.
  std::string Print(PageId page, const PrinterSettings& settings) {
    bytes_.clear();
    StartOutput(Destination::kFile, std::make_unique<platform::MemoryPrinterPort>(&bytes_, "PRINT.TXT"));
    Out().settings = settings;
    const PageId pages[] = {page};
    PrintList list{"test", pages};
    PrintJobs(list, false);
    EXPECT_TRUE(FinishOutput()) << OutputError();
    return Readable(bytes_);
  }
  // The printed pages of one page's run, without printer codes, each a list of lines.
  std::vector<Lines> PrintPlain(PageId page) {
    Print(page, PrinterSettings{});
    std::vector<Lines> pages;
    Lines lines;
    std::string line;
    for (size_t i = 0; i < bytes_.size(); ++i) {
      const char c = bytes_[i];
      if (c == '\f') {
        if (!line.empty()) lines.push_back(line);
        pages.push_back(lines);
        lines.clear();
        line.clear();
        if (i + 1 < bytes_.size() && bytes_[i + 1] == '\n') ++i;
      } else if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    for (Lines& p : pages) {
      for (std::string& l : p) l = l.substr(std::min<size_t>(l.size(), kDefaultLeftMargin));
    }
    return pages;
  }
  std::string bytes_;
};

// The first printed line that holds text, without its trailing blanks; empty when none does.
inline std::string LineWith(const Lines& lines, const std::string& text) {
  for (std::string l : lines) {
    if (l.find(text) == std::string::npos) continue;
    while (!l.empty() && l.back() == ' ') l.pop_back();
    return l;
  }
  return "";
}

// The last word of the line that holds text (its amount).
inline std::string AmountOn(const Lines& lines, const std::string& text) {
  const std::string l = LineWith(lines, text);
  const size_t at = l.find_last_of(' ');
  return at == std::string::npos ? "(no line with " + text + ")" : l.substr(at + 1);
}

}  // namespace print::testing
