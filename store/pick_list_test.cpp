// The pick-list engine over a list of a known number of rows: scrolling only in the middle,
// the end found by a failed fetch, paging, and an empty list.
#include "store/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/video.h"
#include "platform/terminal.h"

namespace store {
namespace {

int g_rows = 0;
int g_ring[kPickRing];
int g_fetches = 0;

int Fetch(int direction, int index) {
  ++g_fetches;
  int from = g_ring[((direction < 0 ? index + 1 : index - 1) % kPickRing + kPickRing) % kPickRing];
  int row = from + direction;
  if (row < 0 || row >= g_rows) return 0;
  g_ring[index % kPickRing] = row;
  return 1;
}

void Paint(PickList& l, int index, bool lit) {
  PickPaintRow(l, index, lit, std::string(lit ? "->" : "  ") + "row " + std::to_string(g_ring[index % kPickRing]));
}

class PickListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    console::AttachTerminal(&term);
    l.left = 5; l.top = 5; l.right = 48; l.bottom = 16;
    l.list_top = 7; l.list_bottom = 13;
    l.title = "  Type of Printer";
    l.fetch = Fetch;
    l.paint = Paint;
    g_ring[kPickRing - 1] = -1;
    g_fetches = 0;
  }
  void TearDown() override { console::ResetConsole(); }
  // The row texts of the list window's five lines.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (int r = 8; r <= 12; ++r) {
      std::string t = console::RowText(r).substr(6, 10);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      out.push_back(t);
    }
    return out;
  }
  platform::HeadlessTerminal term;
  PickList l;
};

TEST_F(PickListTest, SevenRowsScrollInTheMiddleAndFindTheEnd) {
  g_rows = 7;
  PickOpen(l);
  EXPECT_EQ(l.last_fetched, 4);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"->row 0", "  row 1", "  row 2", "  row 3", "  row 4"}));
  struct Step {
    int selected, top, last_valid;
  } expect[] = {{1, 0, kPickUnknownEnd}, {2, 0, kPickUnknownEnd}, {3, 1, kPickUnknownEnd}, {4, 2, kPickUnknownEnd},
                {4, 2, 6}, {5, 2, 6}, {6, 2, 6}, {6, 2, 6}};
  for (const auto& e : expect) {
    term.PushKey(console::kKeyDown);
    ASSERT_EQ(PickStep(l), 1);
    EXPECT_EQ(l.selected, e.selected);
    EXPECT_EQ(l.top_row, e.top);
    EXPECT_EQ(l.last_valid, e.last_valid);
  }
  EXPECT_EQ(Shown(), (std::vector<std::string>{"  row 2", "  row 3", "  row 4", "  row 5", "->row 6"}));
  // Back up: the highlight walks to the middle, then the list scrolls down again.
  for (int i = 0; i < 6; ++i) {
    term.PushKey(console::kKeyUp);
    PickStep(l);
  }
  EXPECT_EQ(l.selected, 0);
  EXPECT_EQ(l.top_row, 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"->row 0", "  row 1", "  row 2", "  row 3", "  row 4"}));
  PickClose(l);
}

TEST_F(PickListTest, PagingMovesUpToFiveRows) {
  g_rows = 40;
  PickOpen(l);
  term.PushKey(console::kKeyPgUp);
  PickStep(l);
  EXPECT_EQ(l.selected, 0);
  term.PushKey(console::kKeyPgDn);
  PickStep(l);
  EXPECT_EQ(l.selected, 5);
  term.PushKey(console::kKeyF6);
  PickStep(l);
  EXPECT_EQ(l.selected, 10);
  EXPECT_EQ(Shown()[2], "->row 10");  // the highlight stays on the middle line
  term.PushKey(console::kKeyF5);
  PickStep(l);
  EXPECT_EQ(l.selected, 5);
  PickClose(l);
}

TEST_F(PickListTest, EmptyListAndOtherKeys) {
  g_rows = 0;
  PickOpen(l);
  EXPECT_EQ(l.last_fetched, -1);
  for (int k : {console::kKeyDown, console::kKeyUp, console::kKeyPgDn, console::kKeyPgUp}) {
    term.PushKey(k);
    EXPECT_EQ(PickStep(l), 1);
    EXPECT_EQ(l.selected, 0);
  }
  term.PushKey(console::kKeyEnter);
  EXPECT_EQ(PickStep(l), 0);
  EXPECT_EQ(l.key, console::kKeyEnter);
  PickClose(l);
}

TEST_F(PickListTest, TypedAnswerIsUpperCase) {
  g_rows = 3;
  l.input_width = 6;
  l.prompt = "  or enter existing or new selector letter:  ";
  PickOpen(l);
  term.PushKeys({'b', console::kKeyEnter});
  EXPECT_EQ(PickStep(l), 0);
  EXPECT_EQ(l.input, "B");
  term.PushKeys({console::kKeyEnter});
  EXPECT_EQ(PickStep(l), 0);
  EXPECT_EQ(l.input, "");
  PickClose(l);
}

// A list of 30 sorted names (AA, AB, AC, BA, ..., JC) found by their first letters.
std::vector<std::string> g_names;

int FetchName(int direction, int index) {
  ++g_fetches;
  int from = g_ring[PickSlot(direction < 0 ? index + 1 : index - 1)];
  int row = from + direction;
  if (row < 0 || row >= static_cast<int>(g_names.size())) return 0;
  g_ring[PickSlot(index)] = row;
  return 1;
}

int SeekName(const std::string& typed) {
  for (size_t i = 0; i < g_names.size(); ++i) {
    if (g_names[i].compare(0, typed.size(), typed) == 0) {
      g_ring[0] = static_cast<int>(i);
      return 1;
    }
  }
  return 0;
}

void PaintName(PickList& l, int index, bool lit) {
  PickPaintRow(l, index, lit, std::string(lit ? "->" : "  ") + g_names[static_cast<size_t>(g_ring[PickSlot(index)])]);
}

class PickSeekTest : public PickListTest {
 protected:
  void SetUp() override {
    PickListTest::SetUp();
    g_names.clear();
    for (int i = 0; i < 30; ++i) g_names.push_back({static_cast<char>('A' + i / 3), static_cast<char>('A' + i % 3)});
    l.fetch = FetchName;
    l.paint = PaintName;
    l.seek = SeekName;
    l.input_width = 6;
    l.prompt = "  or type a search key:  ";
    PickOpen(l);
  }
  void TearDown() override {
    PickClose(l);
    PickListTest::TearDown();
  }
  // Sends keys that end a step and runs the step.
  int Step(std::vector<int> keys) {
    term.PushKeys(keys);
    return PickStep(l);
  }
  // The name of the highlighted row, from the screen.
  std::string Lit() {
    for (const std::string& row : Shown()) {
      if (row.rfind("->", 0) == 0) return row.substr(2);
    }
    return "";
  }
  // The typed answer as the window shows it.
  std::string Answer() { return console::RowText(15).substr(6 + l.prompt.size(), 6); }
};

TEST_F(PickSeekTest, TypedLettersMoveTheListToTheFirstRowThatBeginsWithThem) {
  term.PushKey('d');  // typed letters move the list before the step ends
  term.PushKey('b');
  ASSERT_EQ(Step({console::kKeyDown}), 1);
  // "D" moved to DA, "DB" to DB; Down then went on from there.
  EXPECT_EQ(Lit(), "DC");
  // The next answer starts afresh; ENTER takes it, with the list on its first match.
  ASSERT_EQ(Step({'c', console::kKeyEnter}), 0);
  EXPECT_EQ(l.key, console::kKeyEnter);
  EXPECT_EQ(l.input, "C");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"  BB", "  BC", "->CA", "  CB", "  CC"}));
  EXPECT_EQ(l.selected, 0);
  EXPECT_EQ(term.beeps, 0);
}

TEST_F(PickSeekTest, FromTheMatchEveryRowBeforeAndAfterItFollowsInOrder) {
  ASSERT_EQ(Step({'d', console::kKeyEsc}), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"  CB", "  CC", "->DA", "  DB", "  DC"}));
  // Up to the first row: the highlight stays on the middle line while rows come in at the
  // top, then walks to the top line once the start is found.
  for (int k = 1; k <= 9; ++k) {
    ASSERT_EQ(Step({console::kKeyUp}), 1);
    EXPECT_EQ(Lit(), g_names[static_cast<size_t>(9 - k)]) << k;
  }
  EXPECT_EQ(Shown(), (std::vector<std::string>{"->AA", "  AB", "  AC", "  BA", "  BB"}));
  EXPECT_EQ(l.first_valid, l.selected);
  ASSERT_EQ(Step({console::kKeyUp}), 1);
  EXPECT_EQ(Lit(), "AA");
  // Down to the last row and past it, every name in order; the end is found on the way.
  std::vector<std::string> seen;
  for (int k = 0; k < 32; ++k) {
    Step({console::kKeyDown});
    if (seen.empty() || seen.back() != Lit()) seen.push_back(Lit());
  }
  std::vector<std::string> after(g_names.begin() + 1, g_names.end());
  EXPECT_EQ(seen, after);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"  IB", "  IC", "  JA", "  JB", "->JC"}));
}

TEST_F(PickSeekTest, MatchesNearTheEndsFillTheWindowFromTheOtherSide) {
  struct Case {
    std::vector<int> typed;
    std::vector<std::string> shown;
  } cases[] = {
      {{'j', 'c'}, {"  IB", "  IC", "  JA", "  JB", "->JC"}},  // the last row
      {{'a', 'b'}, {"  AA", "->AB", "  AC", "  BA", "  BB"}},  // the second
      {{'a'}, {"->AA", "  AB", "  AC", "  BA", "  BB"}},       // the first
  };
  for (const Case& c : cases) {
    std::vector<int> keys = c.typed;
    keys.push_back(console::kKeyEsc);
    ASSERT_EQ(Step(keys), 0);
    EXPECT_EQ(Shown(), c.shown) << c.shown[0];
  }
  // From the first row, a page down and back up lands on it again.
  Step({console::kKeyPgDn});
  EXPECT_EQ(Lit(), "BC");
  Step({console::kKeyPgUp});
  EXPECT_EQ(Lit(), "AA");
}

TEST_F(PickSeekTest, RefusedCharactersBackspaceAndNumbers) {
  // "DX" begins no row: the X is refused, the list stays on DA. Backspace to nothing keeps it.
  ASSERT_EQ(Step({'d', 'x', console::kKeyEsc}), 0);
  EXPECT_EQ(term.beeps, 1);
  EXPECT_EQ(l.input, "D");
  EXPECT_EQ(Lit(), "DA");
  ASSERT_EQ(Step({'e', 'c', console::kKeyBackspace, console::kKeyEsc}), 0);
  EXPECT_EQ(l.input, "E");
  EXPECT_EQ(Lit(), "EA");
  // A typed answer that begins with a digit is a number: digits only, and the list stays.
  ASSERT_EQ(Step({'1', '2', 'a', '3', console::kKeyEnter}), 0);
  EXPECT_EQ(term.beeps, 2);
  EXPECT_EQ(l.input, "123");
  EXPECT_EQ(Answer(), "123   ");
  EXPECT_EQ(Lit(), "EA");
  // A blank first, and a seventh character, are refused too.
  ASSERT_EQ(Step({' ', 'a', 'a', 'a', 'a', 'a', 'a', 'a', console::kKeyEnter}), 0);
  EXPECT_EQ(term.beeps, 2 + 1 + 5);  // "AA" leads on; each further "A" begins no row
  EXPECT_EQ(l.input, "AA");
}

}  // namespace
}  // namespace store
