// The differences of two stored returns: a form on one side only against blanks, a field
// that several pages show compared once under its first page, texts compared without their
// trailing blanks, the remarks and the calculation state of each side; and the grouped
// amounts the comparison prints.
#include "store/return_diff.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "store/export_named.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace store {
namespace {

using testing::SetText;

TEST(GroupedAmount, GroupsTheDigitsAndKeepsTheFieldsDecimals) {
  const struct {
    int64_t value;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 0, "0"},           {0, 2, "0.00"},         {5, 2, "0.05"},
      {-5, 2, "-0.05"},      {100, 2, "1.00"},       {123456, 2, "1,234.56"},
      {999, 0, "999"},       {1000, 0, "1,000"},     {-1000, 0, "-1,000"},
      {INT32_MIN, 0, "-2,147,483,648"},              {int64_t{UINT32_MAX}, 0, "4,294,967,295"},
      {int64_t{INT32_MIN} - INT32_MAX, 2, "-42,949,672.95"},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupedAmount(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

// A named field's place: the form, and the field on its page.
struct Place {
  const NamedForm* form;
  const NamedField* field;
};
Place FieldNamed(const char* code, const char* name) {
  int page = 0;
  const NamedForm* form = NamedFormOfCode(code, &page);
  EXPECT_NE(form, nullptr) << code;
  for (const NamedField& f : form->pages[static_cast<size_t>(page)].fields) {
    if (f.name == name) return {form, &f};
  }
  ADD_FAILURE() << code << " " << name;
  return {form, nullptr};
}

class Diff : public testing::RecordsDir {
 public:
  void StoreTaxpayer(int32_t ref, const char* name, bool calculated, std::vector<int> remarks) {
    Nav().reference = ref;
    ScreenBuf& t = TaxpayerBuf();
    GetRec(t, sr::kTaxpayerScreenId, 0);
    SetText(t, tp::kSearchKey, "KEY   ");
    SetText(t, tp::kFilingStatus, "1");
    SetText(t, tp::kName, name);
    t.text[tp::kCalculatedOnce] = calculated ? '1' : ' ';
    t.text[tp::kCalcStatus] = calculated ? ' ' : 'C';
    ASSERT_TRUE(PutRec(t, true));
    ScreenBuf& b = ScreenBuffer();
    GetRec(b, "CALC  ", 0);
    for (size_t i = 0; i < remarks.size(); ++i) b.numeric[i] = remarks[i];
    ASSERT_TRUE(PutRec(b, true));
  }
  // Puts value into the field's slot (or text) of the instance id of return ref.
  void Put(int32_t ref, const std::string& id, const Place& p, int32_t value, const std::string& text = "") {
    Nav().reference = ref;
    ScreenBuf& b = ScreenBuffer();
    GetRec(b, id.c_str(), 0);
    if (p.field->numeric) {
      b.numeric[p.field->slot] = value;
    } else {
      SetText(b, p.field->offset, text);
    }
    ASSERT_TRUE(PutRec(b, true));
  }
};

TEST_F(Diff, AFormOnOneSideOnlyIsComparedAgainstBlanks) {
  StoreTaxpayer(42, "ANN ROE", true, {12, 3});
  StoreTaxpayer(43, "ANN ROE", false, {});
  const Place wages = FieldNamed("W2", "wages"), employer = FieldNamed("W2", "employer_name");
  const std::string a = wages.form->id + "A", b = wages.form->id + "B";
  Put(42, a, wages, 2000050);
  Put(43, a, wages, 2000050);
  Put(43, b, wages, 1500000);
  Put(43, b, employer, 0, "BETA CORP");
  // The same text with trailing blanks and without is no difference.
  Put(42, a, employer, 0, "ACME");
  Put(43, a, employer, 0, "ACME    ");
  Nav().reference = 7;
  const ReturnDiff d = DiffReturns(42, 43);
  EXPECT_EQ(Nav().reference, 7);
  ASSERT_EQ(d.lines.size(), 2u);
  for (const DiffLine& l : d.lines) {
    EXPECT_EQ(l.page, "W2");
    EXPECT_EQ(l.letter, 'B');
  }
  EXPECT_EQ(d.lines[0].field, "employer_name");  // in the order of the page's fields
  EXPECT_EQ(d.lines[0].left_text, "");
  EXPECT_EQ(d.lines[0].right_text, "BETA CORP");
  EXPECT_EQ(d.lines[1].field, "wages");
  EXPECT_TRUE(d.lines[1].amount);
  EXPECT_EQ(d.lines[1].decimals, 2);
  EXPECT_EQ(d.lines[1].left, 0);
  EXPECT_EQ(d.lines[1].difference(), 1500000);
  EXPECT_EQ(d.remarks[0], (std::vector<int>{12, 3}));
  EXPECT_TRUE(d.remarks[1].empty());
  EXPECT_EQ(d.names[0], "ANN ROE");
  EXPECT_TRUE(d.on_file[0] && d.on_file[1]);
  EXPECT_FALSE(d.needs_calc[0]);
  EXPECT_TRUE(d.needs_calc[1]);
  // The other way round the values change sides and the difference its sign.
  const ReturnDiff back = DiffReturns(43, 42);
  ASSERT_EQ(back.lines.size(), 2u);
  EXPECT_EQ(back.lines[1].difference(), -1500000);
  EXPECT_FALSE(DiffReturns(42, 44).on_file[1]);
}

TEST_F(Diff, AFieldThatSeveralPagesShowIsComparedOnceOnItsFirstPage) {
  // The first form with a slot that two of its pages show.
  const NamedForm* shared = nullptr;
  const NamedField* first = nullptr;
  std::string first_page;
  int pages_showing = 0;
  for (const NamedForm& form : NamedForms()) {
    for (size_t p = 0; p < form.pages.size() && !shared; ++p) {
      for (const NamedField& f : form.pages[p].fields) {
        if (!f.numeric || form.taxpayer) continue;
        int on = 0;
        for (const NamedPage& q : form.pages) {
          for (const NamedField& g : q.fields) on += g.numeric && g.slot == f.slot ? 1 : 0;
        }
        if (on > 1) {
          shared = &form;
          first = &f;
          first_page = form.pages[p].code;
          pages_showing = on;
          break;
        }
      }
    }
    if (shared) break;
  }
  ASSERT_NE(shared, nullptr) << "no form shows a slot on two pages";
  ASSERT_GT(pages_showing, 1);
  StoreTaxpayer(42, "ANN ROE", true, {});
  StoreTaxpayer(43, "ANN ROE", true, {});
  const std::string id = shared->id + (shared->group == ' ' || shared->group == 'A' ? ' ' : 'A');
  Put(42, id, {shared, first}, 100);
  Put(43, id, {shared, first}, 250);
  const ReturnDiff d = DiffReturns(42, 43);
  ASSERT_EQ(d.lines.size(), 1u) << shared->id;
  EXPECT_EQ(d.lines[0].page, first_page);
  EXPECT_EQ(d.lines[0].field, first->name);
  EXPECT_EQ(d.lines[0].difference(), 150);
}

}  // namespace
}  // namespace store
