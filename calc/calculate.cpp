// CalculateReturn and its steps over one instance, one owner's instance, every instance of a
// form, and every stored instance of a form whose handler computes it on its screen (put
// through a visit); see calculate.h. A form of the order whose handler this program does not
// have is left alone: its instances are neither read nor written, and its Summary values stay
// as stored.
#include "calc/calculate.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "calc/calc_state.h"
#include "calc/framework.h"
#include "calc/schedule_e.h"
#include "calc/summary.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/screen_ids.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

constexpr int kRemarkSlots = kRemarkCount;  // every remark raised is stored

Handler (*g_lookup)(int) = HandlerFor;

store::ScreenBuf& Scr() { return store::ScreenBuffer(); }
store::ScreenBuf& Second() { return store::SecondBuf(); }

std::string Trimmed(const char* five) {
  std::string s(five, strnlen(five, 5));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Remembers a form that has data on file but no handler.
void NoteNotCalculated(int index) {
  std::string id = Trimmed(screens::IdOf(index));
  for (const std::string& s : Calc().report.not_calculated) {
    if (s == id) return;
  }
  if (!store::ListSel(InstanceId(index, ' ')).empty()) Calc().report.not_calculated.push_back(id);
}

// The handler of screen-table entry index; a form without one is noted by its screen id.
Handler Find(int index) {
  Handler h = g_lookup(index);
  if (!h) NoteNotCalculated(index);
  return h;
}

void SaveCopies(store::ScreenBuf& b) {
  if (!b.numeric_saved || !b.text_saved) return;
  std::memcpy(b.numeric_saved, b.numeric, sizeof(int32_t) * static_cast<size_t>(b.numeric_slots));
  std::memcpy(b.text_saved, b.text, static_cast<size_t>(b.text_size));
}

bool DiffersFromSaved(const store::ScreenBuf& b) {
  if (!b.numeric_saved || !b.text_saved) return true;
  return std::memcmp(b.numeric_saved, b.numeric, sizeof(int32_t) * static_cast<size_t>(b.numeric_slots)) != 0 ||
         std::memcmp(b.text_saved, b.text, static_cast<size_t>(b.text_size)) != 0;
}

// Reads an instance for the calculation: on file, its saved copies become what was read.
int Read(store::ScreenBuf& b, const char* id) {
  int found = store::GetRec(b, id, 0);
  if (found) {
    SaveCopies(b);
    ++Calc().report.instances_read;
  }
  return found;
}

// Whether the buffer holds anything a save would store: a slot that is not 0 or a character
// that is not blank.
bool HasContent(const store::ScreenBuf& b) {
  for (int i = 0; i < b.numeric_slots; ++i) {
    if (b.numeric[i] != 0) return true;
  }
  for (int i = 0; i + 1 < b.text_size; ++i) {
    if (b.text[i] != ' ' && b.text[i] != 0) return true;
  }
  return false;
}

// Writes the instance back when forced or changed. An instance on file whose areas equal what
// was read is not rewritten even when forced (the file would hold the same bytes), and one not
// on file that holds nothing is not written (a save would store nothing).
void WriteBack(store::ScreenBuf& b, bool force) {
  if (Calc().dry_run) return;
  if (b.exists) {
    if (DiffersFromSaved(b)) b.changed = true;
    if (!b.changed) return;
  } else if ((!force && !b.changed) || !HasContent(b)) {
    return;
  }
  if (store::PutRec(b, true)) ++Calc().report.instances_written;
}

// The instance of id (6 characters) computed with code 3 in the screen buffer and written back.
// owner_letter, when not 0, goes into text offset 0 before the handler runs.
void CalcIn(Handler h, const char* id, char owner_letter, bool force) {
  store::UseRec(Scr());
  Read(Scr(), id);
  if (owner_letter) Scr().text[0] = owner_letter;
  h(console::kRecompute);
  WriteBack(Scr(), force);
}

void CalcInstance(int index, bool force) {
  if (Handler h = Find(index)) CalcIn(h, InstanceId(index, ' '), 0, force);
}

// Owner 0 (taxpayer, "T") or 1 (spouse, "S"). The spouse-on-separate-return flag is cleared
// first, so that only this instance's handler can set it.
void CalcOwnerInstance(Handler h, int index, int owner, bool force) {
  const char letter = owner == 0 ? 'T' : 'S';
  SpouseOnSeparateReturn() = false;
  CalcIn(h, InstanceId(index, letter), letter, force);
}

// Codes 11, 12 for every letter on file, then between() (when given), then 13. Not written.
void CalcEachInstance(Handler h, int index, void (*between)()) {
  std::string letters = store::ListSel(InstanceId(index, ' '));
  h(console::kCalcBegin);
  for (char letter : letters) {
    store::UseRec(Scr());
    Read(Scr(), InstanceId(index, letter));
    h(console::kCalcEach);
  }
  if (between) between();
  h(console::kCalcEnd);
}

void EachInstance(int index, void (*between)()) {
  if (Handler h = Find(index)) {
    CalcEachInstance(h, index, between);
  } else if (between) {
    between();
  }
}

// Each stored instance of a form whose handler computes its amounts on its screen (letter
// order; the one instance of a form kept once), put through what a visit without an entry
// does: read, code 2 with the visit's screen id naming the instance (a multi-instance handler
// puts the letter into text offset 0), the saved copies, code 3; then leaving: code 9 and,
// when it answers non-zero, the write-back of what changed and code 8. A visit's code 5 is
// not asked: the calculation cannot stay on a screen. An instance not on file is not visited,
// so the form's Summary values stay as stored (as the screen left them after its last erase).
void VisitStored(Handler h, int index, char letter) {
  const InstanceId id(index, letter);
  store::UseRec(Scr());
  if (!Read(Scr(), id)) return;
  store::Navigation& nav = store::Nav();
  console::FieldState& fields = console::Fields();
  char visit_id[sizeof nav.screen_id];
  std::memcpy(visit_id, nav.screen_id, sizeof visit_id);
  const char selector = nav.selector;
  const int cursor_field = fields.cursor_field;
  std::memcpy(nav.screen_id, id.s, sizeof nav.screen_id);
  nav.selector = letter;
  h(console::kPrepare);
  std::memcpy(nav.screen_id, visit_id, sizeof visit_id);
  nav.selector = selector;
  fields.cursor_field = cursor_field;
  SaveCopies(Scr());
  h(console::kRecompute);
  if (!Calc().dry_run && h(console::kMaySave) != 0) {
    WriteBack(Scr(), false);
    h(console::kAfterSave);
  }
}

void VisitEachStored(int index) {
  Handler h = Find(index);
  if (!h) return;
  for (char letter : store::ListSel(InstanceId(index, ' '))) VisitStored(h, index, letter);
}

// Form 4137 for each owner, between the W-2 instances and the W-2 totals.
void Form4137() {
  Handler h = Find(form::k4137);
  if (!h) return;
  for (int owner = 0; owner < 2; ++owner) {
    CalcOwnerInstance(h, form::k4137, owner, false);
    if (SpouseOnSeparateReturn() && HasData(Scr())) AddRemark(17);
  }
}

// A Form 1040 page in the second buffer: loaded, recomputed, written.
struct Page {
  Handler h = nullptr;
  void Load(int index) {
    h = Find(index);
    if (h) Read(Second(), InstanceId(index, ' '));
  }
  void Run() const {
    if (!h) return;
    store::UseRec(Second());
    h(console::kRecompute);
  }
  void Save() const {
    if (h) WriteBack(Second(), true);
  }
};

void StoreRemarkList() {
  store::UseRec(Scr());
  store::ScreenBuf& b = Scr();
  Read(b, kCalcScreenId);
  for (int i = 0; i < b.numeric_slots; ++i) b.numeric[i] = 0;
  const RemarkList& r = Remarks();
  for (int i = 0; i < r.count && i < kRemarkSlots; ++i) b.numeric[i] = r.numbers[i];
  WriteBack(b, true);
}

}  // namespace

const CalcReport& LastCalcReport() { return Calc().report; }
bool& W2SpouseFlag() { return Calc().w2_spouse; }
void SetHandlerLookup(Handler (*lookup)(int index)) { g_lookup = lookup ? lookup : HandlerFor; }

int CalculateReturn() {
  Calc().report = CalcReport();
  if (store::Nav().reference == 0) return 0;
  // Every instance the calculation writes back becomes durable together, at the end.
  store::SaveGroup group;
  char* tp = store::TaxpayerBuf().text;
  std::vector<int32_t> summary_before(store::Summary(), store::Summary() + store::tp::kSummaryCount);
  char status_before[store::tp::kStatusAreaSize];
  std::memcpy(status_before, tp + store::tp::kStatusArea, sizeof status_before);
  // 1. Remarks on, list empty.
  RemarkList& remarks = Remarks();
  remarks = RemarkList();
  remarks.collecting = true;
  SpouseOnSeparateReturn() = false;
  // 2. The filing status of this calculation against the last one.
  tp[store::tp::kStatusAtCalcStart] = static_cast<char>('1' + Status().index);
  const bool status_changed = tp[store::tp::kStatusAtCalcStart] != tp[store::tp::kStatusLastCalc];

  // 3. Depreciation (Form 4562: the listed property page carries its amounts to part A),
  // businesses and farms.
  VisitEachStored(form::k4562Listed);
  VisitEachStored(form::k4562);
  VisitEachStored(form::k4562Vehicles);
  EachInstance(form::kScheduleC, nullptr);
  EachInstance(form::kScheduleF, nullptr);

  // 4. Form 1040 page 1 into the second buffer.
  Page page1;
  page1.Load(form::k1040Page1);

  // 5. Wages: employee business expenses first (their excess reimbursements join the
  // wages); tips of Form 4137 before the W-2 totals are finished.
  VisitEachStored(form::k2106);
  if (g_lookup(form::k4137)) Sum(sum::kUnreportedTips.taxpayer) = Sum(sum::kUnreportedTips.spouse) = 0;
  Calc().w2_spouse = false;
  EachInstance(form::kW2, Form4137);
  CalcInstance(form::kW2Totals, false);
  if (Calc().w2_spouse) AddRemark(12);

  // 6. Self-employment tax of each owner.
  if (Handler se = Find(form::kScheduleSE)) {
    for (int owner = 0; owner < 2; ++owner) {
      CalcOwnerInstance(se, form::kScheduleSE, owner, Sum(sum::kSeTax[owner]) != 0);
      if (SpouseOnSeparateReturn() && HasData(Scr())) AddRemark(15);
    }
  }

  // 7. Forms that feed page 1 (Schedule B interest before the foreign accounts question,
  // which weighs it).
  CalcInstance(form::k2441, false);
  VisitEachStored(form::kScheduleBInterest);
  CalcInstance(form::kScheduleBDividends, false);
  CalcInstance(form::kScheduleBForeign, false);
  if (status_changed) CalcInstance(form::k2119, false);
  CalcInstance(form::kScheduleDShort, false);
  CalcInstance(form::kScheduleDLong, false);
  CalcInstance(form::kScheduleDSummary, false);
  CalcInstance(form::kPension, Sum(sum::kIraDistributions.taxpayer) != 0 || Sum(sum::kIraDistributions.spouse) != 0 ||
                                   Sum(sum::kIraTaxable.taxpayer) != 0 || Sum(sum::kIraTaxable.spouse) != 0);
  // Schedule E: the properties, then the pages that total them; other income. A letter with
  // no property on file keeps no result (calc/schedule_e.h).
  if (g_lookup(form::kScheduleERental)) ForgetRentalsNotOnFile();
  VisitEachStored(form::kScheduleERental);
  VisitEachStored(form::kScheduleETotals);
  VisitEachStored(form::kScheduleEPartnerships);
  VisitEachStored(form::kScheduleEEstates);
  VisitEachStored(form::kScheduleESummary);
  VisitEachStored(form::kOtherIncome);

  // 8. Page 1 around the worksheets that feed it, and 9. the nondeductible IRA contributions
  // of each owner.
  // Whether a Form 8606 is on file (remark 6 of the IRA worksheets, which run before it) is
  // taken from the stored instances, not from the flag the last calculation left: an imported
  // return brings no flags, and a first calculation would ask for a Form 8606 it already has.
  if (Find(form::k8606)) {
    int32_t& flags = Sum(sum::kFormData);
    if (store::ListSel(InstanceId(form::k8606, ' ')).empty()) {
      flags &= ~sum::kForm8606Data;
    } else {
      flags |= sum::kForm8606Data;
    }
  }
  // The social security worksheet reads the taxable IRA distributions of Form 8606 and the
  // IRA deductions, which come after it, and the IRA worksheets read the benefits back through
  // the modified AGI, so the whole group runs until a pass leaves Summary as it found it: the
  // benefits see this calculation's distributions and deductions, not the last calculation's,
  // and a return's first calculation gives what its second does. Each pass moves the amounts
  // less than the one before (a part of a part of the change); it runs twice at least, as a
  // return calculated before needs.
  constexpr int kWorksheetPasses = 8;
  std::vector<int32_t> group_before;
  for (int pass = 0; pass < kWorksheetPasses; ++pass) {
    group_before.assign(store::Summary(), store::Summary() + store::tp::kSummaryCount);
    page1.Run();
    CalcInstance(form::kSocialSecurity, false);
    page1.Run();
    CalcInstance(form::kIra, false);
    if (Handler f8606 = Find(form::k8606)) {
      for (int owner = 0; owner < 2; ++owner) {
        CalcOwnerInstance(f8606, form::k8606, owner, Sum(sum::kNondeductibleIra[owner]) != 0);
        if (SpouseOnSeparateReturn() && HasData(Scr())) AddRemark(18);
      }
    }
    if (pass > 0 && std::equal(group_before.begin(), group_before.end(), store::Summary())) break;
  }

  // 10. Page 1 final; page 2.
  page1.Run();
  page1.Save();
  Page page2;
  page2.Load(form::k1040Page2);
  page2.Run();

  // 11. Deductions (moving expenses before Schedule A), taxes and credits around page 2.
  VisitEachStored(form::k3903);
  CalcInstance(form::kScheduleA, false);
  page2.Run();
  CalcInstance(form::kScheduleDSummary, false);
  CalcInstance(form::k8615, false);
  page2.Run();
  CalcInstance(form::k6251, false);
  CalcInstance(form::k2441, false);
  CalcInstance(form::kScheduleR, false);
  CalcInstance(form::kEic, false);
  page2.Run();
  CalcInstance(form::k2210, false);
  page2.Run();
  page2.Save();
  // The 1992 estimated tax worksheet reads the final 1991 tax (line 53) and line 63.
  CalcInstance(form::kEstimate, false);

  // 12. The supplemental schedules; the client invoice.
  VisitEachStored(form::kSupplemental);
  CalcInstance(form::kInvoice, true);

  // 13. Calculated: the taxpayer record is written when it changed.
  store::UseRec(Scr());
  tp[store::tp::kCalcStatus] = ' ';
  tp[store::tp::kCalculatedOnce] = '1';
  tp[store::tp::kStatusLastCalc] = tp[store::tp::kStatusAtCalcStart];
  Calc().report.taxpayer_changed =
      std::memcmp(summary_before.data(), store::Summary(), sizeof(int32_t) * summary_before.size()) != 0 ||
      std::memcmp(status_before, tp + store::tp::kStatusArea, sizeof status_before) != 0;
  if (!Calc().dry_run) store::ChkTp();

  // 14. Spouse's forms on a return that is not joint.
  if (!Status().joint) {
    if (Sum(sum::kScheduleCProfit.spouse) != 0 || Sum(sum::kScheduleCGross.spouse) != 0) AddRemark(13);
    if (Sum(sum::kScheduleFProfit.spouse) != 0 || Sum(sum::kScheduleFGross.spouse) != 0) AddRemark(14);
    if (Sum(sum::kExcessReimbursements.spouse) != 0 || Sum(sum::kPerformingArtist.spouse) != 0 ||
        Sum(sum::kForm2106ScheduleA.spouse) != 0) {
      AddRemark(16);
    }
  }

  // 15. The remark list becomes the "CALC" instance.
  remarks.collecting = false;
  StoreRemarkList();
  return remarks.count;
}

}  // namespace calc
