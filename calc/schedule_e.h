// The handlers of Schedule E: one rental or royalty property per instance letter ("E010" +
// A..Z), the totals of the properties ("E020"), partnerships and S corporations ("E030"),
// estates and trusts ("E040"), and REMICs with the summary ("E050"). Each property keeps
// its own result in Summary, so the totals never read another instance.
#pragma once

#include <cstdint>

namespace calc {

// A rental or royalty property ("E010" with a letter). Code 2 shows the descriptions of
// other expenses typed on the other properties of the same printed page (A-C, D-F, ...)
// where this property has none, and code 5 blanks them again, so a description is stored
// only where it was typed. Code 3 computes lines 19 to 23, the property's result in
// Summary and the rental gains and losses of all properties.
int ScheduleERentalHandler(int code);
// The totals of Part I ("E020"): lines 24 to 26 from Summary.
int ScheduleETotalsHandler(int code);
// Part II ("E030"): five partnerships or S corporations; code 4 checks the P/S letter.
int ScheduleEPartnershipsHandler(int code);
// Part III ("E040"): three estates or trusts.
int ScheduleEEstatesHandler(int code);
// Parts IV and V ("E050"): a REMIC, the farm rental income and the Schedule E total.
int ScheduleESummaryHandler(int code);

// Summary's Schedule E total (line 18 of Form 1040) from the five results of the pages, and
// the presence bits of the page whose instance is in the screen buffer set (it has data) or
// cleared.
void ScheduleETotal(int32_t bits);

// The complete calculation, before it visits the stored properties: the result and
// presence bit of every letter with no property on file are cleared, and the totals are
// worked out again from the 26 results.
// A result can be left behind by an instance that moved to another letter or went away
// without its screen's erase; it would otherwise count as a property for good.
void ForgetRentalsNotOnFile();


}  // namespace calc
