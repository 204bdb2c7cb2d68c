// The page interpreter: reads the page stream command by command and draws its glyphs and
// rules into the band window, printing bands as the drawing position moves down; while the
// window moves it also draws the values file's lines in font 0 at the grid of 10 characters
// and 6 lines per inch (line k at V = 2273 - 36k, column c at H = 123 + 24c).
//
// Stream commands (16-bit operands little-endian, signed):
//   00..7F character   80 BEGP   81 ENDP   82 ENDF   84 FONT n   85 RULE w(16) h(8)
//   86 HPOS h(16)   87 VPOS v(16)   A0..CF VDEL: down (byte - 162) rows, V -= byte - 162
//   D0..FF HDEL: H += byte - 210
//   83, 88..9F: invalid.
// Every fault stops the interpreter with a message (fault()); the program ends on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "graform/bands.h"
#include "graform/output.h"
#include "graform/page_data.h"
#include "graform/values_reader.h"

namespace graform {

inline constexpr int kValuesTopLine = 2273;  // V of values line 0
inline constexpr int kValuesLineStep = 36;   // 1/6 inch
inline constexpr int kValuesLeft = 123;      // H of values column 0
inline constexpr int kValuesColumnStep = 24; // 1/10 inch
inline constexpr int kMoveDownMargin = 108;  // rows kept below the drawing position
inline constexpr int kValuesMargin = 36;     // a values line is drawn this far above the bottom

inline constexpr char kDiskFullMessage[] = "prtbmap(): Output error -- disk storage probably full";

enum class Outcome {
  kPageDone,     // ENDP: the page is printed
  kEndOfStream,  // ENDF, or the end of the stream bytes
  kStopped,      // the stop check answered true before a command
  kFault,        // fault() says why
};

class PageInterpreter {
 public:
  // log: the debug log, or null without a debug level. stopped: polled before each command.
  PageInterpreter(const PageData& data, BandWindow& window, Output& out, ValuesReader& values, Output* log,
                  std::function<bool()> stopped);

  // Runs the stream from its current position until ENDP or ENDF (page 0 or 1).
  Outcome InterpretPage(int page);

  const std::string& fault() const { return fault_; }
  int h() const { return h_; }
  int v() const { return v_; }
  int font() const { return font_; }
  size_t position() const { return pos_; }

  // The drawing primitives, also for tests. A glyph of the values text (values_text) that
  // would leave the window or the page is skipped; one of the page stream is a fault.
  int DrawGlyph(int h, int v, int code, bool values_text = false);
  void DrawRule(int h, int v, int width, int height);
  void MoveDown(int v);
  void MergeValues();
  void EmitBand();

 private:
  bool Operand8(int* value);
  bool Operand16(int* value);
  void Fail(const char* message);
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void LogLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void EndPage(int page);

  const PageData& data_;
  BandWindow& window_;
  Output& out_;
  ValuesReader& values_;
  Output* log_;
  std::function<bool()> stopped_;

  int h_ = 0;
  int v_ = 0;
  int font_ = 0;
  size_t pos_ = 0;
  int counter_ = 0;  // the debug line counter
  int text_v_ = kValuesTopLine;
  bool page_ended_ = false;
  std::string line_;
  std::string fault_;
};

}  // namespace graform
