// Instances stored straight into the open data files for the benchmarks: a taxpayer record, a
// W-2, and one instance of each form of the calculation's order that the full return's file
// (bench/full_return.h) does not hold.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace bench {

// Instance id of the current return: the given slots and the text from offset 0, saved.
inline void Put(const char* id, std::initializer_list<std::pair<int, int32_t>> slots, const char* text) {
  store::ScreenBuf& b = store::ScreenBuffer();
  store::GetRec(b, id, 0);
  for (auto [slot, value] : slots) b.numeric[slot] = value;
  std::memcpy(b.text, text, std::strlen(text));
  b.changed = true;
  store::PutRec(b, false);
}

// Return ref with its taxpayer record and search key, filing status status.
inline void AddTaxpayer(int32_t ref, char status) {
  store::Nav().reference = ref;
  store::GetTp();
  char* t = store::TaxpayerBuf().text;
  std::memcpy(t, "SMITH ", 6);
  t[store::tp::kFilingStatus] = status;
  std::memcpy(t + store::tp::kName, "JOHN AND MARY SMITH", 19);
  std::memcpy(t + store::tp::kTaxpayerSsn, "123-45-6789", 11);
  std::memcpy(t + store::tp::kSpouseSsn, "987-65-4321", 11);
  store::PutTp();
  store::PutSrch("SMITH ");
  store::GetTp();
}

// A W-2 in cents: its letter, whose it is, the wages and the withholding and social security
// and Medicare amounts that follow from them.
inline void AddW2(char letter, char owner, int32_t wages) {
  char id[7] = "W010  ";
  id[5] = letter;
  char text[3] = {letter, owner, 0};
  Put(id, {{12, wages}, {11, wages / 7}, {5, wages}, {1, wages * 62 / 1000}, {16, wages}, {3, wages * 145 / 10000},
           {18, wages / 20}},
      text);
}

// The forms of the calculation's order that the full return's file does not hold (the client
// invoice and other income), one instance each with a few amounts, for the current return.
inline void AddOtherForms() {
  const char* singles[] = {"W080  ", "W020  "};
  for (const char* id : singles) Put(id, {{2, 1500}, {4, 250}, {9, 75}}, "Y");
}

}  // namespace bench
