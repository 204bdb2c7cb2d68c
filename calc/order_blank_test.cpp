// Tests of the order blank's handler: the order's amounts in cents, the checks of the
// quantities and the two choices, and the payment-card number kept out of the instance
// whenever it is saved.
#include "calc/order_blank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc/calc_state.h"
#include "calc/framework.h"
#include "console/fields.h"
#include "screens/area_o010.h"
#include "store/nav.h"
#include "store/screen_records.h"

namespace calc {
namespace {
namespace ob = screens::area_o010;

class OrderBlank : public ::testing::Test {
 protected:
  void SetUp() override {
    store::ResetScreenRecords();
    store::ResetNavigation();
    console::ResetFields();
    ResetCalc();
    store::UseRec(store::ScreenBuffer());
  }
  void TearDown() override { ResetCalc(); }
  void PutText(int area, const std::string& s) { std::memcpy(Text() + area - 1, s.data(), s.size()); }
  std::string Field(int area, int width) { return std::string(Text() + area - 1, static_cast<size_t>(width)); }
  // The field check of code 4 for a typed number or text; returns the message.
  std::string Check(int special, int32_t value, const std::string& typed = "") {
    console::FieldState& f = console::Fields();
    f.cur.special = special;
    f.new_value = value;
    f.display_buffer = typed;
    f.error_message.clear();
    OrderBlankHandler(4);
    return f.error_message;
  }
};

TEST_F(OrderBlank, TheOrdersAmounts) {
  struct Case {
    int32_t quantities[5];
    std::string state;
    int32_t items, shipping, tax, total;
  } kCases[] = {
      {{0, 0, 0, 0, 0}, "IL", 0, 0, 0, 0},
      {{1, 0, 0, 0, 0}, "NY", 4900, 500, 0, 5400},
      // Shipped to IL: 6.25 % of the items, rounded half up to the cent.
      {{1, 0, 0, 0, 0}, "IL", 4900, 500, 306, 5706},     // 306.25
      {{1, 1, 2, 0, 1}, "il", 13300, 500, 831, 14631},  // 831.25; the state in any case
      {{0, 0, 0, 1, 0}, "IL", 1900, 500, 119, 2519},    // 118.75
      {{999, 999, 999, 999, 999}, "IL", 13686300, 500, 855394, 14542194},
      // A negative quantity (stored by an older version) orders nothing.
      {{-3, 0, 0, 0, 0}, "NY", 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    for (int i = 0; i < 5; ++i) Slot(ob::kQuantity1 + i) = c.quantities[i];
    PutText(ob::kState, c.state);
    EXPECT_EQ(OrderBlankHandler(3), 1);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Slot(ob::kAmount1 + i), c.quantities[i] > 0 ? c.quantities[i] * kOrderPrices[i] : 0);
    }
    EXPECT_EQ(Slot(ob::kItemsTotal), c.items) << c.state;
    EXPECT_EQ(Slot(ob::kShipping), c.shipping) << c.state;
    EXPECT_EQ(Slot(ob::kSalesTax), c.tax) << c.items;
    EXPECT_EQ(Slot(ob::kOrderTotal), c.total) << c.items;
  }
  // Quantities far beyond the range (imported) saturate instead of wrapping.
  SetUp();
  Slot(ob::kQuantity1) = INT32_MAX;
  Slot(ob::kQuantity2) = INT32_MAX;
  OrderBlankHandler(3);
  EXPECT_EQ(Slot(ob::kAmount1), INT32_MAX);
  EXPECT_EQ(Slot(ob::kOrderTotal), INT32_MAX);
}

TEST_F(OrderBlank, FieldChecks) {
  struct Case {
    int special;
    int32_t value;
    std::string typed;
    std::string message;
  } kCases[] = {
      {1, 0, "", ""},
      {1, 999, "", ""},
      {1, 1000, "", "MUST BE 0 thru 999"},
      {1, -1, "", "MUST BE 0 thru 999"},
      {2, 1, "", ""},
      {2, 2, "", ""},
      {2, 0, "", "MUST BE 1 or 2"},
      {2, 3, "", "MUST BE 1 or 2"},
      {4, 1, "", ""},
      {4, 4, "", ""},
      {4, 0, "", "MUST BE 1 thru 4"},
      {4, 5, "", "MUST BE 1 thru 4"},
      {3, 0, "5105-1051-0510-5100 ", ""},
      {3, 0, "5105 1051 0510 5100", ""},
      {3, 0, "4222222222222", ""},          // 13 digits
      {3, 0, "                    ", ""},  // none
      {3, 0, "422222222222", "CARD NUMBER: 13 TO 19 DIGITS"},       // 12 digits
      {3, 0, "12345678901234567890", "CARD NUMBER: 13 TO 19 DIGITS"},  // 20 digits
      {3, 0, "5105-1051-0510-510X", "CARD NUMBER: 13 TO 19 DIGITS"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Check(c.special, c.value, c.typed), c.message) << c.special << " " << c.value << " " << c.typed;
  }
}

TEST_F(OrderBlank, TheCardNumberLeavesTheInstanceBeforeEverySave) {
  EXPECT_EQ(OrderBlankHandler(0), 1);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE ORDER BLANK");
  const std::string card = "5105-1051-0510-5100 ";
  PutText(ob::kCardNumber, card);
  PutText(ob::kName, "JANE DOE");
  // Before the save: the string area no longer holds the number; memory does.
  EXPECT_NE(OrderBlankHandler(9), 0);
  EXPECT_EQ(Field(ob::kCardNumber, ob::kCardNumberWidth), std::string(20, ' '));
  EXPECT_EQ(OrderBlankCardNumber(), card);
  EXPECT_EQ(Field(ob::kName, 8), "JANE DOE");
  // After the save the visit shows it again; the next save takes it out again.
  OrderBlankHandler(8);
  EXPECT_EQ(Field(ob::kCardNumber, ob::kCardNumberWidth), card);
  OrderBlankHandler(9);
  EXPECT_EQ(Field(ob::kCardNumber, ob::kCardNumberWidth), std::string(20, ' '));
  // A later visit (the other page) reads the instance without it and shows it from memory.
  store::ClrRec(store::ScreenBuffer());
  OrderBlankHandler(2);
  EXPECT_EQ(Field(ob::kCardNumber, ob::kCardNumberWidth), card);
  EXPECT_FALSE(store::ScreenBuffer().changed);
  // Blanking the field forgets the number.
  PutText(ob::kCardNumber, std::string(20, ' '));
  OrderBlankHandler(9);
  EXPECT_EQ(OrderBlankCardNumber(), "");
}

TEST_F(OrderBlank, ACardNumberFoundOnFileIsTakenOutAtTheNextSave) {
  // An instance that holds a number (imported): it is moved to memory and the instance is
  // marked changed, so that leaving the screen writes it back without the number.
  store::ScreenBuffer().exists = true;
  PutText(ob::kCardNumber, "4222222222222       ");
  OrderBlankHandler(2);
  EXPECT_TRUE(store::ScreenBuffer().changed);
  EXPECT_EQ(OrderBlankCardNumber(), "4222222222222       ");
  OrderBlankHandler(9);
  EXPECT_EQ(Field(ob::kCardNumber, ob::kCardNumberWidth), std::string(20, ' '));
}

TEST_F(OrderBlank, AnEraseForgetsTheCardNumber) {
  PutText(ob::kCardNumber, "4222222222222");
  OrderBlankHandler(9);
  ASSERT_NE(OrderBlankCardNumber(), "");
  EXPECT_NE(OrderBlankHandler(10), 0);
  EXPECT_EQ(OrderBlankCardNumber(), "");
}

}  // namespace
}  // namespace calc
