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

}  // namespace
}  // namespace store
