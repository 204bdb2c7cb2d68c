// txutil copy, diff and status --remarks. A joint return (tests/fixtures/full_return.json)
// copied whole, the copy turned into married filing separately with one more W-2, both
// calculated: diff names exactly the lines in which the two named exports differ, and its
// bottom lines are those of txutil calc. Then the refusals of copy and diff, which write
// nothing, and the remarks of several returns grouped by remark.
#include "tools/txutil/txutil_whatif.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "calc/framework.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "store/data_files.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "tools/txutil/txutil_commands.h"

namespace {

using nlohmann::json;

// What one txutil command left behind: its exit status and its two texts. Commands run in this
// process through txutil::Run, so whatever the store keeps in globals carries over from one call
// to the next.
struct Ran {
  int status;
  std::string out, err;
};
Ran Txutil(const std::vector<std::string>& args) {
  Ran r;
  r.status = txutil::Run(args, r.out, r.err);
  return r;
}

class Whatif : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::MakeTempDirectory("whatif.", root_).ok());
    dir_ = root_ + "/data";
    ASSERT_EQ(Txutil({"init", dir_}).status, 0);
  }
  // The reference in store::Nav() outlives the fixture object, so it goes back to 0 here;
  // otherwise the next test would start on the number this one used last.
  void TearDown() override {
    lio::lioInit();
    store::Nav().reference = 0;
    platform::RemoveDirectoryTree(root_);
  }
  // Brings in return 91, the number the tests then work with. A failed ASSERT leaves only this
  // helper, so the calling test still runs on.
  void Import() {
    Ran r = Txutil({"import", dir_, FULL_RETURN_FIXTURE});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Opens the store directly, for tests that write records without a command. TXDATA is set before
  // the store calls so that they find this test's directory. Pair it with Close before running
  // txutil again.
  void Open() {
    setenv("TXDATA", dir_.c_str(), 1);
    lio::lioInit();
    store::ResetScreenRecords();
    store::OpenFiles();
  }
  void Close() {
    store::CloseFiles();
    store::Nav().reference = 0;
    store::ResetScreenRecords();
  }
  // Reads at most 64 MiB (64 << 20 bytes). A failed read is recorded against the file's name, but
  // the test goes on.
  std::vector<uint8_t> Bytes(const char* name) {
    std::vector<uint8_t> b;
    EXPECT_TRUE(platform::ReadSmallFile(dir_ + "/" + name, 64u << 20, b).ok()) << name;
    return b;
  }
  // A snapshot of the four store files by name. Comparing two snapshots shows a change of even one
  // byte in any of them.
  std::map<std::string, std::vector<uint8_t>> Files() {
    std::map<std::string, std::vector<uint8_t>> m;
    for (const char* n : {store::kSearchFileName, store::kScreenDataName, store::kScreenKeyName, store::kPreparerFileName}) {
      m[n] = Bytes(n);
    }
    return m;
  }
  // The export holds just the return asked for, hence at(0). The result keeps its "reference"
  // entry, which lets an edited copy be imported over the same return.
  json Named(int ref) {
    Ran r = Txutil({"export", dir_, std::to_string(ref), "--named"});
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out).at("returns").at(0);
  }
  std::string root_, dir_;
};

// Every field of a named export's return: "PAGE|LETTER|field" -> its value ("" for blank or 0).
std::string Normal(const std::string& v) {
  // Matches an optional minus, zeros, an optional point and more zeros, and also empty text. So
  // "0.00", "-0" and "" all become "", while "0.50" and "10" stay as they are.
  static const std::regex zero("-?0*\\.?0*");
  return std::regex_match(v, zero) ? "" : v;
}
std::map<std::string, std::string> Fields(const json& ret) {
  std::map<std::string, std::string> m;
  for (auto& [page, body] : ret.items()) {
    // The reference differs between any two returns, so keeping it would show up as a false
    // difference.
    if (page == "reference" || page == "unnamed") continue;
    for (auto& [k, v] : body.items()) {
      // A nested object is a lettered form, giving keys such as "W2|C|wages". A plain value
      // belongs to a form without letters and leaves the middle part empty, as in
      // "TPI||filing_status".
      if (v.is_object()) {
        for (auto& [f, x] : v.items()) m[page + "|" + k + "|" + f] = Normal(x.get<std::string>());
      } else {
        m[page + "||" + k] = Normal(v.get<std::string>());
      }
    }
  }
  return m;
}

TEST_F(Whatif, ACopyTurnedSeparateDiffersInExactlyTheChangedLines) {
  Import();
  // Calculating before the copy matters: the first diff below runs with no calc in between, so it
  // passes only if the copy carries the calculated state along.
  ASSERT_EQ(Txutil({"calc", dir_}).status, 0);
  Ran copy = Txutil({"copy", dir_, "91", "92"});
  ASSERT_EQ(copy.status, 0) << copy.err;
  EXPECT_NE(copy.out.find("copied return 00091 to 00092 (SAM AND ALEX RIVERA)"), std::string::npos) << copy.out;
  Ran check = Txutil({"check", dir_});
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find("sound (2 returns"), std::string::npos) << check.out;
  // The copy is the original byte for byte but for its number, calculated as it was.
  auto raw = [&](int ref) {
    Ran r = Txutil({"export", dir_, std::to_string(ref)});
    json j = json::parse(r.out).at("returns").at(0);
    j.erase("reference");
    return j;
  };
  EXPECT_EQ(raw(92), raw(91));
  EXPECT_EQ(Txutil({"diff", dir_, "91", "92"}).out.find("no form line differs") != std::string::npos, true);

  // The copy becomes married filing separately, with a third W-2, through the named layout.
  json changed = Named(92);
  changed["TPI"]["filing_status"] = "3";
  // Return 91 has no W-2 with letter C, so each field filled in here exists on one side only,
  // which exercises lines whose left value is blank.
  changed["W2"]["C"] = {{"letter", "C"}, {"owner", "T"}, {"employer_name", "NIGHT DESK"},
                        {"wages", "5000.00"}, {"federal_withheld", "500.00"}};
  const std::string path = root_ + "/changed.json";
  const std::string file = json{{"format", "taxdesk returns"}, {"version", 1}, {"layout", "named"},
                                {"returns", json::array({changed})}}
                               .dump();
  ASSERT_TRUE(platform::WriteSmallFile(path, std::vector<uint8_t>(file.begin(), file.end()), true).ok());
  // Return 92 is already on file, so the import has to be told to replace it.
  Ran imported = Txutil({"import", dir_, path, "--replace"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The import changed return 92, and diff refuses a return not calculated since its last change.
  // The JSON is kept to check the bottom lines against.
  Ran calc = Txutil({"calc", dir_, "--json"});
  ASSERT_EQ(calc.status, 0) << calc.err;
  const json calculated = json::parse(calc.out).at("returns");

  Ran diff = Txutil({"diff", dir_, "91", "92", "--json"});
  ASSERT_EQ(diff.status, 0) << diff.err;
  const json d = json::parse(diff.out);
  // Every line of the two exports that differs, and no other.
  const auto left = Fields(Named(91)), right = Fields(Named(92));
  std::map<std::string, std::pair<std::string, std::string>> expected, got;
  // Walking both maps finds keys present on one side only; a key on both sides is just worked out
  // twice with the same result. Blank and zero were made equal by Normal, so an absent field
  // against "0.00" is no difference.
  for (const auto* side : {&left, &right}) {
    for (const auto& [k, v] : *side) {
      const std::string l = left.count(k) ? left.at(k) : "", r = right.count(k) ? right.at(k) : "";
      if (l != r) expected[k] = {l, r};
    }
  }
  for (const json& line : d.at("lines")) {
    const std::string key = line.at("form").get<std::string>() + "|" + line.at("letter").get<std::string>() + "|" +
                            line.at("field").get<std::string>();
    got[key] = {Normal(line.at("left").get<std::string>()), Normal(line.at("right").get<std::string>())};
  }
  EXPECT_EQ(got, expected);
  // Checked first because operator[] on a map would quietly insert an empty pair for a missing
  // key.
  ASSERT_TRUE(got.count("TPI||filing_status"));
  EXPECT_EQ(got["TPI||filing_status"], std::make_pair(std::string("2"), std::string("3")));
  EXPECT_EQ(got["W2|C|wages"], std::make_pair(std::string(""), std::string("5000.00"))) << "a form on one side only";
  // An amount's difference is right less left.
  for (const json& line : d.at("lines")) {
    // Only the new W-2's wages are checked here: 5000.00 less a blank, taken as zero, is 5000.00.
    if (line.at("field") != "wages" || line.at("letter") != "C") continue;
    EXPECT_EQ(line.at("difference").get<std::string>(), "5000.00");
  }

  // The bottom lines are those txutil calc computed for each return, and the tax changed.
  ASSERT_EQ(calculated.size(), 2u);
  // Pairs each bottom line's name in diff's JSON with the form1040 entry of calc's JSON that must
  // hold the same figure.
  const struct {
    const char* bottom;
    const char* form_line;
  } pairs[] = {{"total_tax", "line53_total_tax"}, {"refund", "line62_refund"}, {"amount_owed", "line64_amount_owed"},
               {"total_payments", "line60_total_payments"}, {"adjusted_gross_income", "line31_agi"}};
  for (const auto& p : pairs) {
    const json& b = d.at("bottom_lines").at(p.bottom);
    // Index 0 is return 91 and index 1 is return 92, so this relies on calc listing returns in
    // ascending order. Each bottom line is an array of left, right, and right less left.
    const long l = calculated.at(0).at("form1040").at(p.form_line).get<long>();
    const long r = calculated.at(1).at("form1040").at(p.form_line).get<long>();
    EXPECT_EQ(b.at(0).get<long>(), l) << p.bottom;
    EXPECT_EQ(b.at(1).get<long>(), r) << p.bottom;
    EXPECT_EQ(b.at(2).get<long>(), r - l) << p.bottom;
  }
  // Without a real change in tax, the loop above could pass on two identical returns.
  EXPECT_NE(d.at("bottom_lines").at("total_tax").at(0), d.at("bottom_lines").at("total_tax").at(1));

  // The text shows the same lines, one row each, under the bottom lines.
  Ran text = Txutil({"diff", dir_, "91", "92"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find(std::to_string(got.size()) + " lines differ"), std::string::npos) << text.out;
  EXPECT_LT(text.out.find("total tax"), text.out.find("TPI    filing_status")) << text.out;
  // The text form writes a blank amount as 0.00, groups thousands and signs the difference, unlike
  // the JSON. The filing status row below ends after its two values, since it is not an amount.
  EXPECT_TRUE(std::regex_search(text.out, std::regex("\nW2 C +wages +0\\.00 +5,000\\.00 +\\+5,000\\.00\n"))) << text.out;
  EXPECT_TRUE(std::regex_search(text.out, std::regex("\nTPI +filing_status +2 +3\n"))) << text.out;
}

TEST_F(Whatif, CopyRefusesAndWritesNothing) {
  Import();
  // Takes number 95, so the first case below meets a number in use. The snapshot follows this
  // copy, which is meant to write.
  ASSERT_EQ(Txutil({"copy", dir_, "91", "95"}).status, 0);
  const auto before = Files();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // A number that parses but lies outside 1 thru 99999 gives status 1; text that is no number, or
  // a missing argument, gives 2.
  const Case cases[] = {
      {{"91", "95"}, 1, "reference number 95 is already in use; nothing was copied"},
      {{"91", "91"}, 1, "reference number 91 is already in use"},
      {{"7", "96"}, 1, "return 7 is not on file; nothing was copied"},
      {{"91", "0"}, 1, "NEWREF 0 is out of range: a reference number is 1 thru 99999"},
      {{"91", "100000"}, 1, "NEWREF 100000 is out of range"},
      {{"0", "96"}, 1, "REF 0 is out of range"},
      {{"91", "9x"}, 2, "expected DIR REF NEWREF"},
      {{"91"}, 2, "expected DIR REF NEWREF"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"copy", dir_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.message);
    Ran r = Txutil(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Compared after every case, so the trace names the first refusal that wrote something.
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(Whatif, DiffRefusesAReturnNotCalculatedSinceItsLastChange) {
  Import();
  // Copied before any calculation, so neither return has one. Diff must name both in its message
  // rather than stop at the first.
  ASSERT_EQ(Txutil({"copy", dir_, "91", "92"}).status, 0);
  Ran never = Txutil({"diff", dir_, "91", "92"});
  EXPECT_EQ(never.status, 1);
  EXPECT_NE(never.err.find("return 91 (SAM AND ALEX RIVERA) was never calculated: run txutil calc first"),
            std::string::npos)
      << never.err;
  EXPECT_NE(never.err.find("return 92 (SAM AND ALEX RIVERA) was never calculated"), std::string::npos) << never.err;
  EXPECT_TRUE(never.out.empty()) << never.out;
  ASSERT_EQ(Txutil({"calc", dir_}).status, 0);
  // Return 92 changed on a screen after its calculation: its status says "calculate again".
  Open();
  // The reference selects the record, GetTp loads it into the shared taxpayer buffer, and PutTp
  // writes that buffer back.
  store::Nav().reference = 92;
  ASSERT_EQ(store::GetTp(), 1);
  store::TaxpayerBuf().text[store::tp::kFilingStatus] = '3';
  // Only the status is set to 'C'; the calculated-once mark stays, and the refusal expected is
  // "changed since", not "never calculated".
  store::TaxpayerBuf().text[store::tp::kCalcStatus] = 'C';
  ASSERT_TRUE(store::PutTp());
  Close();
  Ran changed = Txutil({"diff", dir_, "91", "92", "--json"});
  EXPECT_EQ(changed.status, 1);
  EXPECT_NE(changed.err.find("return 92 (SAM AND ALEX RIVERA) changed since its last calculation"), std::string::npos)
      << changed.err;
  EXPECT_EQ(changed.err.find("return 91"), std::string::npos) << changed.err;
  Ran missing = Txutil({"diff", dir_, "91", "93"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("return 93 is not on file"), std::string::npos) << missing.err;
  // Diff treats reference 0 as a bad argument, status 2, whereas copy answers the same number with
  // status 1.
  EXPECT_EQ(Txutil({"diff", dir_, "91", "0"}).status, 2);
}

TEST_F(Whatif, StatusRemarksGroupsTheReturnsByRemark) {
  struct Return {
    int32_t ref;
    const char* name;
    bool calculated;
    bool changed_since;
    std::vector<int> remarks;
  };
  // Remarks are listed out of order on purpose. The expected groups are remark 3 with 4, 9 and 30,
  // remark 12 with 4 and 30, and remark 24 with 30; then 21 has none and 15 was never calculated.
  const Return returns[] = {
      {4, "ANN ROE", true, false, {12, 3}},
      {9, "BOB DOE", true, true, {3}},
      {15, "CAL POE", false, false, {}},
      {21, "DOT LOE", true, false, {}},
      {30, "EVE MOE", true, false, {24, 12, 3}},
  };
  Open();
  for (const Return& r : returns) {
    store::Nav().reference = r.ref;
    // The result is not asserted because these returns are not on file yet.
    store::GetTp();
    char* t = store::TaxpayerBuf().text;
    std::memcpy(t, "KEY   ", 6);
    t[store::tp::kFilingStatus] = '1';
    std::memcpy(t + store::tp::kName, r.name, std::strlen(r.name));
    t[store::tp::kCalculatedOnce] = r.calculated ? '1' : ' ';
    // The && binds before the ?:, so a return never calculated also gets 'C'. Only the
    // calculated-once mark tells 15 from 9.
    t[store::tp::kCalcStatus] = r.calculated && !r.changed_since ? ' ' : 'C';
    ASSERT_TRUE(store::PutTp());
    store::PutSrch("KEY   ");
    if (!r.calculated) continue;
    store::ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, "CALC  ", 0);
    // Remark numbers fill the CALC record from its first numeric slot, in the order given.
    for (size_t i = 0; i < r.remarks.size(); ++i) b.numeric[i] = r.remarks[i];
    ASSERT_TRUE(store::PutRec(b, true));
  }
  Close();
  Ran s = Txutil({"status", dir_, "--remarks"});
  ASSERT_EQ(s.status, 0) << s.err;

  // The output as groups: each heading and the returns under it, in order.
  std::vector<std::pair<std::string, std::vector<int32_t>>> got;
  // A return's row is two spaces, five digits, two spaces and text, such as "  00004  ANN ROE";
  // any other line that is not empty counts as a heading.
  std::regex entry("  (\\d{5})  (.*)");
  size_t at = 0;
  while (at < s.out.size()) {
    size_t end = s.out.find('\n', at);
    const std::string line = s.out.substr(at, end - at);
    at = end + 1;
    std::smatch m;
    if (line.empty()) continue;
    if (std::regex_match(line, m, entry)) {
      // A row before the first heading has no group, and back() on an empty vector is undefined.
      ASSERT_FALSE(got.empty()) << line;
      got.back().second.push_back(std::stoi(m[1]));
      const Return* r = nullptr;
      for (const Return& x : returns) r = x.ref == std::stoi(m[1]) ? &x : r;
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(m[2].str().rfind(r->name, 0), 0u) << line;
      // Return 15 has status 'C' too but must not carry this marker, as it has no calculation to
      // be out of date.
      EXPECT_EQ(m[2].str().find("(C: changed since)") != std::string::npos, r->calculated && r->changed_since) << line;
    } else {
      got.push_back({line, {}});
    }
  }
  // The map puts remarks in ascending order, and the table's ascending references keep each group
  // sorted, which is the order the output must have.
  std::map<int, std::vector<int32_t>> by_remark;
  std::vector<int32_t> none, never;
  for (const Return& r : returns) {
    if (!r.calculated) never.push_back(r.ref);
    else if (r.remarks.empty()) none.push_back(r.ref);
    for (int n : r.remarks) by_remark[n].push_back(r.ref);
  }
  std::vector<std::pair<std::string, std::vector<int32_t>>> expected;
  for (const auto& [n, refs] : by_remark) {
    expected.push_back({"remark " + std::to_string(n) + ": " + calc::kRemarkTexts[n], refs});
  }
  expected.push_back({"calculated, no remarks:", none});
  expected.push_back({"never calculated:", never});
  EXPECT_EQ(got, expected) << s.out;
  EXPECT_EQ(Txutil({"status", dir_, "--remark"}).status, 2);
}

}  // namespace
