// The differences of two returns; see return_diff.h. Each return's stored instances are read
// into memory, then every form of the named export is walked in table order: for each
// selector letter on file in either return, each page's fields that own their slot or text
// (a field shown on several pages is compared once, on its first page).
#include "store/return_diff.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "lio/lio.h"
#include "screens/screen_ids.h"
#include "store/data_files.h"
#include "store/export_named.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_format.h"
#include "store/taxpayer.h"

namespace store {
namespace {

constexpr int kOwnerScale = 1000;  // NamedForm's owners: page index * 1000 + field index
constexpr size_t kRemarkSlots = 20;  // the remark list: up to 20 numbers

struct Areas {
  std::vector<int32_t> numeric;
  std::string text;
};

// screen id (6 characters) -> the instance's areas, instance number 0 only (the only one the
// program writes and reads).
using Stored = std::map<std::string, Areas>;

Stored ReadReturn(int32_t reference) {
  Stored out;
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%05d", static_cast<int>(reference));
  std::vector<std::string> ids;
  char found[lio::kKeyBufferSize] = {};
  int32_t r = lio::lioSeek(Files().ScKF, prefix, found);
  std::string last;
  while (r > 0 && std::strncmp(found, prefix, 5) == 0 && last != found) {
    last = found;
    if (std::strlen(found) == static_cast<size_t>(kScreenKeyLength) && std::strcmp(found + 11, "0000") == 0) {
      ids.emplace_back(found + 5, 6);
    }
    r = lio::lioNext(Files().ScKF, found);
  }
  std::vector<int32_t> numeric(kMaxNumericSlots);
  std::vector<char> text(sr::kScreenTextSize);
  ScreenBuf b;
  b.numeric = numeric.data();
  b.numeric_slots = kMaxNumericSlots;
  b.text = text.data();
  b.text_size = sr::kScreenTextSize;
  const int32_t saved = Nav().reference;
  Nav().reference = reference;
  for (const std::string& id : ids) {
    if (GetRec(b, id.c_str(), 0) != 1) continue;
    out[id] = Areas{numeric, std::string(b.text, static_cast<size_t>(b.text_size - 1))};
  }
  Nav().reference = saved;
  return out;
}

const Areas& Blank() {
  static const Areas blank{std::vector<int32_t>(kMaxNumericSlots, 0), std::string(sr::kScreenTextSize - 1, ' ')};
  return blank;
}

std::string Trim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

ReturnDiff DiffReturns(int32_t left, int32_t right) {
  ReturnDiff d;
  const Stored sides[2] = {ReadReturn(left), ReadReturn(right)};
  for (int s = 0; s < 2; ++s) {
    auto it = sides[s].find(sr::kTaxpayerScreenId);
    const Areas& tp = it == sides[s].end() ? Blank() : it->second;
    d.on_file[s] = it != sides[s].end();
    d.needs_calc[s] = tp.text[tp::kCalcStatus] == 'C' || tp.text[tp::kCalculatedOnce] != '1';
    d.names[s] = Trim(tp.text.substr(static_cast<size_t>(tp::kName), 45));
    d.summary[s].assign(tp.numeric.begin() + tp::kSummarySlot, tp.numeric.begin() + tp::kSummarySlot + tp::kSummaryCount);
    // The calculation's record holds its remark list in its first slots, ended by a 0.
    auto calc = sides[s].find(screens::IdOf(screens::kScreenCALC));
    for (size_t i = 0; calc != sides[s].end() && i < kRemarkSlots && calc->second.numeric[i] != 0; ++i) {
      d.remarks[s].push_back(calc->second.numeric[i]);
    }
  }
  for (const NamedForm& form : NamedForms()) {
    // The letters on file in either return, in order (blank for a form kept once).
    std::set<char> letters;
    for (const Stored& side : sides) {
      for (auto it = side.lower_bound(form.id); it != side.end() && it->first.compare(0, 5, form.id) == 0; ++it) {
        letters.insert(it->first[5]);
      }
    }
    for (char letter : letters) {
      const std::string id = form.id + letter;
      const Areas* areas[2];
      for (int s = 0; s < 2; ++s) {
        auto it = sides[s].find(id);
        areas[s] = it == sides[s].end() ? &Blank() : &it->second;
      }
      for (size_t p = 0; p < form.pages.size(); ++p) {
        const NamedPage& page = form.pages[p];
        for (size_t n = 0; n < page.fields.size(); ++n) {
          const NamedField& f = page.fields[n];
          const int owner = static_cast<int>(p) * kOwnerScale + static_cast<int>(n);
          DiffLine line;
          line.page = page.code;
          line.letter = letter;
          line.field = f.name;
          line.label = f.label;
          if (f.numeric) {
            if (f.slot >= form.slots || form.slot_owner[static_cast<size_t>(f.slot)] != owner) continue;
            line.amount = true;
            line.decimals = f.decimals;
            line.left = areas[0]->numeric[static_cast<size_t>(f.slot)];
            line.right = areas[1]->numeric[static_cast<size_t>(f.slot)];
            if (line.left == line.right) continue;
          } else {
            if (f.offset < 0 || f.offset >= form.chars || form.byte_owner[static_cast<size_t>(f.offset)] != owner) continue;
            line.left_text = Trim(areas[0]->text.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width)));
            line.right_text = Trim(areas[1]->text.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width)));
            if (line.left_text == line.right_text) continue;
          }
          d.lines.push_back(std::move(line));
        }
      }
    }
  }
  return d;
}

std::string GroupedAmount(int64_t value, int decimals) {
  const bool negative = value < 0;
  uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (decimals > 0 && digits.size() <= static_cast<size_t>(decimals)) {
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  }
  std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), ",");
  std::string out = (negative ? "-" : "") + whole;
  if (decimals > 0) out += "." + digits.substr(digits.size() - static_cast<size_t>(decimals));
  return out;
}

}  // namespace store
