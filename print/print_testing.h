// Helpers of the print tests: printer bytes shown readably (control bytes by name, a line
// break after every line feed), data marks, golden files, templates from literal bytes, and a
// fixture with the headless terminal and a memory printer port.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "console/video.h"
#include "platform/printer.h"
#include "platform/terminal.h"
#include "print/output.h"
#include "print/template.h"
#include "print/work_areas.h"
#include "store/screen_records.h"

namespace print::testing {

// Printer bytes as text: printable characters as they are ("<" as "<LT>"), control bytes as
// <ESC>, <CR>, <LF>, <FF>, ..., others as <xNN>; a real line break follows every <LF>.
inline std::string Readable(std::string_view bytes) {
  std::string r;
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case 0: r += "<NUL>"; break;
      case 7: r += "<BEL>"; break;
      case 8: r += "<BS>"; break;
      case 9: r += "<TAB>"; break;
      case 10: r += "<LF>\n"; break;
      case 12: r += "<FF>"; break;
      case 13: r += "<CR>"; break;
      case 27: r += "<ESC>"; break;
      case 127: r += "<DEL>"; break;
      case '<': r += "<LT>"; break;
      default:
        if (c >= 32 && c < 127) {
          r += static_cast<char>(c);
        } else {
          char buf[8];
          std::snprintf(buf, sizeof buf, "<x%02X>", c);
          r += buf;
        }
    }
  }
  return r;
}

// Text as data: bit 7 set on every character, as a field puts it in the line.
inline std::string Marked(std::string_view text) {
  std::string r(text);
  for (char& c : r) c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
  return r;
}

// A line with its data shown in braces: "Tax {123}".
inline std::string ShowMarks(std::string_view line) {
  std::string r;
  bool in = false;
  for (char ch : line) {
    bool data = (static_cast<unsigned char>(ch) & 0x80) != 0;
    if (data != in) r += data ? "{" : "}";
    in = data;
    r += static_cast<char>(static_cast<unsigned char>(ch) & 0x7F);
  }
  if (in) r += "}";
  return r;
}

// Compares text with the golden file print/testdata/NAME; TAXDESK_UPDATE_GOLDEN=1 writes it.
inline void ExpectGolden(const std::string& name, const std::string& text) {
  const char* src = std::getenv("TAXDESK_SOURCE_DIR");
  std::string path = std::string(src ? src : ".") + "/print/testdata/" + name;
  if (std::getenv("TAXDESK_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden file " << path;
  std::ostringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(text, ss.str()) << "golden file " << path;
}

// A template over literal bytes (kept by the caller), its end found line by line.
inline PrintTemplate TemplateOf(const std::string& bytes, int sections) {
  size_t pos = 0;
  while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) != 127) {
    size_t nul = bytes.find('\0', pos);
    pos = nul == std::string::npos ? bytes.size() : nul + 1;
  }
  return PrintTemplate{"test", bytes.data(), static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(pos), sections};
}

// The printer settings of the "Epson" printer type: underline ESC - 1 / ESC - 0, bold ESC E /
// ESC F.
inline PrinterSettings EpsonSettings(bool bold_data, bool underline_alternate) {
  PrinterSettings s;
  s.underline_on = "\x1b-1";
  s.underline_off = "\x1b-0";
  s.bold_on = "\x1b" "E";
  s.bold_off = "\x1b" "F";
  s.bold_data = bold_data;
  s.underline_alternate = underline_alternate;
  return s;
}

class PrintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    console::AttachTerminal(&term);
    ResetOutput();
    ResetTemplateState();
    ResetWorkAreas();
    store::ResetScreenRecords();
    store::ResetPreparers();
  }
  void TearDown() override {
    ResetOutput();
    console::ResetConsole();
  }
  // Output to a memory port as a print file (or the printer); returns the port.
  platform::MemoryPrinterPort* ToMemory(Destination d = Destination::kFile) {
    auto port = std::make_unique<platform::MemoryPrinterPort>(&bytes, "PRINT.TXT");
    platform::MemoryPrinterPort* raw = port.get();
    StartOutput(d, std::move(port));
    return raw;
  }
  // What reached the port so far.
  std::string Sent() {
    FlushOutput();
    return bytes;
  }
  void PrintSection(const PrintTemplate& t, int n) {
    StartSection(t, n);
    while (FormatLine()) {
    }
  }

  platform::HeadlessTerminal term;
  std::string bytes;
};

}  // namespace print::testing
