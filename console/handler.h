// The per-screen handler: one function per form, called with a code that says what the
// caller is doing, answering a 16-bit value. The field editor calls it for special fields
// (codes 4 and 7), the screen loop and the dispatcher around a visit (0..10), the complete
// calculation over the stored instances (3, 11..13). What each code asks and what its
// answer means is docs/handlers.md.
#pragma once

namespace console {

enum HandlerCode : int {
  kVisitStart = 0,     // a visit starts: set the erase prompt; answer the screen's kind
  kAskSelector = 1,    // ask for the selector letter; non-zero when one was taken
  kPrepare = 2,        // the instance was read or erased: prepare it (the letter in offset 0)
  kRecompute = 3,      // recompute the derived values and the form's Summary values
  kCheckField = 4,     // check the special field just typed; refuse it with the error message
  kMayLeave = 5,       // the user leaves: 0 keeps them on the screen (error message set)
  // 6 is not used.
  kShowField = 7,      // a special field is about to be shown: 0 hides it
  kAfterSave = 8,      // the instance was saved: pass its values on to another form
  kMaySave = 9,        // the user leaves: non-zero saves the instance
  kMayErase = 10,      // an erase was confirmed: non-zero erases the stored instance
  kCalcBegin = 11,     // the complete calculation, before a form's instances: clear its totals
  kCalcEach = 12,      // the complete calculation, once per stored instance: add its results
  kCalcEnd = 13,       // the complete calculation, after the last instance: finish the totals
};

// code is a HandlerCode; the answer is a 16-bit value whose meaning depends on the code.
using Handler = int (*)(int code);

}  // namespace console
