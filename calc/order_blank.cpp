// The order blank handler: line amounts from the quantities and the unit prices, shipping,
// sales tax and the total, all in cents; the checks of the quantities and the two choices;
// and the payment-card number, which is taken out of the instance before every save and
// kept in memory, so that no data file ever holds it.
#include "calc/order_blank.h"

#include <cstring>

#include "calc/arith.h"
#include "calc/calc_state.h"
#include "calc/framework.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_o010.h"
#include "store/nav.h"

namespace calc {
namespace {
namespace ob = screens::area_o010;

// Special-field numbers of the checked fields.
constexpr int kSpecialQuantity = 1;
constexpr int kSpecialDiskettes = 2;
constexpr int kSpecialCard = 3;
constexpr int kSpecialPayment = 4;

const int kQuantity[kOrderItems] = {ob::kQuantity1, ob::kQuantity2, ob::kQuantity3, ob::kQuantity4, ob::kQuantity5};
const int kAmount[kOrderItems] = {ob::kAmount1, ob::kAmount2, ob::kAmount3, ob::kAmount4, ob::kAmount5};
static_assert(ob::kDisketteSize == 8 && ob::kPayment == 9 && ob::kState == 11,
              "the order blank keeps the places its printout reads");


char* CardField() { return Text() + ob::kCardNumber - 1; }

bool AllBlank(const char* s, int n) {
  for (int i = 0; i < n; ++i) {
    if (s[i] != ' ' && s[i] != '\0') return false;
  }
  return true;
}

// Takes the card number out of the string area into memory; the field is left blank.
void TakeCardOut() {
  char* field = CardField();
  if (AllBlank(field, ob::kCardNumberWidth)) Calc().order_blank_card.clear();
  else Calc().order_blank_card.assign(field, ob::kCardNumberWidth);
  std::memset(field, ' ', ob::kCardNumberWidth);
}

// Shows the card number kept in memory in the field again.
void PutCardBack() {
  if (!Calc().order_blank_card.empty()) std::memcpy(CardField(), Calc().order_blank_card.data(), ob::kCardNumberWidth);
}

void Compute() {
  int32_t items = 0;
  for (int i = 0; i < kOrderItems; ++i) {
    const int32_t quantity = NonNeg(Slot(kQuantity[i]));
    Slot(kAmount[i]) = Clamp(static_cast<int64_t>(quantity) * kOrderPrices[i]);
    items = Add(items, Slot(kAmount[i]));
  }
  Slot(ob::kItemsTotal) = items;
  Slot(ob::kShipping) = items > 0 ? kOrderShippingCents : 0;
  const char* state = Text() + ob::kState - 1;
  const bool taxed = (state[0] & 0xDF) == kOrderTaxState[0] && (state[1] & 0xDF) == kOrderTaxState[1];
  Slot(ob::kSalesTax) = taxed ? MulDiv(kOrderTaxRate, items, 10000) : 0;
  Slot(ob::kOrderTotal) = Add(Add(items, Slot(ob::kShipping)), Slot(ob::kSalesTax));
}

// A card number: blank, or 13 to 19 digits with blanks or hyphens between them.
bool CardNumberValid(const std::string& typed) {
  int digits = 0;
  for (char c : typed) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c != ' ' && c != '-') return false;
  }
  return digits == 0 || (digits >= 13 && digits <= 19);
}

void CheckField() {
  console::FieldState& f = console::Fields();
  const int32_t v = f.new_value;
  switch (f.cur.special) {
    case kSpecialQuantity:
      if (v < 0 || v > kOrderMaxQuantity) f.error_message = "MUST BE 0 thru 999";
      break;
    case kSpecialDiskettes:
      if (v < 1 || v > 2) f.error_message = "MUST BE 1 or 2";
      break;
    case kSpecialPayment:
      if (v < 1 || v > 4) f.error_message = "MUST BE 1 thru 4";
      break;
    case kSpecialCard:
      if (!CardNumberValid(f.display_buffer)) f.error_message = "CARD NUMBER: 13 TO 19 DIGITS";
      break;
    default:
      break;
  }
}

}  // namespace

const std::string& OrderBlankCardNumber() { return Calc().order_blank_card; }

int OrderBlankHandler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Nav().erase_prompt = "ERASE ORDER BLANK";
      return 1;
    case console::kPrepare: {
      // A stored instance never holds a card number; one found there (imported, or from an
      // older version) is taken into memory and the instance marked changed, so that the
      // next save removes it from the file.
      if (!AllBlank(CardField(), ob::kCardNumberWidth)) {
        TakeCardOut();
        store::CurrentBuf().changed = true;
      }
      PutCardBack();
      return 1;
    }
    case console::kRecompute:
      Compute();
      return 1;
    case console::kCheckField:
      CheckField();
      return 1;
    case console::kMaySave:
      TakeCardOut();
      return 1;
    case console::kAfterSave:
      // Saved without it: a visit that goes on (the menu left with ESC) shows it again, and
      // the next save takes it out again first.
      PutCardBack();
      return 1;
    case console::kMayErase:
      Calc().order_blank_card.clear();
      return 1;
    default:
      return 1;
  }
}

}  // namespace calc
