// The export of returns as JSON and their import into a data directory: every stored
// instance, the taxpayer record and its search key. Import checks the whole input and the
// directory first and writes nothing when anything is wrong. The format is in docs/export.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

inline constexpr char kExportFormat[] = "taxdesk returns";
inline constexpr int kExportVersion = 1;
// The largest file the import reads: 256 MiB, some fifty times the 5.3 MB of 10,000 returns
// (more returns than the screen data file's 32,767 records can hold). A larger file, or a
// pipe or device that delivers more, is refused before it is parsed.
inline constexpr size_t kImportFileLimit = size_t{256} << 20;
inline constexpr char kImportFileLimitText[] = "256 MiB";

// One instance as the import writes it.
struct ImportInstance {
  std::string screen_id;  // 6 characters: the screen id blank-padded to 5, the selector letter
  int instance = 0;
  std::vector<std::pair<int, int32_t>> numeric;  // slot index and value
  std::string text;  // the start of the string area; the rest is blanks
};

struct ImportReturn {
  int32_t reference = 0;
  std::string search_key;  // 6 characters
  ImportInstance taxpayer;  // screen id "0010  "
  std::vector<ImportInstance> instances;
};

// The screen ids a file may name: 5 characters each, blank-padded.
using ScreenIds = std::set<std::string>;

// The two layouts of a return in the file (docs/export.md). Slots: each instance as its
// numeric slots and its text, the exact copy. Named: each field under its screen's menu code,
// its selector letter and its name, amounts as decimal text; what no field shows under
// "unnamed". Both import to the same stored bytes.
enum class ExportLayout { kSlots, kNamed };
inline constexpr char kNamedLayout[] = "named";
inline constexpr char kSlotsLayout[] = "slots";

// Writes the returns of the data directory as JSON into json: those numbered in refs, or all
// of them when refs is empty. The directory is locked meanwhile and must pass the
// data-directory check. False with a message when it cannot be read or a return is not on file.
bool ExportReturns(const std::string& dir, const std::vector<int32_t>& refs, ExportLayout layout,
                   std::string& json, std::string* error);
inline bool ExportReturns(const std::string& dir, const std::vector<int32_t>& refs, std::string& json,
                          std::string* error) {
  return ExportReturns(dir, refs, ExportLayout::kSlots, json, error);
}

// The returns as the export writes them, in the given layout. A return whose taxpayer record
// is absent has an empty taxpayer.screen_id.
std::string WriteReturns(const std::vector<ImportReturn>& returns, ExportLayout layout);

// Reads JSON text as written by ExportReturns, in either layout (the file's "layout" member
// tells them apart; without it the file is in the slot layout), and checks every field. On
// any fault returns false with the faults (each naming the return, the instance or screen,
// and the field) in errors.
bool ParseReturns(std::string_view json, const ScreenIds& screens, std::vector<ImportReturn>& out,
                  std::vector<std::string>& errors);

// Writes the returns into the data directory (locked meanwhile; it must pass the check).
// A return already on file is refused unless replace is true, when its instances and search
// keys are erased first. The room in the screen data file is checked before the first write.
// Returns false with the faults when nothing was written; summary says what was done.
bool ImportReturns(const std::string& dir, const std::vector<ImportReturn>& returns, bool replace,
                   std::vector<std::string>& errors, std::string* summary);

}  // namespace store
