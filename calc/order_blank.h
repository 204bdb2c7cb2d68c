// The order blank ("O010", screens ORDER and ORD2): the order form for copies and updates of
// TAXDESK, filled in with no return selected. The payment-card number typed on it is kept in
// memory for the printout only and never reaches the data files.
#pragma once

#include <cstdint>
#include <string>

namespace calc {

int OrderBlankHandler(int code);

// The unit prices of the five items, in cents, and the other charges of an order.
inline constexpr int kOrderItems = 5;
inline constexpr int32_t kOrderPrices[kOrderItems] = {4900, 2900, 1500, 1900, 2500};
inline constexpr int32_t kOrderShippingCents = 500;     // per order with any item
inline constexpr int32_t kOrderTaxRate = 625;           // 6.25 %, in hundredths of a per cent
inline constexpr const char* kOrderTaxState = "IL";     // orders shipped there pay sales tax
inline constexpr int32_t kOrderMaxQuantity = 999;

// The card number as typed (blank-padded to its field's width), or "" when none was typed
// in this run; the order blank's printout takes it from here.
const std::string& OrderBlankCardNumber();

}  // namespace calc
