// Taxpayer records, search keys, the selection windows and the Taxpayer Information handler;
// see taxpayer.h. The taxpayer selection list steps through the search file by whole keys
// (search key and reference number), so returns that share a search key are all listed.
#include "store/taxpayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "console/boxes.h"
#include "console/field_desc.h"
#include "console/fields.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/picture.h"
#include "console/video.h"
#include "lio/lio.h"
#include "store/data_files.h"
#include "store/file_fatal.h"
#include "store/copy_return.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/pick_list.h"
#include "store/screen_records.h"
#include "store/screen_records_format.h"
#include "screens/screen_ids.h"

namespace store {
namespace {

constexpr const char* kTaxpayerId = screens::IdOf(screens::kScreenTPI);

FilingStatus g_status;
InstanceLookup g_lookup;
int32_t g_saved_summary[tp::kSummaryCount];
char g_saved_status[100];
char g_key_as_read[7] = "      ";

struct TpRow {
  int32_t reference = 0;
  char key[12] = {};  // the whole search-file key: search key and reference number
  char name[46] = {};
};
TpRow g_tp_ring[kPickRing];

struct InstRow {
  char letter = ' ';
  std::string description;
};
InstRow g_inst_ring[kPickRing];
char* g_inst_screen_id = nullptr;
int g_inst_width = 1;

char* Text() { return TaxpayerBuf().text; }

void RefreshSaved() {
  std::memcpy(g_saved_summary, Summary(), sizeof g_saved_summary);
  std::memcpy(g_saved_status, Text() + tp::kStatusArea, sizeof g_saved_status);
}

std::string Field(const char* text, int offset, int width) { return std::string(text + offset, static_cast<size_t>(width)); }

bool AllBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

void DeriveStatus() {
  int s = Text()[tp::kFilingStatus] - '0';
  // Only the low 16 bits of Summary[0] carry the status.
  Summary()[0] = static_cast<int32_t>((static_cast<uint32_t>(Summary()[0]) & 0xFFFF0000u) | static_cast<uint16_t>(s));
  g_status.index = (s >= 1 && s <= 5) ? s - 1 : 0;
  g_status.joint = s == 2;
  g_status.separate = s == 3;
}

std::string SearchFileKey(const char* search_key, int32_t reference) {
  char key[16];
  std::snprintf(key, sizeof key, "%-6.6s%05d", search_key, static_cast<int>(reference));
  return key;
}

// A search key that does not lead to a taxpayer record carrying it was left by a change of
// search key or an erase that was cut short: it is deleted (and the deletion made durable).
// When the record is on file with another search key that the file lacks, that key goes in
// first, so the return stays in the list.
void DropStaleKey(const char* found, bool record_on_file) {
  if (record_on_file && Text()[0] != ' ' && Text()[0] != '~' && Text()[0] != '\0') {
    char own[7];
    std::memcpy(own, Text(), 6);
    own[6] = 0;
    PutSrch(own);
  }
  int32_t r = lio::lioDelete(Files().TpSF, std::string(found, 11));
  if (r <= 0) console::FatalErrorf("lioDelete() error %d in ScanTp()", static_cast<int>(r));
  int f = lio::lioFlush(Files().TpSF);
  if (f != 0) console::FatalErrorf("lioFlush(TpSF) error %d in ScanTp()", f);
}

// Rows of the taxpayer selection window. Stale search keys are dropped on the way.
int FetchTaxpayer(int direction, int index) {
  const TpRow& from = g_tp_ring[PickSlot(direction < 0 ? index + 1 : index - 1)];
  const int slot = Files().TpSF;
  for (;;) {
    lio::lioSetKey(slot, from.key);
    char found[lio::kKeyBufferSize] = {};
    int32_t r = direction < 0 ? lio::lioPrev(slot, found) : lio::lioNext(slot, found);
    if (r <= 0 || found[0] == ' ' || found[0] == '~') return 0;
    if (std::strncmp(found, from.key, 11) == 0) return 0;  // the end of the file repeats its key
    int32_t ref = 0;
    for (int i = 6; i < 11 && found[i] >= '0' && found[i] <= '9'; ++i) ref = ref * 10 + (found[i] - '0');
    Nav().reference = ref;
    const bool on_file = GetTp() != 0;
    if (!on_file || std::memcmp(Text(), found, 6) != 0) {
      DropStaleKey(found, on_file);
      continue;
    }
    TpRow& row = g_tp_ring[PickSlot(index)];
    row.reference = ref;
    std::memcpy(row.key, found, 11);
    row.key[11] = 0;
    std::memcpy(row.name, Text() + tp::kName, 45);
    row.name[45] = 0;
    return 1;
  }
}

// The first return whose search key begins with typed, loaded into ring slot 0 as the
// fetcher loads a row (stepping from typed itself, which sorts before every key it begins);
// when there is none the ring is left as it was, since the window still shows its rows.
int SeekTaxpayer(const std::string& typed) {
  TpRow saved[kPickRing];
  std::copy(std::begin(g_tp_ring), std::end(g_tp_ring), saved);
  TpRow& start = g_tp_ring[kPickRing - 1];
  start = TpRow();
  std::snprintf(start.key, sizeof start.key, "%.6s", typed.c_str());
  if (FetchTaxpayer(+1, 0) && std::strncmp(g_tp_ring[0].key, typed.c_str(), typed.size()) == 0) return 1;
  std::copy(std::begin(saved), std::end(saved), g_tp_ring);
  return 0;
}

void PaintTaxpayer(PickList& l, int index, bool lit) {
  const TpRow& row = g_tp_ring[PickSlot(index)];
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s%-6.6s  %5d  %-45.45s", lit ? "->" : "  ", row.key, static_cast<int>(row.reference), row.name);
  PickPaintRow(l, index, lit, buf);
}

// Rows of the instance selection window.
int FetchInstance(int direction, int index) {
  const InstRow& from = g_inst_ring[((direction < 0 ? index + 1 : index - 1) % kPickRing + kPickRing) % kPickRing];
  char prefix[20];
  std::snprintf(prefix, sizeof prefix, "%05d%-5.5s%c", static_cast<int>(Nav().reference), g_inst_screen_id, from.letter);
  std::string key = std::string(prefix) + (direction < 0 ? "    " : "~~~~");
  int slot = Files().ScKF;
  lio::lioSetKey(slot, key);
  char found[lio::kKeyBufferSize] = {};
  int32_t r = direction < 0 ? lio::lioPrev(slot, found) : lio::lioNext(slot, found);
  if (r <= 0 || std::strncmp(found, prefix, 10) != 0) return 0;
  InstRow& row = g_inst_ring[index % kPickRing];
  if (found[10] == from.letter) return 0;  // the end of the file repeats its key
  row.letter = found[10];
  g_inst_screen_id[5] = row.letter;
  GetRec(ScreenBuffer(), g_inst_screen_id, 0);
  if (g_lookup.area > 0 && g_lookup.area + g_lookup.width - 1 <= ScreenBuffer().text_size - 1) {
    row.description.assign(ScreenBuffer().text + g_lookup.area - 1, static_cast<size_t>(g_lookup.width));
  } else {
    row.description = " ";
  }
  return 1;
}

void PaintInstance(PickList& l, int index, bool lit) {
  const InstRow& row = g_inst_ring[index % kPickRing];
  char fmt[32];
  std::snprintf(fmt, sizeof fmt, "%%s%%c  %%-%d.%ds", g_inst_width, g_inst_width);
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, lit ? "->" : "  ", row.letter, row.description.c_str());
  PickPaintRow(l, index, lit, buf);
}

}  // namespace

FilingStatus& Status() { return g_status; }
InstanceLookup& Lookup() { return g_lookup; }
int32_t* Summary() { return TaxpayerBuf().numeric + tp::kSummarySlot; }
std::string TaxpayerName() { return Field(Text(), tp::kName, 45); }

std::string ReturnLine() {
  if (Nav().reference == 0) return "";
  char buf[96];
  std::string number = console::FormatPicture("00000-", Nav().reference);
  std::snprintf(buf, sizeof buf, "%s %-45.45s", number.c_str(), TaxpayerName().c_str());
  return buf;
}

void ClrTp() {
  ClrRec(TaxpayerBuf());
  RefreshSaved();
}

int GetTp() {
  int found = GetRec(TaxpayerBuf(), kTaxpayerId, 0);
  RefreshSaved();
  DeriveStatus();
  if (Text()[tp::kCalculatedOnce] != '1') Text()[tp::kCalcStatus] = 'C';
  return found;
}

bool PutTp() {
  bool saved = PutRec(TaxpayerBuf(), true);
  RefreshSaved();
  return saved;
}

void ChkTp() {
  if (std::memcmp(g_saved_summary, Summary(), sizeof g_saved_summary) != 0 ||
      std::memcmp(g_saved_status, Text() + tp::kStatusArea, sizeof g_saved_status) != 0) {
    PutTp();
  }
}

void PutSrch(const char* search_key) {
  std::string key = SearchFileKey(search_key, Nav().reference);
  int32_t r = lio::lioInsert(Files().TpSF, key, Nav().reference);
  if (r <= 0) console::FatalErrorf("lioInsert() error %d in PutSrch()", static_cast<int>(r));
  if (InSaveGroup()) {
    NoteGroupChange();
    return;  // the group's commit flushes it
  }
  int f = lio::lioFlush(Files().TpSF);
  if (f != 0) console::FatalErrorf("lioFlush(TpKF) error %d in PutSrch()", f);
}

void EraSrch(const char* search_key) {
  std::string key = SearchFileKey(search_key, Nav().reference);
  int32_t r = lio::lioDelete(Files().TpSF, key);
  if (r < 0) console::FatalErrorf("lioDelete() error %d in EraSrch()", static_cast<int>(r));
  if (InSaveGroup()) {
    NoteGroupChange();
    return;  // the group's commit flushes it
  }
  int f = lio::lioFlush(Files().TpSF);
  if (f != 0) console::FatalErrorf("lioFlush(TpSF) error %d in EraSrch()", f);
}

void EraScreens() {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%05d", static_cast<int>(Nav().reference));
  char taxpayer_key[16];
  FormatStorageKey(taxpayer_key, Nav().reference, kTaxpayerId, 0);
  // The keys are listed first: the erases change the key file under the scan.
  std::vector<std::string> keys;
  char found[lio::kKeyBufferSize] = {};
  int32_t r = lio::lioSeek(Files().ScKF, prefix, found);
  while (r > 0 && std::strncmp(found, prefix, 5) == 0) {
    if (!keys.empty() && keys.back() == found) break;  // the end of the file repeats its key
    keys.emplace_back(found);
    r = lio::lioNext(Files().ScKF, found);
  }
  std::vector<std::string> strays;
  // Each instance is read into a buffer of the largest areas a stream can fill, so that a key
  // left under another instance number or screen id is erased too, whatever its size.
  std::vector<int32_t> numeric(kMaxNumericSlots);
  std::vector<char> text(sr::kScreenTextSize);
  ScreenBuf any;
  any.numeric = numeric.data();
  any.numeric_slots = kMaxNumericSlots;
  any.text = text.data();
  any.text_size = sr::kScreenTextSize;
  {
    SaveGroup group;
    for (const std::string& key : keys) {
      if (key == taxpayer_key || key.size() != 15) continue;
      char id[7];
      std::memcpy(id, key.data() + 5, 6);
      id[6] = 0;
      int instance = 0;
      for (int i = 11; i < 15 && key[i] >= '0' && key[i] <= '9'; ++i) instance = instance * 10 + (key[i] - '0');
      if (GetRec(any, id, instance)) {
        EraRec(any);
      } else {
        strays.push_back(key);
      }
    }
  }
  if (!keys.empty()) ClrRec(ScreenBuffer());  // no screen of the erased return stays in memory
  // A key that names no instance GetRec can read is removed by itself.
  for (const std::string& key : strays) {
    int32_t d = lio::lioDelete(Files().ScKF, key);
    if (d < 0) FileFatal(1052, "lioDelete() error %d in EraRec()", static_cast<int>(d));
    if (!InSaveGroup()) lio::lioFlush(Files().ScKF);
    else NoteGroupChange();
  }
}

void EraTp() {
  // The screens go first, then the taxpayer record, and its search key last: an erase cut
  // short leaves a return that is still listed (and can be erased again), or a search key
  // that the taxpayer list drops, never screens without their taxpayer record.
  std::string search_key;
  {
    SaveGroup group;
    EraScreens();
    if (GetRec(TaxpayerBuf(), kTaxpayerId, 0)) {
      search_key.assign(Text(), 6);
      EraRec(TaxpayerBuf());
    }
  }
  if (!search_key.empty()) EraSrch(search_key.c_str());
  ClrTp();
}

// ---- copy as new return (F2 in the taxpayer window) ----
namespace {

constexpr int kCopyKeys[] = {console::kKeyF2, 0};
constexpr int kCopyCompareKeys[] = {console::kKeyF2, console::kKeyF4, 0};
constexpr char kCopyKeyLine[] = "  \x18  \x19  PGUP  PGDN  ESC  ENTER  F2=COPY AS NEW RETURN";
constexpr char kCopyCompareKeyLine[] = "  \x18  \x19  PGUP  PGDN  ESC  ENTER  F2=COPY AS NEW  F4=COMPARE";
void (*g_compare)(int32_t from) = nullptr;

// The answer of the copy's prompt: up to 5 characters, ended by ENTER (1) or ESC (0).
std::string g_copy_answer;
int CopyAnswerKey(int col, int row) {
  static const int kEnds[] = {console::kKeyEnter, console::kKeyEsc, 0};
  g_copy_answer.clear();
  console::InputLine(col, row, g_copy_answer, 5, kEnds, "t");
  return console::Con().last_key == console::kKeyEnter ? 1 : 0;
}

// Asks the new reference number for a copy of return `from` and makes the copy; the new
// number, or 0 when the user gave up or the copy was refused (the user was told why).
int32_t CopyAsNewReturn(int32_t from) {
  char title[48];
  std::snprintf(title, sizeof title, "COPY RETURN %05d AS A NEW RETURN", static_cast<int>(from));
  if (!console::PromptBox(10, title, "NEW REF# (or ESC):", 5, CopyAnswerKey, nullptr)) return 0;
  console::Fields().error_message.clear();
  const int32_t n = console::ParseNumber(g_copy_answer, 0);
  if (!console::Fields().error_message.empty()) {
    console::MessageBox(console::Fields().error_message);
    return 0;
  }
  if (n < 1 || n > 99999) {
    console::MessageBox("MUST BE 1 THRU 99999");
    return 0;
  }
  if (ReturnInUse(n)) {
    console::MessageBox("REF# " + std::to_string(n) + " IS ALREADY IN USE, RETURN NOT COPIED");
    return 0;
  }
  std::string why;
  if (CopyReturn(from, n, &why) != CopyOutcome::kCopied) {
    console::MessageBox("DATA FILE FULL, RETURN NOT COPIED");
    return 0;
  }
  return n;
}

}  // namespace

void SetReturnCompare(void (*compare)(int32_t from)) { g_compare = compare; }

bool PickTp() {
  const bool on_tpi = Nav().current == screens::kScreenTPI;
  PickList l;
  l.left = 12; l.top = 6; l.right = 75; l.bottom = 17;
  l.list_top = 8; l.list_bottom = 14;
  l.title = "  Key      Ref#  Taxpayer name(s)";
  // Typed letters find a return by its search key (the list moves at every key); typed digits
  // are a reference number.
  l.prompt = on_tpi ? "  or type a search key, or an existing or new Ref#:  " : "  or type a search key, or an existing Ref#:  ";
  l.input_width = 6;
  l.help = {"To select a different tax return later, go to", "Taxpayer  Information  screen  and  press  F2"};
  l.help_top = 19;
  l.paint = PaintTaxpayer;
  l.fetch = FetchTaxpayer;
  l.seek = SeekTaxpayer;
  l.own_keys = g_compare ? kCopyCompareKeys : kCopyKeys;  // copy as new return, compare
  l.key_line = g_compare ? kCopyCompareKeyLine : kCopyKeyLine;
  // The entry before row 0 holds the first end key, so the first fetch finds the first real key.
  g_tp_ring[kPickRing - 1] = TpRow();
  std::memcpy(g_tp_ring[kPickRing - 1].key, kSearchFirstEndKey, 11);
  PickOpen(l);
  if (PickEmpty(l)) PickNotice(l, "*** No Tax Returns on File ***");
  bool selected = false, is_new = false;
  for (;;) {
    if (PickStep(l)) continue;
    // ENTER after a typed search key takes the row the list moved to, as after none.
    const bool number = !l.input.empty() && l.input[0] >= '0' && l.input[0] <= '9';
    if (l.key == console::kKeyEnter && !number) {
      if (PickEmpty(l)) continue;
      Nav().reference = g_tp_ring[PickSlot(l.selected)].reference;
      GetTp();
      selected = true;
      break;
    }
    if (l.key == console::kKeyEnter) {
      console::Fields().error_message.clear();
      int32_t n = console::ParseNumber(l.input, 0);
      if (!console::Fields().error_message.empty()) {
        console::MessageBox(console::Fields().error_message);
        continue;
      }
      if (n < 1 || n > 99999) {
        console::MessageBox("MUST BE 1 THRU 99999");
        continue;
      }
      Nav().reference = n;
      if (GetTp()) {
        selected = true;
        break;
      }
      if (on_tpi) {
        selected = true;
        is_new = true;
        break;
      }
      console::MessageBox("TAX RETURN NOT ON FILE, ADD A NEW ONE ONLY FROM TAXPAYER INFORMATION SCREEN");
      continue;
    }
    if (l.key == console::kKeyF2) {
      // Copy the highlighted return as a new return, and select the copy.
      if (PickEmpty(l)) {
        console::Beep();
        continue;
      }
      const int32_t copy = CopyAsNewReturn(g_tp_ring[PickSlot(l.selected)].reference);
      if (copy == 0) continue;
      Nav().reference = copy;
      GetTp();
      selected = true;
      break;
    }
    if (l.key == console::kKeyF4 && g_compare) {
      // Compare the highlighted return with another; the list stays open.
      if (PickEmpty(l)) {
        console::Beep();
      } else {
        g_compare(g_tp_ring[PickSlot(l.selected)].reference);
      }
      continue;
    }
    if (l.key == console::kKeyEsc) {
      ClrTp();
      Nav().reference = 0;
      break;
    }
  }
  PickClose(l);
  if (selected) {
    console::ClearLine(0, 2);
    console::WriteText(0, 2, console::Colour(console::kColourDisplayField), ReturnLine());
  }
  if (is_new) {
    console::HelpBox({"You have selected a reference number which is not on file.",
                      "Press ESC if you do not wish to enter a new tax return.",
                      "Press any other key to add the new tax return."},
                     8);
    int k = console::GetKey();
    console::CloseHelp();
    if (k == console::kKeyEsc) {
      console::ClearLine(0, 2);
      ClrTp();
      Nav().reference = 0;
      selected = false;
    }
  }
  return selected;
}

std::string ListSel(const char* screen_id) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%05d%-5.5s", static_cast<int>(Nav().reference), screen_id);
  std::string out;
  char found[lio::kKeyBufferSize] = {};
  int32_t r = lio::lioSeek(Files().ScKF, prefix, found);
  if (r <= 0) return out;
  std::string last;
  while (std::strncmp(found, prefix, 10) == 0) {
    if (last == found) break;  // the end of the file repeats its key
    last = found;
    if (out.size() >= 26) {
      console::MessageBox("TOO MANY SELECTORS");
      break;
    }
    // Instance numbers other than 0 of one letter are the same letter.
    if (out.empty() || out.back() != found[10]) out += found[10];
    r = lio::lioNext(Files().ScKF, found);
    if (r <= 0) break;
  }
  return out;
}

int PickInst(char* screen_id) {
  PickList l;
  l.left = 5; l.top = 5; l.right = 67; l.bottom = 16;
  l.list_top = 7; l.list_bottom = 13;
  l.title = "Letter  Name";
  l.prompt = "  or enter existing or new selector letter:  ";
  l.input_width = 6;
  l.paint = PaintInstance;
  l.fetch = FetchInstance;
  g_inst_screen_id = screen_id;
  g_inst_width = g_lookup.area > 0 && g_lookup.width > 0 ? g_lookup.width : 1;
  if (g_inst_width > 55) g_inst_width = 55;
  g_inst_ring[kPickRing - 1] = InstRow();
  PickOpen(l);
  if (l.last_fetched < 0) PickNotice(l, "*** No Instances of this Screen on File ***");
  char letter = ' ';
  for (;;) {
    if (PickStep(l)) continue;
    if (l.key == console::kKeyEnter && !l.input.empty()) {
      letter = l.input[0];
      break;
    }
    if (l.key == console::kKeyEnter) {
      if (l.last_fetched < 0) continue;
      letter = g_inst_ring[l.selected % kPickRing].letter;
      break;
    }
    if (l.key == console::kKeyEsc) break;
  }
  PickClose(l);
  console::Con().last_key = l.key;
  screen_id[5] = letter;
  return GetRec(ScreenBuffer(), screen_id, 0);
}

int TaxpayerHandler(int code) {
  console::FieldState& f = console::Fields();
  switch (code) {
    case console::kVisitStart:
      UseRec(TaxpayerBuf());
      ClrTp();
      ClrPrp();
      GetPrp(0);
      Nav().erase_prompt = "ERASE ENTIRE TAX RETURN";
      return 3;
    case console::kPrepare:
      std::memcpy(g_key_as_read, Text(), 6);
      g_key_as_read[6] = 0;
      return 1;
    case console::kRecompute:
      DeriveStatus();
      return 1;
    case console::kCheckField: {
      switch (f.cur.special) {
        case 1: {
          char c = f.display_buffer.empty() ? ' ' : f.display_buffer[0];
          if (!std::strchr("12345", c) || c == 0) f.error_message = "MUST BE 1 THRU 5";
          break;
        }
        case 2: {
          int32_t n = f.new_value;
          if (n < 0 || n > 20) {
            f.error_message = "PREPARER NUMBER OUT OF RANGE";
          } else if (!GetPrp(n)) {
            f.error_message = "PREPARER NOT FOUND";
          } else {
            TaxpayerBuf().numeric[tp::kPreparerSlot] = CurrentPreparer();
          }
          break;
        }
        case 3:
          if (f.display_buffer.empty() || f.display_buffer[0] == ' ') {
            f.error_message = "SEARCH KEY MAY NOT BE BLANK OR START WITH BLANK";
          }
          break;
        default:
          break;
      }
      return 1;
    }
    case console::kMayLeave: {
      // A new return left untouched has nothing to check: saving drops it (code 9).
      if (!TaxpayerBuf().exists && !TaxpayerBuf().changed) return 1;
      // On a refusal the cursor goes to the field at fault, so the user sees what to fill in.
      char status = Text()[tp::kFilingStatus];
      if (!std::strchr("12345", status) || status == 0) {
        f.error_message = "MUST BE 1 THRU 5";
        f.cursor_field = 13;
        return 0;
      }
      if (Text()[0] == ' ') {
        f.error_message = "SEARCH KEY MAY NOT BE BLANK OR START WITH BLANK";
        f.cursor_field = 1;
        return 0;
      }
      // Required fields; a negative number is required only on a joint return.
      static const int kRequired[] = {2, 3, -5, 9, -11};
      for (int n : kRequired) {
        if (n < 0 && status != '2') continue;
        int field = n < 0 ? -n : n;
        if (field > f.field_count) continue;
        console::FieldDesc d = console::DecodeFieldDesc(f.table + (field - 1) * 6);
        if (d.area < 1 || d.area + d.width - 1 > TaxpayerBuf().text_size - 1) continue;
        if (AllBlank(Field(Text(), d.area - 1, d.width))) {
          f.error_message = "FIELD MAY NOT BE BLANK";
          f.cursor_field = field;
          return 0;
        }
      }
      return 1;
    }
    case console::kShowField: {
      int want = TaxpayerBuf().numeric[tp::kPreparerSlot];
      if (want < 0 || want > 20) want = 0;
      if (CurrentPreparer() != want) GetPrp(want);
      std::string text(Preparer().text + 114, 25);
      console::WriteText(f.cur.column + 5, f.cur.row, console::Colour(console::kColourDisplayField), text);
      return 1;
    }
    case console::kMaySave: {
      ScreenBuf& b = TaxpayerBuf();
      if (b.changed) {
        char key[7];
        std::memcpy(key, Text(), 6);
        key[6] = 0;
        const bool new_key = std::memcmp(key, g_key_as_read, 6) != 0;
        const bool new_return = !b.exists;
        // The new search key goes in before the record that carries it and the old one comes
        // out last, so that a save cut short leaves the return with a key that finds it; the
        // taxpayer list drops the key left over.
        if (new_key) PutSrch(key);
        bool saved;
        {
          // Instances left under a new return's number by an erase cut short go in the same
          // commit as its first taxpayer record: they never join the new client's return.
          SaveGroup group;
          if (new_return) EraScreens();
          Text()[tp::kCalcStatus] = 'C';
          saved = PutTp();
        }
        if (new_key && saved) {
          EraSrch(g_key_as_read);
          std::memcpy(g_key_as_read, key, 7);
        } else if (new_key) {
          EraSrch(key);  // the record on file still carries the old key
        }
      } else if (!b.exists) {
        Nav().reference = 0;
        ClrTp();
      }
      return 0;
    }
    case console::kMayErase:
      if (TaxpayerBuf().exists) EraTp();
      Nav().reference = 0;
      return 0;
    default:
      return 1;
  }
}

}  // namespace store
