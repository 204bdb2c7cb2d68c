// Stored instances with arbitrary values (as an import or an older version could leave them):
// the complete calculation computes every return without a sanitizer report, never wraps,
// leaves a data directory that passes the check, and a second calculation changes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/calculate.h"
#include "console/video.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/terminal.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"

namespace {

struct Bytes {
  const uint8_t* p;
  size_t n;
  uint8_t Next() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  int32_t Value() {
    switch (Next() % 6) {
      case 0: return 0;
      case 1: return INT32_MAX;
      case 2: return INT32_MIN;
      case 3: return static_cast<int32_t>(Next()) * 100 - 5000;
      default: {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Next();
        return static_cast<int32_t>(v);
      }
    }
  }
};

struct Fixture {
  std::string root;
  store::ToolSession session;
  platform::HeadlessTerminal term;
  Fixture() {
    platform::MakeTempDirectory("calc_fuzz.", root);
    lio::lioInit();
    std::string error;
    if (!store::CreateFreshDataDir(root + "/data", &error) || !session.Open(root + "/data", false, &error)) {
      std::fprintf(stderr, "calc fuzz set-up: %s\n", error.c_str());
      std::abort();
    }
    console::ResetConsole();
    console::AttachTerminal(&term);
    term.on_empty = [] { return 27; };  // ESC for any box
  }
};

// The forms the calculation reads, with the letters they are kept under.
struct Kept {
  int form;  // screen-table index
  char letter;
};
constexpr Kept kKept[] = {
    {calc::form::kW2, 'A'},          {calc::form::kW2, 'B'},          {calc::form::kW2, 'C'},
    {calc::form::kW2Totals, ' '},    {calc::form::k4137, 'T'},        {calc::form::k4137, 'S'},
    {calc::form::kOtherIncome, ' '}, {calc::form::kSupplemental, 'A'}, {calc::form::kInvoice, ' '},
    {calc::form::k1040Page1, ' '},   {calc::form::k1040Page2, ' '},   {calc::form::kCalc, ' '},
    // Schedules B and D, Form 2119.
    {calc::form::kScheduleBInterest, ' '}, {calc::form::kScheduleBDividends, ' '}, {calc::form::kScheduleBForeign, ' '},
    {calc::form::kScheduleDShort, ' '},    {calc::form::kScheduleDLong, ' '},      {calc::form::kScheduleDSummary, ' '},
    {calc::form::k2119, ' '},
    // Credits: Form 2441, Schedule R, the Schedule EIC worksheet.
    {calc::form::k2441, ' '}, {calc::form::kScheduleR, ' '}, {calc::form::kEic, ' '},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fx = new Fixture;
  if (size < 2) return 0;
  Bytes in{data, size};
  store::Nav().reference = 1 + in.Next() % 20;
  store::UseRec(store::TaxpayerBuf());
  store::GetTp();
  store::ScreenBuf& tp = store::TaxpayerBuf();
  std::memcpy(tp.text, "FUZZ  ", 6);
  tp.text[store::tp::kFilingStatus] = static_cast<char>('0' + in.Next() % 7);  // 0 and 6 are out of range
  for (int k = 0; k < 12 && in.n; ++k) store::Summary()[in.Next() % store::tp::kSummaryCount] = in.Value();
  store::PutTp();
  char search[16];
  std::snprintf(search, sizeof search, "FUZZ  %05d", static_cast<int>(store::Nav().reference));
  if (lio::lioSearch(store::Files().TpSF, search) == 0) store::PutSrch("FUZZ  ");  // listed, as TPI does
  store::GetTp();
  while (in.n > 2) {
    const Kept& kept = kKept[in.Next() % (sizeof kKept / sizeof kKept[0])];
    const calc::InstanceId id(kept.form, kept.letter);
    store::ScreenBuf& b = store::ScreenBuffer();
    store::UseRec(b);
    store::GetRec(b, id, 0);
    int slots = 1 + in.Next() % 8;
    for (int s = 0; s < slots; ++s) b.numeric[in.Next() % b.numeric_slots] = in.Value();
    b.text[0] = kept.letter;
    b.text[1] = "TSX "[in.Next() % 4];
    b.changed = true;
    store::PutRec(b, false);
  }
  calc::CalculateReturn();
  calc::CalculateReturn();
  const calc::CalcReport& again = calc::LastCalcReport();
  if (again.instances_written != 0 || again.taxpayer_changed) {
    std::fprintf(stderr, "the second calculation changed %d instances%s\n", again.instances_written,
                 again.taxpayer_changed ? " and the taxpayer record" : "");
    std::abort();
  }
  // The whole-directory check is the slow part: every 25th input is enough to see damage.
  static int inputs = 0;
  if (++inputs % 25 != 0) return 0;
  store::DataCheckReport report = store::CheckDataDir(fx->root + "/data");
  if (!report.ok()) {
    for (const auto& f : report.faults) std::fprintf(stderr, "%s\n", store::FormatFault(f).c_str());
    std::abort();
  }
  return 0;
}
