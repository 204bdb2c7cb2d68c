// Tests of the return export and import: the JSON reader on good and bad text, a round trip
// into a fresh directory compared buffer by buffer, every refusal of bad input leaving the
// files untouched, replacing a return, and the room check of the screen data file.
#include "store/export.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "lio/lio.h"
#include "platform/file.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/export_json.h"
#include "store/export_testing.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace store {
namespace {

// ---- the JSON reader ----

TEST(ExportJson, ReadsValuesWithBytesAndExactIntegers) {
  json::Value v;
  std::string error;
  ASSERT_TRUE(json::Parse(R"( {"a": [1, -0, 9223372036854775807, -9223372036854775808, 1.5, 2e3, true, false, null],
                     "s": "q\"\\\/\b\f\n\r\t\u0000\u00fFz", "e": {}, "f": []} )",
                          v, &error))
      << error;
  ASSERT_EQ(v.kind, json::Value::Kind::kObject);
  const json::Value* a = v.Find("a");
  ASSERT_TRUE(a && a->items.size() == 9);
  EXPECT_EQ(a->items[0].number, 1);
  EXPECT_EQ(a->items[1].number, 0);
  EXPECT_EQ(a->items[2].number, INT64_MAX);
  EXPECT_FALSE(a->items[2].overflow);
  EXPECT_EQ(a->items[3].number, INT64_MIN);
  EXPECT_FALSE(a->items[4].integral);
  EXPECT_EQ(a->items[4].text, "1.5") << "a number keeps its text as written";
  EXPECT_FALSE(a->items[5].integral);
  EXPECT_TRUE(a->items[6].boolean);
  EXPECT_EQ(a->items[8].kind, json::Value::Kind::kNull);
  EXPECT_EQ(v.Find("s")->text, std::string("q\"\\/\b\f\n\r\t\0\xFFz\x7F", 13));
  EXPECT_EQ(v.Find("e")->kind, json::Value::Kind::kObject);
  EXPECT_EQ(v.Find("f")->line, 2);

  ASSERT_TRUE(json::Parse("[9223372036854775808, -9223372036854775809, 123456789012345678901234567890]", v, &error))
      << error;
  for (const auto& item : v.items) EXPECT_TRUE(item.overflow && item.integral);
}

TEST(ExportJson, RefusesMalformedTextSayingWhere) {
  struct Case {
    std::string text, message;
  } cases[] = {
      {"", "line 1, column 1: the text ends where a value is expected"},
      {"{\"a\": 1,}", "a member name"},
      {"{\"a\" 1}", "':' expected"},
      {"[1, 2", "the text ends where ',' is expected"},
      {"[1 2]", "',' expected"},
      {"[01]", "may not start with 0"},
      {"[-01]", "may not start with 0"},
      {"[1.]", "after the decimal point"},
      {"[1e]", "in the exponent"},
      {"[-]", "a digit expected"},
      {"[tru]", "unexpected character"},
      {"[1,]", "unexpected character"},
      {"{} x", "line 1, column 4: text after the end of the value"},
      {"\n\n  [\"abc", "line 3, column 8: the text ends inside a string"},
      {"[\"a\\x\"]", "unknown escape \\x"},
      {"[\"\\u12\"]", "4 hexadecimal digits"},
      {"[\"\\u0100\"]", "beyond 00FF"},
      {"[\"\\uD83D\\uDE00\"]", "beyond 00FF"},
      {"[\"a\tb\"]", "control character"},
      {"[\"caf\xC3\xA9\"]", "line 1, column 6: a byte above 127"},
      {"\n[1, x, \"\x81\"]", "line 2, column 5: unexpected character"},  // the earlier fault
      {"[1] \x81", "line 1, column 5: a byte above 127"},
      {std::string(100, '[') + std::string(100, ']'), "line 1, column 66: values nested too deeply"},
  };
  for (const Case& c : cases) {
    json::Value v;
    std::string error;
    EXPECT_FALSE(json::Parse(c.text, v, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
  }
  json::Value v;
  std::string error;
  std::string deep = std::string(json::kMaxDepth + 1, '[') + std::string(json::kMaxDepth + 1, ']');
  EXPECT_TRUE(json::Parse(deep, v, &error)) << error;
}

TEST(ExportJson, ReadsTheStreamedArrayOneElementAtATime) {
  const std::string text = "{\"a\": {\"x\": [1]},\n \"list\": [{\"k\": 1}, 2,\n [3]], \"b\": \"z\"}";
  std::vector<std::string> seen;
  auto member = [&](const std::string& name, json::Value& v) {
    seen.push_back("member " + name + " " + json::KindName(v.kind) + " of " + std::to_string(v.items.size()));
  };
  auto element = [&](size_t i, json::Value& v) {
    seen.push_back("element " + std::to_string(i) + " " + json::KindName(v.kind) + " line " + std::to_string(v.line));
  };
  std::string error;
  ASSERT_TRUE(json::ReadObject(text, "list", member, element, &error)) << error;
  EXPECT_EQ(seen, (std::vector<std::string>{"member a an object of 1", "member list an array of 0",
                                            "element 0 an object line 2", "element 1 a number line 2",
                                            "element 2 an array line 3", "member b a string of 0"}));
  seen.clear();
  EXPECT_FALSE(json::ReadObject("[1]", "list", member, element, &error));
  EXPECT_NE(error.find("line 1, column 1: the file must hold one JSON object"), std::string::npos) << error;
  // What came before a fault has been handed on.
  seen.clear();
  EXPECT_FALSE(json::ReadObject("{\"list\": [1, 2, }", "list", member, element, &error));
  EXPECT_EQ(seen.size(), 3u);
}

TEST(ExportJson, WritesEveryByteSoThatItReadsBack) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string out;
  json::AppendString(out, all);
  for (char c : out) EXPECT_TRUE(c >= 32 && c <= 126) << static_cast<int>(c);
  EXPECT_NE(out.find("\\u001f"), std::string::npos);
  EXPECT_NE(out.find("\\u00ff"), std::string::npos);
  EXPECT_NE(out.find("!\\\"#"), std::string::npos) << "quote escaped";
  EXPECT_NE(out.find("[\\\\]"), std::string::npos) << "backslash escaped";
  json::Value v;
  std::string error;
  ASSERT_TRUE(json::Parse(out, v, &error)) << error;
  EXPECT_EQ(v.text, all);
}

// ---- export and import over data directories (store/export_testing.h) ----

TEST_F(ExportDir, RoundTripGivesByteIdenticalInstancesAndSearchKeys) {
  Open(src_);
  // Every byte the stored format carries, at the ends of the areas; slots at both ends and
  // past the one-byte index; extreme values; selectors and a long chain.
  std::string odd;
  for (int c = 1; c < 256; ++c) {
    if (c != 0x1F && c != 0xFF) odd += static_cast<char>(c);
  }
  std::string tp_text = "JONES   1" + std::string(100, ' ') + odd.substr(0, 200);
  tp_text.resize(511, ' ');
  tp_text += '\x80';  // the last character of the area
  Put(7, "0010  ", 0, {{0, 1}, {1, 2}, {249, INT32_MIN}, {250, INT32_MAX}, {309, -1}}, tp_text);
  Put(7, "W010 A", 0, {{0, 5}, {129, 6}}, odd.substr(200) + "   \"\\ ");
  Put(7, "W010 B", 0, {}, std::string(767, 'x') + "y");
  Put(7, "W020  ", 0, {{3, 4}}, "   leading blanks");
  Put(7, "CALC  ", 0, {{1, 1}}, "");
  PutReturn(99999, "ZZ~ ~", 1);
  PutReturn(1, "A", -2);
  Close();
  std::vector<std::string> before = Dump(src_);
  ASSERT_EQ(before.size(), 9u + 3u + 2u);  // 9 instances, 3 search keys and the 2 end keys

  std::string json = Export(src_);
  std::string dst = NewDir("dst");
  ASSERT_TRUE(Import(dst, json, false));
  EXPECT_EQ(Dump(dst), before);
  DataCheckReport check = CheckDataDir(dst);
  EXPECT_TRUE(check.ok()) << (check.ok() ? "" : FormatFault(check.faults[0]));
  EXPECT_EQ(check.returns, 3);
  EXPECT_EQ(check.instances, 9);
  EXPECT_EQ(Export(dst), json);
  EXPECT_EQ(Dump(src_), before) << "the export wrote nothing";

  // Only the returns asked for, in that order.
  std::string two = Export(src_, {99999, 1});
  EXPECT_LT(two.find("\"reference\": 99999"), two.find("\"reference\": 1,"));
  EXPECT_EQ(two.find("\"reference\": 7"), std::string::npos);
  std::string json2, error;
  EXPECT_FALSE(ExportReturns(src_, {1, 2}, json2, &error));
  EXPECT_EQ(error, "return 2 is not on file");
}

TEST_F(ExportDir, ExportFormatIsAsDocumented) {
  Open(src_);
  Put(42, "0010  ", 0, {{1, 3}, {300, -5}}, "SMITH   2\x81x");
  Put(42, "W010 A", 0, {{5, 2147483647}}, "ACME \"Q\"");
  Close();
  EXPECT_EQ(Export(src_),
            "{\"format\": \"taxdesk returns\", \"version\": 1, \"returns\": [\n"
            "  {\"reference\": 42, \"search_key\": \"SMITH\",\n"
            "   \"taxpayer\": {\"numeric\": {\"1\": 3, \"300\": -5}, \"text\": \"SMITH   2\\u0081x\"},\n"
            "   \"instances\": [\n"
            "    {\"screen\": \"W010\", \"selector\": \"A\", \"instance\": 0, \"numeric\": {\"5\": 2147483647}, "
            "\"text\": \"ACME \\\"Q\\\"\"}\n"
            "   ]}\n"
            "]}\n");
  std::string dst = NewDir("dst");
  EXPECT_EQ(Export(dst), "{\"format\": \"taxdesk returns\", \"version\": 1, \"returns\": []}\n");
}

// A valid file of one return (43) whose pieces the bad cases replace.
std::string OneReturn(const std::string& ret_members, const std::string& instance = "") {
  std::string inst = instance.empty() ? R"({"screen": "W010", "selector": "A", "numeric": {"5": 100}, "text": "X"})" : instance;
  return R"({"format": "taxdesk returns", "version": 1, "returns": [{)" + ret_members +
         R"(, "instances": [)" + inst + "]}]}";
}
const std::string kGoodReturn = R"("reference": 43, "search_key": "BROWN", "taxpayer": {"numeric": {"1": 1}, "text": "BROWN   1"})";

TEST_F(ExportDir, BadInputIsRefusedNamingTheFieldAndWritesNothing) {
  Open(src_);
  PutReturn(42, "SMITH ", 100);
  Close();
  const std::string tp = R"("reference": 43, "search_key": "BROWN", "taxpayer": )";
  struct Case {
    std::string json, message;
  } cases[] = {
      {"{\"format\": \"taxdesk returns\", \"version\": 1, \"returns\": [", "malformed JSON: line 1"},
      {OneReturn(kGoodReturn) + " x", "text after the end"},
      {R"({"format": "other", "version": 1, "returns": []})", "the file: format: must be \"taxdesk returns\""},
      {R"({"format": "taxdesk returns", "version": 2, "returns": []})", "the file: version: must be 1"},
      {R"({"format": "taxdesk returns", "version": 1})", "the file: returns: missing"},
      {R"({"format": "taxdesk returns", "version": 1, "returns": [], "extra": 1})", "unknown member \"extra\""},
      {OneReturn(R"("reference": 0, "search_key": "B", "taxpayer": {"text": "B"})"), "returns[0] (line 1), reference: must be 1 thru 99999"},
      {OneReturn(R"("reference": 100000, "search_key": "B", "taxpayer": {"text": "B"})"), "reference: must be 1 thru 99999"},
      {OneReturn(R"("reference": 4.5, "search_key": "B", "taxpayer": {"text": "B"})"), "reference: must be a whole number"},
      {OneReturn(R"("reference": "43", "search_key": "B", "taxpayer": {"text": "B"})"), "reference: must be a number, not a string"},
      {OneReturn(kGoodReturn + ", \"colour\": 1"), "return 43: unknown member \"colour\""},
      {OneReturn(R"("reference": 43, "search_key": "BROWN")"), "return 43, taxpayer record: missing"},
      {OneReturn(R"("reference": 43, "taxpayer": {"text": "BROWN"})"), "return 43, search_key: missing"},
      {OneReturn(R"("reference": 43, "search_key": "GREEN", "taxpayer": {"text": "BROWN"})"),
       "return 43, search_key: \"GREEN\" does not match the taxpayer record's text at 0..5 (\"BROWN\")"},
      {OneReturn(R"("reference": 43, "search_key": " B", "taxpayer": {"text": " B"})"), "search_key: may not be blank"},
      {OneReturn(R"("reference": 43, "search_key": "~B", "taxpayer": {"text": "~B"})"), "search_key: may not be blank"},
      {OneReturn(R"("reference": 43, "search_key": "SEVENXX", "taxpayer": {"text": "SEVENXX"})"), "search_key: must be 1 to 6"},
      {OneReturn(R"("reference": 43, "search_key": "B\u0001", "taxpayer": {"text": "B\u0001"})"), "search_key: must be printable"},
      {OneReturn(tp + R"({"numeric": {"310": 1}, "text": "BROWN"})"),
       "return 43, taxpayer record, numeric slot \"310\": beyond the 310 slots (0..309)"},
      {OneReturn(tp + R"({"text": "BROWN)" + std::string(508, ' ') + "\"}"),
       "return 43, taxpayer record, text: 513 characters, longer than the 512-character string area"},
      {OneReturn(tp + R"({"text": "BROWN", "notes": ""})"), "return 43, taxpayer record: unknown member \"notes\""},
      {OneReturn(kGoodReturn, R"({"screen": "W2", "numeric": {"5": 1}})"),
       "return 43, instances[0] (line 1), screen: \"W2\" is not a screen id of the program"},
      {OneReturn(kGoodReturn, R"({"numeric": {"5": 1}})"), "return 43, instances[0] (line 1), screen: missing"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "selector": "a", "text": "X"})"), "selector: must be a blank or a letter A..Z"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "selector": "AB", "text": "X"})"), "selector: must be a blank or a letter A..Z"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "instance": 10000, "text": "X"})"), "instance: must be 0 thru 9999"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "selector": "B", "numeric": {"130": 1}})"),
       "return 43, instance W010 selector \"B\" #0, numeric slot \"130\": beyond the 130 slots (0..129)"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "numeric": {"-1": 1}})"), "numeric slot \"-1\": the slot index must be"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "numeric": {"05": 1}})"), "numeric slot \"05\": the slot index must be"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "numeric": {"5": 1, "5": 2}})"), "numeric slot \"5\": given twice"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "numeric": {"5": 2147483648}})"),
       "numeric slot \"5\": must be within the signed 32-bit range"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "numeric": {"5": -2147483649}})"), "must be within the signed 32-bit range"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "numeric": {"5": 99999999999999999999}})"), "must be within the signed 32-bit range"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "numeric": {"5": 1.0}})"), "must be a whole number"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "numeric": [1]})"), "numeric: must be an object"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "text": ")" + std::string(769, 'x') + "\"}"),
       "text: 769 characters, longer than the 768-character string area"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "text": "a\u001Fb"})"), "text: the byte 0x1F at offset 1 cannot be stored"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "text": "\u00FF"})"), "text: the byte 0xFF at offset 0 cannot be stored"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "text": "\u0000"})"), "text: the byte 0x00 at offset 0 cannot be stored"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "numeric": {"5": 0}, "text": "   "})"), "holds no data"},
      {OneReturn(kGoodReturn, R"({"screen": "0010", "text": "X"})"), "the taxpayer record belongs in \"taxpayer\""},
      {OneReturn(kGoodReturn, R"({"screen": "W020", "text": "X"}, {"screen": "W020 ", "selector": " ", "text": "Y"})"),
       "return 43, instance W020 selector \" \" #0: the instance is given twice"},
      // Keys the program never reads: they would be lost to the return.
      {OneReturn(kGoodReturn, R"({"screen": "W010", "selector": "A", "instance": 1, "text": "X"})"),
       "return 43, instance W010 selector \"A\" #1: the instance number must be 0"},
      {OneReturn(kGoodReturn, R"({"screen": "W020", "selector": "A", "text": "X"})"),
       "instance W020 selector \"A\" #0: the screen is kept once per return and takes no selector letter"},
      {OneReturn(kGoodReturn, R"({"screen": "W010", "text": "X"})"),
       "instance W010 selector \" \" #0: the screen's selector letter must be A to Z"},
      {R"({"format": "taxdesk returns", "version": 1, "returns": [{)" + kGoodReturn + "}, {" + kGoodReturn + "}]}",
       "return 43: reference: the return is given twice"},
      {OneReturn(R"("reference": 42, "search_key": "SMITH", "taxpayer": {"text": "SMITH"})"),
       "return 42: already on file (give --replace to replace it)"},
  };
  std::vector<Bytes> files = Files4(src_);
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_FALSE(Import(src_, c.json, false, &errors)) << c.json;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.json << "\n-> " << errors;
    EXPECT_EQ(Files4(src_), files) << c.json;
  }
  // The same return without its faults goes in.
  EXPECT_TRUE(Import(src_, OneReturn(kGoodReturn), false));
  EXPECT_TRUE(CheckDataDir(src_).ok());
}

TEST_F(ExportDir, ReplaceErasesTheOldReturnFirst) {
  Open(src_);
  PutReturn(42, "SMITH ", 100);
  Put(42, "W020  ", 0, {{1, 1}}, "only in the old return");
  PutReturn(50, "OTHER ", 5);
  Close();
  lio::LioInfo info;
  std::string json = OneReturn(R"("reference": 42, "search_key": "NEWKEY", "taxpayer": {"text": "NEWKEY  4"})");
  std::string errors;
  ASSERT_FALSE(Import(src_, json, false, &errors));
  ASSERT_TRUE(Import(src_, json, true, &errors)) << errors;
  DataCheckReport check = CheckDataDir(src_);
  EXPECT_TRUE(check.ok()) << (check.ok() ? "" : FormatFault(check.faults[0]));
  EXPECT_EQ(check.returns, 2);
  EXPECT_EQ(check.instances, 4);  // 42's taxpayer record and W-2, 50's two
  std::string out = Export(src_);
  EXPECT_EQ(out.find("SMITH"), std::string::npos) << out;
  EXPECT_EQ(out.find("only in the old return"), std::string::npos) << out;
  EXPECT_NE(out.find("\"search_key\": \"NEWKEY\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"search_key\": \"OTHER\""), std::string::npos) << out;
  // No record was lost: the four instances hold four records, the erased ones are free.
  Open(src_);
  ASSERT_EQ(lio::lioStat(Files().ScDF, info), 0);
  Close();
  EXPECT_EQ(info.in_use, 4);
}

TEST_F(ExportDir, AnImportBeyondTheRoomOfTheDataFileWritesNothing) {
  // 1100 returns of 5 instances of 6 records each, and a taxpayer record: 34,100 records.
  std::string json = R"({"format": "taxdesk returns", "version": 1, "returns": [)";
  std::string full_text(768, 'x');
  std::string numeric = "{";
  for (int s = 0; s < 130; ++s) numeric += (s ? ", \"" : "\"") + std::to_string(s) + "\": 1000000";
  numeric += "}";
  for (int r = 1; r <= 1100; ++r) {
    json += (r > 1 ? ",\n" : "\n") + std::string("{\"reference\": ") + std::to_string(r) +
            R"(, "search_key": "K", "taxpayer": {"text": "K"}, "instances": [)";
    for (char sel = 'A'; sel <= 'E'; ++sel) {
      json += std::string(sel > 'A' ? ", " : "") + R"({"screen": "W010", "selector": ")" + sel +
              R"(", "numeric": )" + numeric + R"(, "text": ")" + full_text + "\"}";
    }
    json += "]}";
  }
  json += "]}";
  std::vector<Bytes> files = Files4(src_);
  std::string errors;
  EXPECT_FALSE(Import(src_, json, false, &errors));
  EXPECT_NE(errors.find("the screen data file has room for 32767 more records; the import needs 34100"), std::string::npos)
      << errors;
  EXPECT_EQ(Files4(src_), files);
}

}  // namespace
}  // namespace store
