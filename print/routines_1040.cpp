// The print routines of Form 1040 pages 1 and 2: they read the stored pages ("1040A",
// "1040B"), the taxpayer record and the return's preparer, turn answers into the form's
// check marks and notes in the work text, and print the page's sections. The work text
// places below are those the page templates print (print/templates/form1040_page*.tpl).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "print/driver.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_0010.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/area_prep.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace print {
namespace {

namespace tpi = screens::area_0010;
namespace p1 = screens::area_1040a;
namespace p2 = screens::area_1040b;
namespace prep = screens::area_prep;

// A string field's first byte (the screen sources count string positions from 1).
constexpr int At(int area) { return area - 1; }

// Filing status numbers of the taxpayer record.
constexpr int kSingle = 1;
constexpr int kJoint = 2;
constexpr int kSeparate = 3;
constexpr int kHeadOfHousehold = 4;
constexpr int kWidow = 5;

// Work text of page 1.
namespace w1 {
constexpr int kCampaignYou = 0;      // Yes, No: 0, 1
constexpr int kCampaignSpouse = 2;   // Yes, No: 2, 3
constexpr int kStatusBoxes = 4;      // boxes 1..5: 4..8
constexpr int kYearSpouseDied = 9;   // 2 characters
constexpr int kBox6a = 11;
constexpr int kBox6b = 12;
constexpr int kUnder1 = 13;          // the six dependents' boxes: 13..18
constexpr int kBox6d = 19;
constexpr int kLine7Note = 20;       // 3 characters: "DCB" or a fill
constexpr int kLine21aNote = 23;     // "D" or a fill
constexpr int kSpouseName = 48;      // 40 characters
constexpr int kSpouseSsn = 88;       // 11 characters
constexpr int kSeparateSpouseName = 100;  // 17 characters
constexpr int kQualifyingPerson = 120;    // 30 characters
}  // namespace w1

// Work text of page 2.
namespace w2 {
constexpr int kBoxes33 = 0;          // 33a: 65 or over, blind, spouse 65 or over, spouse blind; 33b; 33c
constexpr int kItemizeAnyway = 6;    // "IE", 2 characters
constexpr int kTaxMethod = 8;        // line 38 a..d: 8..11
constexpr int kForm4970 = 12;
constexpr int kForm4972 = 13;
constexpr int kOtherCredits = 14;    // line 44 a..d: 14..17
constexpr int kRecapture = 18;       // line 49 a..c: 18..20
constexpr int kWithheld1099 = 21;
constexpr int kOtherPayments = 22;   // line 59 a, b: 22, 23
constexpr int kSelfEmployed = 24;
constexpr int kFillFrom = 30;        // a fill through 128 before section 1: the leaders of
constexpr int kFillEnd = 129;        // lines 45 (30..54) and 60 (112..127)
constexpr int kRrta = 68;            // 4 characters, line 50
constexpr int kNoticeFrom = 30;      // blanks through 134 before section 2, then the proof
constexpr int kNoticeEnd = 135;      // notice in three pieces of 35 at 30, 65, 100
constexpr int kNoticePiece = 35;
constexpr int kDateSigned = 135;     // 8 characters, MM/DD/YY
constexpr int kPreparerDate = 150;   // 8 characters
constexpr int kSpouseOccupation = 160;  // 25 characters
constexpr int kSpouseDateSigned = 185;  // 8 characters
}  // namespace w2

constexpr const char* kNotice[3] = {"THIS PRINTOUT OF FORM 1040 IS NOT", "ACCEPTABLE TO THE IRS.  SEE \"IRS",
                                    "REQUIREMENTS\" IN USER MANUAL."};

char* WorkText(int at) { return Work().text + at; }
void Copy(int at, const char* from, int n) { std::memcpy(WorkText(at), from, static_cast<size_t>(n)); }
void Put(int at, const char* text) { Copy(at, text, static_cast<int>(std::strlen(text))); }
void Fill(char* at, int n) { std::memset(at, FillChar(), static_cast<size_t>(n)); }

// A box of the form: "X" for a yes answer ("Y") or a check field's mark ("X").
char Mark(char answer) { return answer == 'Y' || answer == 'X' ? 'X' : ' '; }
// The Yes and No boxes of a yes/no answer at at and at + 1.
void MarkYesNo(int at, char answer) {
  *WorkText(at) = answer == 'Y' ? 'X' : ' ';
  *WorkText(at + 1) = answer == 'N' ? 'X' : ' ';
}
char MarkAmount(int32_t amount) { return amount != 0 ? 'X' : ' '; }

const char* TaxpayerText() { return store::TaxpayerBuf().text; }

// The filing status of the taxpayer record, 1..5; 0 for anything else, which marks no
// status box and prints no spouse.
int StoredFilingStatus() {
  const char c = TaxpayerText()[store::tp::kFilingStatus];
  return c >= '1' && c <= '5' ? c - '0' : 0;
}

bool Blank(const char* text, int n) { return std::all_of(text, text + n, [](char c) { return c == ' '; }); }

// A stored MMDDYY date as MM/DD/YY; nothing for a blank one.
void PutDate(int at, const char* mmddyy) {
  if (Blank(mmddyy, 6)) return;
  char* w = WorkText(at);
  const char formatted[8] = {mmddyy[0], mmddyy[1], '/', mmddyy[2], mmddyy[3], '/', mmddyy[4], mmddyy[5]};
  std::memcpy(w, formatted, sizeof formatted);
}

}  // namespace

void PrintForm1040Page1() {
  store::ScreenBuf& page = store::ScreenBuffer();
  store::GetRec(page, calc::InstanceId(calc::form::k1040Page1), 0);  // blank when never stored
  const char* tp = TaxpayerText();
  const char* text = page.text;

  const int status = StoredFilingStatus();
  const bool joint = status == kJoint;
  if (joint) Copy(w1::kSpouseName, tp + At(tpi::kSpouseLabelName), tpi::kSpouseLabelNameWidth);
  if (joint || status == kSeparate) Copy(w1::kSpouseSsn, tp + store::tp::kSpouseSsn, tpi::kSpouseSsnWidth);
  MarkYesNo(w1::kCampaignYou, tp[At(tpi::kCampaignFund)]);
  if (joint) MarkYesNo(w1::kCampaignSpouse, tp[At(tpi::kSpouseCampaignFund)]);
  if (status != 0) *WorkText(w1::kStatusBoxes + status - kSingle) = 'X';
  if (status == kSeparate) {
    Copy(w1::kSeparateSpouseName, tp + At(tpi::kSeparateSpouseName), tpi::kSeparateSpouseNameWidth);
  }
  if (status == kHeadOfHousehold) {
    Copy(w1::kQualifyingPerson, tp + At(tpi::kQualifyingPerson), tpi::kQualifyingPersonWidth);
  }
  if (status == kWidow) Copy(w1::kYearSpouseDied, tp + At(tpi::kYearSpouseDied), tpi::kYearSpouseDiedWidth);

  *WorkText(w1::kBox6a) = Mark(text[At(p1::kLine6aYourself)]);
  *WorkText(w1::kBox6b) = Mark(text[At(p1::kLine6bSpouse)]);
  constexpr int kUnder1[] = {p1::kDependent1Under1, p1::kDependent2Under1, p1::kDependent3Under1,
                             p1::kDependent4Under1, p1::kDependent5Under1, p1::kDependent6Under1};
  for (int k = 0; k < 6; ++k) *WorkText(w1::kUnder1 + k) = Mark(text[At(kUnder1[k])]);
  *WorkText(w1::kBox6d) = Mark(text[At(p1::kLine6dPre1985)]);

  // Taxable dependent care benefits are part of line 7 and noted beside it.
  if (page.numeric[p1::kDependentCareBenefits] != 0) {
    Put(w1::kLine7Note, "DCB");
  } else {
    Fill(WorkText(w1::kLine7Note), 3);
  }
  // A separate filer who lived apart from the spouse all year notes "D" on line 21a.
  if (text[At(p1::kLine21aMark)] == 'D') {
    *WorkText(w1::kLine21aNote) = 'D';
  } else {
    Fill(WorkText(w1::kLine21aNote), 1);
  }
  PrintSection(0);
}

void PrintForm1040Page2() {
  Fill(WorkText(w2::kFillFrom), w2::kFillEnd - w2::kFillFrom);
  store::ScreenBuf& page = store::ScreenBuffer();
  store::GetRec(page, calc::InstanceId(calc::form::k1040Page2), 0);  // blank when never stored
  char* text = page.text;
  int32_t* slot = page.numeric;
  const int status = StoredFilingStatus();
  const bool joint = status == kJoint;

  // Section 0: tax computation.
  constexpr int kBoxes33[] = {p2::kYou65, p2::kYouBlind, p2::kSpouse65, p2::kSpouseBlind, p2::kLine33bDependent,
                              p2::kLine33cSpouseItemizes};
  for (int k = 0; k < 6; ++k) *WorkText(w2::kBoxes33 + k) = Mark(text[At(kBoxes33[k])]);
  // Itemizing although the standard deduction is larger is noted "IE" beside line 34.
  if (text[At(p2::kItemizing)] == 'Y' && text[At(p2::kItemizeAnyway)] == 'Y') Put(w2::kItemizeAnyway, "IE");
  // Line 38 shows the tax and the tax of Forms 8814 as one amount; the stored page keeps them
  // apart (this copy is never written back).
  slot[p2::kTax] = calc::Add(slot[p2::kTax], slot[p2::kForm8814Tax]);
  constexpr int kTaxMethod[] = {p2::kTaxTableBox, p2::kRateScheduleBox, p2::kScheduleDBox, p2::kForm8615Box};
  for (int k = 0; k < 4; ++k) *WorkText(w2::kTaxMethod + k) = Mark(text[At(kTaxMethod[k])]);
  *WorkText(w2::kForm4970) = MarkAmount(slot[p2::kForm4970Tax]);
  *WorkText(w2::kForm4972) = MarkAmount(slot[p2::kForm4972Tax]);
  PrintSection(0);

  // Section 1: credits, other taxes, payments, refund or amount owed. The "AMT" notes of
  // lines 41 and 42 print in the leaders; an empty one continues the leader.
  for (int area : {p2::kLine41Amt, p2::kLine42Amt}) {
    if (Blank(text + At(area), p2::kLine41AmtWidth)) Fill(text + At(area), p2::kLine41AmtWidth);
  }
  static_assert(p2::kLine41AmtWidth == p2::kLine42AmtWidth);
  constexpr int kOtherCredits[] = {p2::kForm3800Credit, p2::kForm8396Credit, p2::kForm8801Credit, p2::kOtherFormCredit};
  for (int k = 0; k < 4; ++k) *WorkText(w2::kOtherCredits + k) = MarkAmount(slot[kOtherCredits[k]]);
  constexpr int kRecapture[] = {p2::kForm4255Recapture, p2::kForm8611Recapture, p2::kForm8828Recapture};
  for (int k = 0; k < 3; ++k) *WorkText(w2::kRecapture + k) = MarkAmount(slot[kRecapture[k]]);
  if (slot[p2::kOtherSsTax] != 0) Put(w2::kRrta, "RRTA");
  *WorkText(w2::kWithheld1099) = Mark(text[At(p2::kWithheld1099Box)]);
  *WorkText(w2::kOtherPayments) = MarkAmount(slot[p2::kForm2439Payment]);
  *WorkText(w2::kOtherPayments + 1) = MarkAmount(slot[p2::kForm4136Credit]);
  PrintSection(1);

  // Section 2: signatures and the paid preparer.
  std::memset(WorkText(w2::kNoticeFrom), ' ', w2::kNoticeEnd - w2::kNoticeFrom);
  if (!IrsForm()) {
    for (int k = 0; k < 3; ++k) Put(w2::kNoticeFrom + k * w2::kNoticePiece, kNotice[k]);
  }
  PutDate(w2::kDateSigned, text + At(p2::kDateSigned));
  if (joint) {
    PutDate(w2::kSpouseDateSigned, text + At(p2::kDateSigned));
    Copy(w2::kSpouseOccupation, TaxpayerText() + At(tpi::kSpouseOccupation), tpi::kSpouseOccupationWidth);
  }
  // A preparer prints when the return names one (1..20) that is set up.
  store::PreparerRecord& preparer = store::Preparer();
  char* signature = preparer.text + At(prep::kShortName);
  char name[prep::kShortNameWidth];
  bool name_hidden = false;
  if (store::GetPrp(store::TaxpayerBuf().numeric[store::tp::kPreparerSlot]) == 1 && store::CurrentPreparer() > 0) {
    const char* today = TodayText();
    Copy(w2::kPreparerDate, today, static_cast<int>(strnlen(today, 8)));
    if (preparer.text[At(prep::kSelfEmployed)] == 'Y') *WorkText(w2::kSelfEmployed) = 'X';
    // The IRS form leaves the signature line to the preparer's own hand. The record is the
    // one the screens show, so its name is blanked for this section only.
    if (IrsForm()) {
      std::memcpy(name, signature, sizeof name);
      std::memset(signature, ' ', sizeof name);
      name_hidden = true;
    }
  }
  PrintSection(2);
  if (name_hidden) std::memcpy(signature, name, sizeof name);
  SetClosingOverlay();
}

}  // namespace print
