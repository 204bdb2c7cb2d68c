// The trail of the calculation, over the benchmarks' full returns (every form of the program)
// and a return with itemized deductions above the limitation's threshold: every step's amount is
// what its rule makes of its inputs and what the forms store; every amount a screen shows has
// its step; explaining writes nothing; txutil explain prints the walk from Form 1040 line 34
// down to the medical floor and the 3 % reduction.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/full_return.h"
#include "bench/stored_forms.h"
#include "calc/explain.h"
#include "calc/trail.h"
#include "platform/file.h"
#include "store/export_named.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "tests/full_returns_dir.h"
#include "tests/itemized_return.h"
#include "tests/stored_instances.h"
#include "tools/txutil/txutil_commands.h"

namespace {

using calc::trail::Place;

constexpr int kFullReturns = 2;
constexpr int32_t kItemizedRef = scenario::kItemizedRef;

std::map<std::string, std::vector<uint8_t>> DataFiles(const std::string& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const char* name : {"T91PT.SCH", "T91SC.DAT", "T91SC.KEY", "T91PR.DAT", "TOPTN.DAT"}) {
    std::vector<uint8_t> bytes;
    platform::ReadSmallFile(dir + "/" + name, size_t{16} << 20, bytes);
    files[name] = bytes;
  }
  return files;
}

class Explain : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scenario::MakeFullReturnsDir("explain.", kFullReturns, scenario::ItemizedReturn(), dir_);
    std::string out, err;
    ASSERT_EQ(txutil::Run({"calc", dir_}, out, err), 0) << err;
  }
  static void TearDownTestSuite() { platform::RemoveDirectoryTree(dir_); }

  // Opens the directory, records the trail of return ref and keeps the files open for reading
  // what is stored.
  static void Record(int32_t ref) {
    scenario::Open(dir_);
    store::Nav().reference = ref;
    ASSERT_EQ(store::GetTp(), 1);
    ASSERT_TRUE(calc::RecordTrail());
  }
  static int32_t StoredValue(const Place& p) {
    if (p.kind == Place::kSummary) return store::Summary()[p.slot];
    store::ScreenBuf& b = store::ThirdBuf();
    store::GetRec(b, p.IdText().c_str(), 0);
    return b.numeric[p.slot];
  }
  // Whether the place is stored: a Summary entry, or a slot of an instance on file (a form the
  // calculation runs without an instance computes its slots but keeps none of them).
  static bool Stored(const Place& p) {
    return p.kind == Place::kSummary || store::GetRec(store::ThirdBuf(), p.IdText().c_str(), 0) != 0;
  }
  static std::string NameText(const Place& p) {
    const calc::PlaceName n = calc::NameOf(p);
    if (p.kind == Place::kSummary) return "Summary " + std::to_string(p.slot) + " (" + n.line + ")";
    return n.code + (n.letter != ' ' ? std::string(".") + n.letter : "") + "." +
           (n.field.empty() ? "slot " + std::to_string(p.slot) : n.field) + " [" + p.IdText() + "]";
  }

  static inline std::string dir_;
};

// Every step: its amount is what its op makes of its inputs and, where its instance is on file,
// what the calculation stored; every input read the amount its place holds at the end (no form
// read a line before the form that sets it had its last word).
TEST_F(Explain, EveryStepHoldsAndEqualsWhatTheFormsStore) {
  for (int32_t ref : {1, 2, kItemizedRef}) {
    Record(ref);
    const calc::trail::Trail& t = calc::trail::Recorded();
    const std::vector<const calc::trail::Step*> steps = t.Latest();
    EXPECT_GT(steps.size(), 20u) << "return " << ref;
    for (const calc::trail::Step* s : steps) {
      const calc::trail::Input* in = t.InputsOf(*s);
      EXPECT_TRUE(calc::trail::Holds(*s, in)) << "return " << ref << ": " << NameText(s->target) << " = " << s->value
                                              << " is not " << calc::RuleText(t, *s);
      if (Stored(s->target)) {
        EXPECT_EQ(s->value, StoredValue(s->target)) << "return " << ref << ": " << NameText(s->target);
      }
      for (uint32_t i = 0; i < s->input_count; ++i) {
        if (in[i].place.kind == Place::kFigure || !Stored(in[i].place)) continue;
        EXPECT_EQ(in[i].value, StoredValue(in[i].place))
            << "return " << ref << ": " << NameText(s->target) << " read " << NameText(in[i].place);
      }
    }
    scenario::Close();
  }
}

// Every amount a screen shows (not typed) that is not 0 on a stored instance has its step.
TEST_F(Explain, EveryShownAmountHasItsStep) {
  for (int32_t ref : {1, kItemizedRef}) {
    const scenario::Instances stored = scenario::ReadAll(dir_);
    Record(ref);
    const calc::trail::Trail& t = calc::trail::Recorded();
    std::set<std::string> missing;
    for (const auto& [key, bytes] : stored) {
      if (std::stoi(key.substr(0, 5)) != ref) continue;
      const std::string id6 = key.substr(5, 6);
      const store::NamedForm* f = store::NamedFormOfId(id6.substr(0, 5));
      if (!f || f->taxpayer) continue;
      for (const store::NamedPage& page : f->pages) {
        for (const store::NamedField& field : page.fields) {
          if (!field.numeric || !field.shown_only) continue;
          const Place p = calc::trail::SlotPlace(id6.c_str(), field.slot);
          if (StoredValue(p) == 0 || t.Find(p)) continue;
          missing.insert(page.code + (id6[5] != ' ' ? std::string(".") + id6[5] : "") + "." + field.name);
        }
      }
    }
    // Every Summary entry a step read is made by a step of its own: the walk goes on to the
    // form that wrote it.
    for (const calc::trail::Step* s : t.Latest()) {
      const calc::trail::Input* in = t.InputsOf(*s);
      for (uint32_t i = 0; i < s->input_count; ++i) {
        if (in[i].place.kind == Place::kSummary && in[i].value != 0 && !t.Find(in[i].place)) {
          missing.insert("Summary " + std::to_string(in[i].place.slot));
        }
      }
    }
    std::string list;
    for (const std::string& m : missing) list += "  " + m + "\n";
    EXPECT_TRUE(missing.empty()) << "return " << ref << ": " << missing.size() << " shown amounts without a step:\n"
                                 << list;
    scenario::Close();
  }
}

// Explaining reads the files and writes none of them: byte for byte as before, also when the
// return is changed since its calculation (the dry calculation would write it back).
TEST_F(Explain, ExplainingWritesNothing) {
  std::string out, err;
  scenario::Open(dir_);
  store::Nav().reference = 1;
  ASSERT_EQ(store::GetTp(), 1);
  store::ScreenBuf& b = store::ScreenBuffer();
  store::GetRec(b, "W010 A", 0);
  b.numeric[2] += 100;  // the wages of W-2 A, a dollar more
  b.changed = true;
  ASSERT_TRUE(store::PutRec(b, false));
  store::TaxpayerBuf().text[store::tp::kCalcStatus] = 'C';
  store::PutTp();
  scenario::Close();
  const auto before = DataFiles(dir_);
  ASSERT_EQ(txutil::Run({"explain", dir_, "1", "O.total_tax"}, out, err), 0) << err;
  EXPECT_NE(out.find("changed since its last calculation"), std::string::npos) << out;
  ASSERT_EQ(txutil::Run({"explain", dir_, "1"}, out, err), 0) << err;
  Record(1);
  scenario::Close();
  const auto after = DataFiles(dir_);
  for (const auto& [name, bytes] : before) EXPECT_TRUE(bytes == after.at(name)) << name << " changed";
  ASSERT_EQ(txutil::Run({"calc", dir_, "1"}, out, err), 0) << err;
}

// Form 1040 line 34 of the itemized return walks down to Schedule A: the medical floor of
// 7.5 % and the 3 % reduction of the limitation worksheet, with the amounts the forms show.
TEST_F(Explain, LineThirtyFourWalksDownToTheMedicalFloorAndTheReduction) {
  std::string out, err;
  ASSERT_EQ(txutil::Run({"explain", dir_, std::to_string(kItemizedRef), "T.deduction"}, out, err), 0) << err;
  for (const char* expected :
       {"T Line 34: itemized or standard deduction = 27,250", "the larger: itemized 27,250 over standard 5,700: 27,250",
        "7.5 % of AGI 150,000 = 11,250", "medical 20,000 - floor 11,250 = 8,750, not below zero",
        "3 % of the AGI over it 50,000 = 1,500", "the smaller of 80 % 16,000 and 3 % 1,500: 1,500",
        "deductions 28,750 - reduction 1,500 = 27,250", "typed on AM"}) {
    EXPECT_NE(out.find(expected), std::string::npos) << "no \"" << expected << "\" in\n" << out;
  }
}

TEST_F(Explain, RefusesWhatItCannotExplain) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"explain", dir_, "1", "T"}, 2, "is not a line"},
      {{"explain", dir_, "1", "ZZ.agi"}, 2, "\"ZZ\" is not the menu code"},
      {{"explain", dir_, "1", "W2.wages"}, 2, "write W2.A.wages"},
      {{"explain", dir_, "1", "T.A.deduction"}, 2, "kept once per return"},
      {{"explain", dir_, "1", "T.no_such_field"}, 2, "has no field \"no_such_field\""},
      {{"explain", dir_, "1", "TPI.names"}, 2, "is a text field"},
      {{"explain", dir_, "777", "T.deduction"}, 1, "return 777 is not on file"},
      {{"explain", dir_, "1", "T.deduction", "--depth", "0"}, 2, "--depth takes"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(txutil::Run(c.args, out, err), c.status) << c.args[3];
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

}  // namespace
