// Movement between fields on a small screen of fields on several rows: table order with
// wrapping, left and right along rows, up and down to the field nearest the goal column with
// ties to the earlier field, first and last, and fields that take no part.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/field_desc.h"
#include "console/fields.h"
#include "console/keyboard.h"

namespace console {
namespace {

struct Place {
  int column, row, entry_class;
};

// Field  1: (10,3)  2: (40,3)
//        3: (10,5)  4: (30,5) class 2  5: (50,5)
//        6: (20,8) display only  7: (25,8)  8: (35,8)
const std::vector<Place> kScreen = {{10, 3, 1}, {40, 3, 1}, {10, 5, 1}, {30, 5, 2},
                                    {50, 5, 1}, {20, 8, 0}, {25, 8, 1}, {35, 8, 1}};

class FieldMoveTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(kScreen); }
  void TearDown() override { ResetFields(); }
  void Use(const std::vector<Place>& places) {
    ResetFields();
    table.assign(places.size() * kFieldDescSize, 0);
    for (size_t i = 0; i < places.size(); ++i) {
      FieldDesc d;
      d.column = places[i].column;
      d.row = places[i].row;
      d.width = 5;
      d.area = static_cast<int>(i + 1);
      d.entry_class = places[i].entry_class;
      ASSERT_TRUE(EncodeFieldDesc(d, &table[i * kFieldDescSize]));
    }
    Fields().table = table.data();
    Fields().field_count = Fields().last_field = static_cast<int>(places.size());
  }
  // Decodes every field, as showing a screen does.
  void DecodeAll() {
    for (int n = 1; n <= Fields().field_count; ++n) DecodeField(n);
  }
  std::vector<uint8_t> table;
};

TEST_F(FieldMoveTest, MovementKeys) {
  DecodeAll();
  struct Case {
    int from, goal, key, to, goal_after;
  } cases[] = {
      {2, 40, kKeyEnter, 3, 10},
      {3, 10, kKeyEnter, 5, 50},        // the class-2 field is skipped once decoded
      {8, 35, kKeyEnter, 1, 10},        // wraps from the last to the first
      {1, 10, kKeyTab, 2, 40},
      {2, 40, kKeyTab, 3, 10},          // leftmost field of the next row
      {5, 50, kKeyF10, 7, 25},          // the display-only field 6 takes no part
      {8, 35, kKeyTab, 1, 10},          // last field of the last row: the first entry field
      {3, 10, kKeyShiftTab, 2, 40},     // rightmost field of the previous row
      {5, 50, kKeyF9, 3, 10},
      {1, 10, kKeyShiftTab, 8, 35},     // the last entry field
      {1, 45, kKeyUp, 8, 45},           // top row: to the bottom row, nearest the goal
      {1, 30, kKeyF7, 7, 30},           // 25 and 35 are equally near: the earlier field
      {7, 25, kKeyUp, 3, 25},
      {8, 10, kKeyDown, 1, 10},         // bottom row: to the top row
      {2, 40, kKeyDown, 5, 40},
      {5, 40, kKeyF8, 8, 40},
      {5, 50, kKeyCtrlHome, 1, 10},
      {5, 50, kKeyCtrlPgUp, 1, 10},
      {3, 10, kKeyCtrlEnd, 8, 35},
      {3, 10, kKeyCtrlPgDn, 8, 35},
  };
  for (const auto& c : cases) {
    Fields().cursor_field = c.from;
    Fields().goal_column = c.goal;
    EXPECT_TRUE(MoveField(c.key)) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(Fields().cursor_field, c.to) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(Fields().goal_column, c.goal_after) << "from " << c.from << " key " << c.key;
  }
}

TEST_F(FieldMoveTest, OtherKeysAreNoMovement) {
  Fields().cursor_field = 3;
  Fields().goal_column = 10;
  for (int key : std::vector<int>{kKeyF1, kKeyF2, kKeyPgUp, kKeyPgDn, kKeyEsc, 'a', kKeyLeft, kKeyRight}) {
    EXPECT_FALSE(MoveField(key)) << key;
    EXPECT_EQ(Fields().cursor_field, 3);
  }
}

TEST_F(FieldMoveTest, VerticalMovementKeepsTheGoalColumn) {
  DecodeAll();
  Fields().cursor_field = 2;
  Fields().goal_column = 40;
  MoveField(kKeyDown);
  EXPECT_EQ(Fields().cursor_field, 5);  // 50 is nearer 40 than 10
  MoveField(kKeyDown);
  EXPECT_EQ(Fields().cursor_field, 8);  // 35 is nearer 40 than 25
  MoveField(kKeyDown);
  EXPECT_EQ(Fields().cursor_field, 2);
  EXPECT_EQ(Fields().goal_column, 40);
}

TEST_F(FieldMoveTest, ClassTwoFieldTakesPartUntilDecoded) {
  Fields().cursor_field = 3;
  MoveField(kKeyEnter);
  EXPECT_EQ(Fields().cursor_field, 4);
  DecodeField(4);
  Fields().cursor_field = 3;
  MoveField(kKeyEnter);
  EXPECT_EQ(Fields().cursor_field, 5);
}

TEST_F(FieldMoveTest, FirstOffsetSkipsTheSelectorField) {
  DecodeAll();
  Fields().first_offset = 1;
  struct Case {
    int from, key, to;
  } cases[] = {
      {8, kKeyEnter, 2}, {8, kKeyTab, 2}, {5, kKeyCtrlHome, 2}, {2, kKeyShiftTab, 8},
      {2, kKeyCtrlEnd, 8}, {2, kKeyUp, 7}, {3, kKeyUp, 2},  // field 1 is not a candidate
  };
  for (const auto& c : cases) {
    Fields().cursor_field = c.from;
    Fields().goal_column = 10;
    MoveField(c.key);
    EXPECT_EQ(Fields().cursor_field, c.to) << "from " << c.from << " key " << c.key;
  }
  ASSERT_TRUE(FirstEntryField());
  EXPECT_EQ(Fields().cursor_field, 2);
  EXPECT_EQ(Fields().goal_column, 40);
}

TEST_F(FieldMoveTest, LastFieldBoundsTheMovement) {
  DecodeAll();
  Fields().last_field = 5;
  Fields().cursor_field = 5;
  MoveField(kKeyEnter);
  EXPECT_EQ(Fields().cursor_field, 1);
  MoveField(kKeyCtrlEnd);
  EXPECT_EQ(Fields().cursor_field, 5);
  Fields().goal_column = 25;
  MoveField(kKeyDown);  // rows 3 and 5 only
  EXPECT_EQ(Fields().cursor_field, 1);
}

TEST_F(FieldMoveTest, NoEntryFieldLeavesTheCursor) {
  Use({{10, 3, 0}, {20, 5, 0}, {30, 7, 2}});
  DecodeAll();
  EXPECT_FALSE(FirstEntryField());
  for (int key : std::vector<int>{kKeyUp, kKeyDown, kKeyEnter, kKeyTab, kKeyShiftTab, kKeyCtrlHome, kKeyCtrlEnd}) {
    Fields().cursor_field = 2;
    EXPECT_TRUE(MoveField(key)) << key;
    EXPECT_EQ(Fields().cursor_field, 2) << key;
  }
}

TEST_F(FieldMoveTest, OneRowWrapsWithinItself) {
  Use({{10, 4, 1}, {30, 4, 1}, {50, 4, 1}});
  Fields().cursor_field = 3;
  Fields().goal_column = 32;
  MoveField(kKeyUp);  // no other row: the same row, nearest the goal
  EXPECT_EQ(Fields().cursor_field, 2);
  MoveField(kKeyTab);
  EXPECT_EQ(Fields().cursor_field, 3);
  MoveField(kKeyTab);
  EXPECT_EQ(Fields().cursor_field, 1);
}

}  // namespace
}  // namespace console
