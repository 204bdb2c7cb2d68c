// The set-up loop of the colour and printer screens, the printer-type list and the table of
// printer types, the colour and printer set-up handlers, and Preparer Setup; see setup.h.
#include "store/setup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "console/boxes.h"
#include "console/fields.h"
#include "console/keyboard.h"
#include "console/paint.h"
#include "console/picture.h"
#include "console/services.h"
#include "console/video.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "store/nav.h"
#include "store/options.h"
#include "store/pick_list.h"
#include "store/screen_records.h"

namespace store {

const PrinterType kPrinterTypes[kPrinterTypeCount] = {
    {"", "", "", "", "", "Generic (no control codes)"},
    {"^[E", "^[R", "^[O", "^[&", "", "Brother - most models"},
    {"^[X", "^[Y", "^[!", "^[\"", "", "C.Itoh 1550, 7500, 8510"},
    {"^[_", "^[R", "^[O", "^[&", "", "C.Itoh 1570, A10-20, F10-40"},
    {"^[-1", "^[-0", "^[E", "^[F", "", "Citizen"},
    {"^[E", "^[R", "^[O", "^[&", "", "Diablo"},
    {"^[-1", "^[-0", "^[E", "^[F", "", "Epson"},
    {"^[&dD", "^[&d@", "^[(s3B", "^[(s0B", "HP2", "HP LaserJet with 1040 forms software"},
    {"^[&dD", "^[&d@", "^[(s3B", "^[(s0B", "", "HP LaserJet, DeskJet, no 1040 software"},
    {"^[-1", "^[-0", "^[E", "^[F", "", "IBM ProPrinter"},
    {"^[C", "^[D", "^[T", "^[I", "", "Okidata 90, 180 series"},
    {"^[-1", "^[-0", "^[E", "^[F", "", "Panasonic"},
    {"^[-1", "^[-0", "^[E", "^[F", "", "Star Micronix"},
};

namespace {

SetupServices& Services() {
  static SetupServices s;
  return s;
}

void KeyBar(int mask) {
  if (Services().key_bar) Services().key_bar(mask);
}

int ScreenMenu() { return Services().screen_menu ? Services().screen_menu() : 0; }

// F1, F5/PgUp and F6/PgDn: true when they chose another screen (Nav().current is then it).
bool Navigate(int key, bool* navigation_key) {
  Navigation& nav = Nav();
  *navigation_key = true;
  switch (key) {
    case console::kKeyF1:
      return ScreenMenu() != 0;
    case console::kKeyF5:
    case console::kKeyPgUp:
      if (nav.current <= 0) return false;
      --nav.current;
      return true;
    case console::kKeyF6:
    case console::kKeyPgDn:
      if (nav.current >= screens::kScreenCount - 1) return false;
      ++nav.current;
      return true;
    default:
      *navigation_key = false;
      return false;
  }
}

void PaintCurrentScreen() {
  const screens::CompiledScreen& s = screens::kScreens[Nav().current];
  const size_t n = s.text_block_size > screens::kPackedTextOffset ? s.text_block_size - screens::kPackedTextOffset : 0;
  console::PaintScreen(s.text_block + screens::kPackedTextOffset, n);
}

void UseScreenFields(console::Handler handler) {
  const screens::CompiledScreen& s = screens::kScreens[Nav().current];
  console::FieldState& f = console::Fields();
  f.table = s.field_table;
  f.field_count = s.field_table ? s.text_block[screens::kTextBlockFieldCount] : 0;
  f.last_field = f.field_count;
  f.first_offset = 0;
  f.no_recalc_field = 0;
  f.cursor_field = 1;
  f.handler = handler;
}

// Writes text blank-padded (or cut) to width at a string position from 1 of the screen buffer.
void PutText(int position, const char* text, int width) {
  char* t = ScreenBuffer().text;
  const size_t len = std::strlen(text);
  for (int i = 0; i < width; ++i) t[position - 1 + i] = i < static_cast<int>(len) ? text[i] : ' ';
}

// The row of field 1 of the colour screen: the samples' colour table entries count from it.
int g_first_row = 0;
// A colour changed: the screen's text is painted again in the new colours.
bool g_repaint = false;

void ShowAll(console::Handler handler) {
  console::FieldState& f = console::Fields();
  for (int n = 1; n <= f.last_field; ++n) {
    console::DecodeField(n);
    handler(kSetupShowField);
  }
}

// Printer-type list rows: the table itself.
int FetchPrinter(int, int index) { return index >= 0 && index < kPrinterTypeCount ? 1 : 0; }

void PaintPrinter(PickList& l, int index, bool lit) {
  char format[32];
  std::snprintf(format, sizeof format, "%%s%%-%d.%ds", 40, 40);
  char row[64];
  std::snprintf(row, sizeof row, format, lit ? "->" : "  ", kPrinterTypes[index].name);
  PickPaintRow(l, index, lit, row);
}

// The colour table entry a sample field stands for: the left column holds the normal
// attribute of a pair, the right column the bright one.
int SampleEntry(const console::CurrentField& c) {
  int entry = 2 * ((c.row - g_first_row) / 2) + (c.column > 55 ? 1 : 0);
  if (entry < 0) entry = 0;
  if (entry >= console::kColourCount) entry = console::kColourCount - 1;
  return entry;
}

void ShowSample(const console::CurrentField& c) {
  std::string text = c.column < 56 ? " Normal " : " Bright ";
  text.resize(static_cast<size_t>(c.width), ' ');
  console::WriteText(c.column, c.row, console::Con().colours[SampleEntry(c)], text);
}

// The colour set the colour table is taken from now.
uint8_t* SetInUse() {
  return &Options()[console::Con().monochrome ? opt::kMonoSet : opt::kColourSet];
}

uint8_t NextForeground(uint8_t a) { return static_cast<uint8_t>((a & 0xF0) | ((a + 1) & 0x0F)); }
uint8_t NextBackground(uint8_t a) { return static_cast<uint8_t>((a & 0x0F) | ((((a >> 4) + 1) & 0x07) << 4)); }

void ApplyDisplay() {
  if (Services().apply_display_options) Services().apply_display_options();
}

}  // namespace

void SetSetupServices(const SetupServices& services) { Services() = services; }

int SetupLoop(bool f2_allowed, console::Handler handler) {
  console::FieldState& f = console::Fields();
  PaintCurrentScreen();
  UseRec(ScreenBuffer());
  UseScreenFields(handler);
  handler(console::kVisitStart);
  bool changed = false;
  console::DecodeField(1);
  g_first_row = f.cur.row;
  g_repaint = false;
  ShowAll(handler);
  console::FirstEntryField();
  // F2 is offered only where it opens the printer-type list.
  const int mask = kSetupBarMove | (f2_allowed ? kSetupBarSearch : 0);
  for (;;) {
    KeyBar(mask);
    console::DecodeField(f.cursor_field);
    f.entered_length = 0;
    const int key = handler(kSetupEditField);
    if (f.entered_length > 0) changed = true;
    bool navigation_key = false;
    if (f2_allowed && key == console::kKeyF2) {
      if (PickPrinter()) changed = true;
    } else if (key == 0 || console::MoveField(key)) {
      // A key the handler took as the entry, or a move to another field.
    } else if (Navigate(key, &navigation_key)) {
      break;
    } else if (!navigation_key) {
      console::Beep();
    }
    if (g_repaint) {
      g_repaint = false;
      PaintCurrentScreen();
    }
    ShowAll(handler);
  }
  if (changed) {
    handler(console::kMaySave);
    WriteOptions();
  }
  return 1;
}

int PickPrinter() {
  PickList l;
  l.left = 5;
  l.top = 5;
  l.right = 48;
  l.bottom = 16;
  l.list_top = 7;
  l.list_bottom = 13;
  l.title = "  Type of Printer";
  l.prompt = "";
  l.input_width = 0;
  l.paint = PaintPrinter;
  l.fetch = FetchPrinter;
  PickOpen(l);
  l.last_valid = kPrinterTypeCount - 1;
  int chosen = -1;
  for (;;) {
    if (PickStep(l)) continue;
    if (l.key == console::kKeyEnter) {
      chosen = l.selected;
      break;
    }
    if (l.key == console::kKeyEsc) break;
    console::Beep();
  }
  PickClose(l);
  if (chosen < 0 || chosen >= kPrinterTypeCount) return 0;
  const PrinterType& p = kPrinterTypes[chosen];
  PutText(101, p.underline_on, opt::kControlLength);
  PutText(116, p.underline_off, opt::kControlLength);
  PutText(131, p.bold_on, opt::kControlLength);
  PutText(146, p.bold_off, opt::kControlLength);
  PutText(161, p.laser_code, 4);
  PutText(179, p.name, opt::kPrinterNameLength);
  return 1;
}

int ColourSetupHandler(int code) {
  console::FieldState& f = console::Fields();
  const console::CurrentField& c = f.cur;
  OptionsRecord& o = Options();
  char* t = ScreenBuffer().text;
  switch (code) {
    case console::kVisitStart:
      t[99] = static_cast<char>(o[opt::kVideoMethod]);
      t[100] = static_cast<char>(o[opt::kColourChoice]);
      return 1;
    case console::kCheckField: {
      const char typed = f.display_buffer.empty() ? ' ' : f.display_buffer[0];
      if (c.special == 1) {
        if (typed != '1' && typed != '2' && typed != '3') {
          f.error_message = kMsgMust123;
          return 1;
        }
        o[opt::kVideoMethod] = static_cast<uint8_t>(typed);
        ApplyDisplay();
      } else if (c.special == 2) {
        if (typed != '1' && typed != '2') {
          f.error_message = kMsgMust12;
          return 1;
        }
        // The colours stepped so far stay with the set they were made for.
        std::memcpy(SetInUse(), console::Con().colours, console::kColourCount);
        o[opt::kColourChoice] = static_cast<uint8_t>(typed);
        ApplyDisplay();
        g_repaint = true;
      }
      return 1;
    }
    case console::kMaySave:
      std::memcpy(SetInUse(), console::Con().colours, console::kColourCount);
      return 1;
    case kSetupShowField:
      if (c.special != 0) {
        console::DisplayField(1);
      } else {
        ShowSample(c);
      }
      return 1;
    case kSetupEditField: {
      if (c.special != 0) return console::EditField(console::kFieldTerminators);
      console::SetCursor(c.column, c.row);
      console::ShowCursor();
      int key = console::GetKey();
      console::HideCursor();
      if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
      if (key != 'F' && key != 'B') return key;
      uint8_t& a = console::Con().colours[SampleEntry(c)];
      a = key == 'F' ? NextForeground(a) : NextBackground(a);
      ShowSample(c);
      f.entered_length = 1;
      g_repaint = true;
      return 0;
    }
    default:
      return 1;
  }
}

int PrinterSetupHandler(int code) {
  console::FieldState& f = console::Fields();
  const console::CurrentField& c = f.cur;
  OptionsRecord& o = Options();
  char* t = ScreenBuffer().text;
  switch (code) {
    case console::kVisitStart:
      t[0] = static_cast<char>(o[opt::kPrinterPort]);
      t[1] = o[opt::kPauseEachForm] ? '1' : o[opt::kFormFeed] ? '2' : '3';
      t[2] = o[opt::kUnderlineAlt] ? 'Y' : 'N';
      t[3] = o[opt::kBoldData] ? 'Y' : 'N';
      std::memcpy(t + 100, &o[opt::kUnderlineOn], kOptionsSize + 1 - opt::kUnderlineOn);
      return 1;
    case console::kCheckField:
      if (c.special == 2) {
        std::string bytes;
        if (!console::ParseControlString(&bytes, f.display_buffer)) {
          f.error_message = kMsgInvalidSequence;
          return 1;
        }
        // A typed code makes the printer one of the user's own; the name shows when the
        // fields are shown again after the entry.
        PutText(179, kCustomPrinterName, opt::kPrinterNameLength);
      } else if (c.special == 3) {
        const char typed = f.display_buffer.empty() ? ' ' : f.display_buffer[0];
        if (typed != '1' && typed != '2' && typed != '3') f.error_message = kMsgPortOrForm;
      }
      return 1;
    case console::kMaySave:
      o[opt::kPauseEachForm] = t[1] == '1';
      o[opt::kFormFeed] = t[1] == '2';
      o[opt::kUnderlineAlt] = t[2] == 'Y';
      o[opt::kBoldData] = t[3] == 'Y';
      o[opt::kLaserInUse] = t[160] != ' ';
      std::memcpy(&o[opt::kUnderlineOn], t + 100, kOptionsSize + 1 - opt::kUnderlineOn);
      o[opt::kPrinterPort] = static_cast<uint8_t>(t[0]);
      return 1;
    case kSetupShowField:
      console::DisplayField(1);
      return 1;
    case kSetupEditField:
      return console::EditField(console::kFieldTerminators);
    default:
      return 1;
  }
}

namespace {

// The field editor's handler on Preparer Setup: no field of it needs the handler.
int AnswerOne(int) { return 1; }

void ShowPreparerFields(int from) {
  console::FieldState& f = console::Fields();
  for (int n = from; n <= f.last_field; ++n) {
    console::DecodeField(n);
    console::DisplayField(1);
  }
}

enum class PreparerStep { kLeft, kAnotherPreparer };

// Steps 2..4 of Preparer Setup on the painted screen: the number, then the preparer's fields.
PreparerStep EditPreparers() {
  console::FieldState& f = console::Fields();
  for (;;) {
    // The number: a preparer of 1 thru 20.
    ClrPrp();
    KeyBar(0);
    console::DecodeField(1);
    const int key = console::EditField(console::kFieldTerminators);
    bool navigation_key = false;
    if (Navigate(key, &navigation_key)) return PreparerStep::kLeft;
    if (!navigation_key && key != console::kKeyEnter) console::Beep();
    if (f.entered_length == 0) continue;
    const int32_t number = Preparer().numbers[0];
    if (number < 1 || number > 20) {
      console::MessageBox(kMsgPreparerRange);
      continue;
    }
    console::DecodeField(1);
    console::WriteText(f.cur.column, f.cur.row, console::Colour(console::kColourDisplayField),
                       console::FormatPicture("##0-", number));
    const int found = GetPrp(number);
    // A preparer not on file yet is created when saved.
    Preparer().numbers[0] = number;
    if (found) ShowPreparerFields(2);
    bool changed = false;
    console::FirstEntryField();
    for (bool erased = false; !erased;) {
      KeyBar(kSetupBarSearch | kSetupBarErase);
      console::DecodeField(f.cursor_field);
      const int k = console::EditField(console::kFieldTerminators);
      console::ClearLine(0, 23);
      if (f.entered_length > 0) {
        changed = true;
      } else {
        console::DisplayField(1);
      }
      if (console::MoveField(k)) continue;
      if (k == console::kKeyF2) {
        if (changed) PutPrp();
        return PreparerStep::kAnotherPreparer;
      }
      if (k == console::kKeyF3) {
        if (console::ConfirmYes("ERASE PREPARER")) {
          // Written back with preparer number 0, so that the number is free again.
          ClrPrp();
          PutPrp();
          ShowPreparerFields(2);
          erased = true;
        }
        continue;
      }
      bool nav_key = false;
      if (Navigate(k, &nav_key)) {
        if (changed) PutPrp();
        return PreparerStep::kLeft;
      }
      if (!nav_key) console::Beep();
    }
  }
}

}  // namespace

int PreparerSetup() {
  Nav().reference = 0;
  console::FieldState& f = console::Fields();
  for (;;) {
    PaintCurrentScreen();
    UseScreenFields(AnswerOne);
    // Field 1, the number, is asked here; the field editor moves over fields 2 thru 8.
    f.first_offset = 1;
    f.areas.numeric = Preparer().numbers;
    f.areas.numeric_slots = 4;
    f.areas.text = Preparer().text;
    f.areas.text_size = static_cast<int>(sizeof Preparer().text) - 1;
    if (EditPreparers() == PreparerStep::kLeft) break;
  }
  // The field editor addresses the screen buffer again, as every other screen expects.
  UseRec(ScreenBuffer());
  return 1;
}

int ColourSetupPage(int code) {
  if (code == console::kVisitStart) SetupLoop(false, ColourSetupHandler);
  return 1;
}

int PrinterSelectionPage(int code) {
  if (code == console::kVisitStart) SetupLoop(true, PrinterSetupHandler);
  return 1;
}

int CustomPrinterPage(int code) {
  if (code == console::kVisitStart) SetupLoop(false, PrinterSetupHandler);
  return 1;
}

int PreparerSetupPage(int code) {
  if (code == console::kVisitStart) PreparerSetup();
  return 1;
}

}  // namespace store
