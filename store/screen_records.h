// Screen instances: one filled-in screen of one return, held in memory in a ScreenBuf and on
// disk as a chain of 256-byte checksummed data records found through its storage key; and
// the preparer records. Every failed check or file operation ends through FileFatal.
#pragma once

#include <cstdint>
#include <string>

namespace store {

inline constexpr int kNextpEntries = 30;
inline constexpr int kMaxNumericSlots = 1000;

struct ScreenBuf {
  int32_t* numeric = nullptr;      // numeric area, numeric_slots values
  char* text = nullptr;            // string area, text_size bytes counting the NUL
  int32_t* numeric_saved = nullptr;  // saved copies, or null
  char* text_saved = nullptr;
  int numeric_slots = 0;
  int text_size = 0;
  bool exists = false;   // found on file by GetRec, or PutRec ran
  bool changed = false;  // the data differ from what was read
  bool read = false;     // GetRec has run: the storage key is valid
  uint16_t Nextp[kNextpEntries] = {};  // data records in chain order, ended by 0
  char key[16] = {};     // storage key "%05ld%-6.6s%04d"
};

// The four buffers of the program.
ScreenBuf& TaxpayerBuf();  // 310 slots, 513 bytes, no saved copies
ScreenBuf& ScreenBuffer(); // 130 slots, 769 bytes, saved copies
ScreenBuf& SecondBuf();    // 130 slots, 769 bytes, saved copies
ScreenBuf& ThirdBuf();     // 130 slots, 769 bytes, saved copies
// Clears the four buffers and makes the screen buffer current (a new run's state).
void ResetScreenRecords();

// The storage key of an instance: "%05ld%-6.6s%04d" into out (16 bytes).
void FormatStorageKey(char out[16], int32_t reference, const char* screen_id, int instance);

// Makes buf the current buffer: the field editor and the handlers address its areas.
void UseRec(ScreenBuf& buf);
namespace detail {
extern ScreenBuf* g_current_buf;  // set by UseRec and the first use of the buffers
ScreenBuf& FirstCurrentBuf();
}  // namespace detail
// Inline: every slot a handler reads or sets goes through it.
inline ScreenBuf& CurrentBuf() {
  return detail::g_current_buf ? *detail::g_current_buf : detail::FirstCurrentBuf();
}

// Loads the instance of the current return (Nav().reference) with that screen id
// (6 characters: 5 blank-padded and the selector letter) and instance number. 1 when it is
// on file; 0 when not (the buffer is then cleared). Always builds the key and sets read.
int GetRec(ScreenBuf& buf, const char* screen_id, int instance);
// Writes the instance when force or the changed flag is set; an instance without data is
// removed from file instead. A data file too full for it leaves everything as it was and
// tells the user (returns false); true otherwise.
bool PutRec(ScreenBuf& buf, bool force);
void EraRec(ScreenBuf& buf);
// While a SaveGroup lives, PutRec and EraRec write their records and keys but leave the
// commit (the release of replaced records and the flushes) to the end of the outermost group:
// the saves of one calculation become durable together, with a handful of syncs in all.
// A crash inside a group leaves the files refused, every instance of the group old or new.
class SaveGroup {
 public:
  SaveGroup();
  ~SaveGroup();
  SaveGroup(const SaveGroup&) = delete;
  SaveGroup& operator=(const SaveGroup&) = delete;
};
// Whether a SaveGroup is open: writes of the search keys then leave their flush to its commit.
bool InSaveGroup();
// A key written inside a group outside PutRec and EraRec (a search key, a stray key removed):
// the group's commit must flush it.
void NoteGroupChange();
// Makes every save since the last commit durable (called by PutRec and EraRec outside a group,
// and by CloseFiles before the files are closed); nothing to do without a save since.
void CommitSaves();
void ClrRec(ScreenBuf& buf);
uint16_t AvlRec(uint16_t* entry);

// Preparer records 1..20 of the preparer file.
struct PreparerRecord {
  int32_t numbers[4] = {};  // [0] = the preparer number, 0 = never set up
  char text[176] = {};      // 175 characters blank-padded, then a NUL
};
PreparerRecord& Preparer();
int CurrentPreparer();
int GetPrp(int n);
void PutPrp();
void ClrPrp();
// No current preparer and a cleared record (a new run's state).
void ResetPreparers();

// CRC-16/ARC (reflected polynomial 0xA001, initial 0, no final inversion).
uint16_t Crc16(const uint8_t* data, size_t n);

}  // namespace store
