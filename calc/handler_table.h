// The table of forms: the handler of every screen-table entry that the calculation library
// serves (the data-entry screens, the order blank and the complete calculation), and nothing
// else registers a handler of a form. What F4 prints for a screen is the printing code's
// (print/print_lists.h). Entries whose form
// is not built yet are not in it (the shell shows them as not yet available).
#pragma once

#include <span>

#include "console/handler.h"

namespace calc {

using console::Handler;

struct FormDef {
  int screen;          // screen-table index (screens::kScreen...)
  Handler handler;
};

// Every entry of the table, in the order the families of forms list them.
std::span<const FormDef> Forms();

// Makes forms the table that Forms, FormFor and HandlerFor read, and so the complete
// calculation (tests: a test form's row beside the program's rows); an empty span restores
// the program's table. forms must outlive its use. The shell's screen table takes its
// handlers from Forms once, at its first use.
void SetForms(std::span<const FormDef> forms);

// The entry of screen-table index (0..115), or null.
const FormDef* FormFor(int index);

// The handler of screen-table index (0..115), or null.
Handler HandlerFor(int index);

}  // namespace calc
