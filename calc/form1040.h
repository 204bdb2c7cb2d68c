// The handlers of Form 1040: page 1 (screens E, I and A, one stored instance: exemptions,
// income, adjustments, adjusted gross income) and page 2 (screens T, C, O and P, one stored
// instance: deductions, exemptions, tax, credits, other taxes, payments, refund or amount
// owed). Their rows in the table of forms name the screens (screens::kScreenE ..); both
// address their page through the current buffer.
#pragma once

#include <cstdint>

namespace calc {

// Code 0 sets the erase prompt, code 3 recomputes the page and its Summary values; every
// code answers 1.
int Form1040Page1Handler(int code);
int Form1040Page2Handler(int code);

// Writes a description field that carries an amount at its end (lines 30 and 53): the
// amount already formatted at the end of the field is taken off, the description before it
// is kept, and the amount, when not 0, is formatted anew into the end of the field.
void AmountIntoDescription(char* field, int width, int32_t amount);

}  // namespace calc
