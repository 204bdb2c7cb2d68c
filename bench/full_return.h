// The full return of the benchmarks, as an exchange file in the named layout (txutil import):
// married filing jointly, ten W-2s, ten businesses (Schedule C) with their Form 4562
// depreciation, two farms (Schedule F), ten rental properties (Schedule E) and a partnership,
// Schedules A, B, D and SE, Forms 2106 of both, 3903, 2119 and 4137, the pension, social
// security and IRA worksheets, Forms 8606 of both, 2441, 6251, 8615 and 2210, Schedules R and
// EIC, and the 1992 estimated tax worksheet.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

namespace full_return_detail {

// Writes one member with its value in quotes, as this layout's amounts are here: Field("points",
// 600) gives "points": "600". It adds no comma, so the caller joins the fields.
inline std::string Field(const char* name, int64_t value) {
  return std::string("\"") + name + "\": \"" + std::to_string(value) + "\"";
}
// The value goes in as it stands, with no JSON escaping, so it must not contain a quote, a
// backslash or a control character.
inline std::string Text(const char* name, const std::string& value) {
  return std::string("\"") + name + "\": \"" + value + "\"";
}
// Takes whole dollars and appends .00, so a fraction has to be gone before the call: 571 becomes
// "571.00".
inline std::string Cents(const char* name, int64_t dollars) {
  return std::string("\"") + name + "\": \"" + std::to_string(dollars) + ".00\"";
}
// "SCREEN": {"A": {...}, "B": {...}, ...} for count letters; body(i) gives the fields of letter i.
template <typename Body>
std::string Letters(const char* screen, int count, Body body) {
  // Body gets the index and returns the fields without their braces. The result is a complete
  // member with no comma after it, which is why the callers append ",\n". The keys run from A, so
  // count must stay within 26.
  std::string s = std::string("\"") + screen + "\": {";
  for (int i = 0; i < count; ++i) {
    // The separator goes before an entry and not after it, because JSON allows no comma after the
    // last one.
    if (i) s += ", ";
    // 'A' + i is an int, and the cast turns it back into the one-letter key that can be appended
    // to a string: i = 2 gives "C".
    s += std::string("\"") + static_cast<char>('A' + i) + "\": {" + body(i) + "}";
  }
  return s + "}";
}

}  // namespace full_return_detail

// One return numbered ref, as the member of the file's "returns" array. The amounts vary a
// little with ref so that no two returns are alike.
inline std::string FullReturnJson(int32_t ref) {
  using namespace full_return_detail;
  // For the positive refs used here k runs from 0 to 96 and repeats every 97 returns: refs 1 and
  // 98 both have k = 1 and differ only in their reference number.
  const int64_t k = ref % 97;
  // Opens the object of the return. The sections below each end in ",\n", except "P" at the end,
  // so a new section belongs before that one.
  std::string r = "{\"reference\": " + std::to_string(ref) + ",\n";
  // The names and numbers are the same in every return; only the reference tells them apart.
  // Filing status 2 is the joint return that the T and S owners of the later sections rely on.
  r += "\"TPI\": {\"search_key\": \"SMITH\", \"names\": \"JOHN AND MARY SMITH\", \"taxpayer_ssn\": \"123-45-6789\", "
       "\"spouse_ssn\": \"987-65-4321\", \"taxpayer_label_name\": \"JOHN\", \"spouse_label_name\": \"MARY\", "
       "\"address\": \"1 MAIN STREET\", \"city\": \"SPRINGFIELD, IL 62701\", \"filing_status\": \"2\"},\n";
  // The one dependent matches children_with_you here, the child of "EIC2" and, with the couple,
  // the exemption_count of 3 in "EST". Change them together.
  r += "\"E\": {\"line6a_yourself\": \"Y\", \"line6b_spouse\": \"Y\", \"dependent1_name\": \"ANN SMITH\", "
       "\"dependent1_ssn\": \"111-22-3333\", \"dependent1_relationship\": \"DAUGHTER\", \"dependent1_months\": \"12\", "
       "\"children_with_you\": \"1\"},\n";
  r += Letters("W2", 10, [&](int i) {
         // For ref 1 the wages run from 4001 on letter A to 8501 on letter J, 62510 in all. The
         // integer divisions below drop the cents: 4001 gives 571 federal withholding (4001 / 7)
         // and 200 state tax (4001 / 20).
         const int64_t wages = 4000 + 500 * i + k;
         // Even indexes belong to the taxpayer and odd ones to the spouse, five W-2s for each. In
         // the withholding the multiplication comes first, since 62 / 1000 alone would be 0 in
         // integers: 4001 * 62 / 1000 is 248, and 4001 * 145 / 10000 is 58.
         return Text("owner", i % 2 ? "S" : "T") + ", " + Text("employer_name", "EMPLOYER " + std::to_string(i)) +
                ", " + Cents("wages", wages) + ", " + Cents("federal_withheld", wages / 7) + ", " +
                Cents("ss_wages", wages) + ", " + Cents("ss_withheld", wages * 62 / 1000) + ", " +
                Cents("medicare_wages", wages) + ", " + Cents("medicare_withheld", wages * 145 / 10000) + ", " +
                Cents("state_tax", wages / 20);
       }) +
       ",\n";
  // A form that each spouse files is keyed by owner, T or S, and not by count letters, so it is
  // written out without Letters.
  r += "\"4137\": {\"T\": {" + Field("tips_received", 1200) + "}, \"S\": {" + Field("tips_received", 800) + "}},\n";
  // Interest adds up to 4650 + k. The second payer's 1200 is entered as exempt in full, and the
  // same 1200 comes back as private_bond_interest in "6251B", so the two amounts should change
  // together.
  r += "\"BI\": {" + Text("payer1", "FIRST BANK") + ", " + Field("interest1", 3000 + k) + ", " +
       Text("payer2", "CITY BONDS") + ", " + Field("interest2", 1200) + ", " + Field("exempt2", 1200) + ", " +
       Text("payer3", "CREDIT UNION") + ", " + Field("interest3", 450) + "},\n";
  r += "\"BD\": {" + Text("payer1", "POWER CO") + ", " + Field("dividend1", 2500 + k) + ", " +
       Text("payer2", "FUND") + ", " + Field("dividend2", 900) + ", " + Field("capital_gain_distributions", 400) +
       "},\n";
  r += "\"BF\": {\"foreign_account\": \"Y\", \"country\": \"CANADA\", \"foreign_trust\": \"N\"},\n";
  // A short-term loss of 1500: sold for 5000, cost 6500.
  r += "\"DS\": {" + Text("row1_description", "100 SH XCO") + ", " + Text("row1_acquired", "02/01/91") + ", " +
       Text("row1_sold", "08/01/91") + ", " + Field("row1_price", 5000) + ", " + Field("row1_cost", 6500) + "},\n";
  // Long-term, the land gains 40000 + k and the shares lose 2000. With the short-term loss of 1500
  // the entered sales net to a gain of 36500 + k, so both gains and losses go through the netting.
  r += "\"DL\": {" + Text("row1_description", "LAND") + ", " + Text("row1_acquired", "06/01/80") + ", " +
       Text("row1_sold", "06/01/91") + ", " + Field("row1_price", 60000 + k) + ", " + Field("row1_cost", 20000) +
       ", " + Text("row2_description", "200 SH YCO") + ", " + Text("row2_acquired", "VARIOUS") + ", " +
       Text("row2_sold", "11/01/91") + ", " + Field("row2_price", 9000) + ", " + Field("row2_cost", 11000) + "},\n";
  // The gain on the home is 50000: 180000 less 10000 of expenses and 120000 of basis.
  r += "\"2119\": {\"date_sold\": \"05/15/91\", \"new_home\": \"Y\", \"selling_price\": \"180000\", "
       "\"expense_of_sale\": \"10000\", \"adjusted_basis\": \"120000\"},\n";
  // The new home costs less than the old one brought, so the gain is only partly postponed: 170000
  // less 2000 of fixing up less 150000 leaves 18000 of the 50000 taxable.
  r += "\"2119C\": {\"fixing_up_expenses\": \"2000\", \"date_moved_in\": \"07/01/91\", \"cost_of_new_home\": "
       "\"150000\"},\n";
  // Letters C, F and I (i % 3 == 2) belong to the spouse, the other seven to the taxpayer. The
  // sections "CI", "CD", "CC" and the three of Form 4562 use the same ten letters, so the counts
  // must stay equal.
  r += Letters("CN", 10, [&](int i) {
         return Text("owner", i % 3 == 2 ? "S" : "T") + ", " +
                Text("principal_business", "BUSINESS " + std::to_string(i)) + ", " +
                Text("business_name", "SMITH ENTERPRISE " + std::to_string(i)) + ", " + Text("cash_method", "Y") +
                ", " + Text("material_participation", "Y");
       }) +
       ",\n";
  // Receipts rise by 1000 a letter while the expenses stay nearly level, so that the businesses
  // differ in sign. For ref 1, on the entered amounts and before any limit on meals, A loses 1349,
  // B loses 450, and C to J show a profit.
  r += Letters("CI", 10, [&](int i) { return Field("gross_receipts", 9000 + 1000 * i + k) + ", " +
                                              Field("returns_allowances", 500) + ", " + Field("other_income", 100); }) +
       ",\n";
  // Expenses come to 7450 + i. The depreciation of 2000 is the sum of the parts entered on Form
  // 4562: 1000 elected, 400 on the five-year property and 600 for property of earlier years.
  r += Letters("CD", 10, [&](int i) {
         return Field("advertising", 1000) + ", " + Field("car_truck", 1500 + i) + ", " + Field("depreciation", 2000) +
                ", " + Field("supplies", 700) + ", " + Field("meals_limited", 900) + ", " + Field("utilities", 1200) +
                ", " + Text("other_description_1", "DUES") + ", " + Field("other_expense_1", 150);
       }) +
       ",\n";
  // Cost of goods sold is opening inventory plus purchases less closing inventory: 2500 for A,
  // rising by 100 a letter to 3400 for J.
  r += Letters("CC", 10, [&](int i) {
         return Field("opening_inventory", 2000) + ", " + Field("purchases", 3000 + 100 * i) + ", " +
                Field("closing_inventory", 2500);
       }) +
       ",\n";
  // Electing 1000 of the 3000 cost leaves 2000, which is the gds_5_basis of "4562B" below.
  r += Letters("4562", 10, [&](int i) {
         return Text("activity", "SMITH ENTERPRISE " + std::to_string(i)) + ", " + Field("total_cost", 3000) + ", " +
                Text("property_1", "COMPUTER") + ", " + Field("property_1_cost", 3000) + ", " +
                Field("property_1_elected", 1000) + ", " + Field("taxable_income", 20000);
       }) +
       ",\n";
  // The 400 is 20 percent of the 2000 basis. It is a fixed amount and does not follow the basis if
  // that is changed.
  r += Letters("4562B", 10, [&](int i) {
         return Text("gds_5_placed", "03/91") + ", " + Field("gds_5_basis", 2000) + ", " +
                Text("gds_5_method", "200DB") + ", " + Field("gds_5", 400);
       }) +
       ",\n";
  // The index is not used here, but the lambda must still take it, because Letters passes it to
  // the body.
  r += Letters("4562C", 10, [&](int i) { return Field("gds_before_1991", 600); }) + ",\n";
  // Farm A is the taxpayer's and farm B the spouse's; "FI" and "FE" repeat the two letters.
  r += Letters("FN", 2, [&](int i) {
         return Text("owner", i ? "S" : "T") + ", " + Text("farm_name", i ? "CREEK FARM" : "HILL FARM") + ", " +
                Text("principal_product", "CORN") + ", " + Text("cash_method", "Y") + ", " +
                Text("material_participation", "Y");
       }) +
       ",\n";
  // The program payments are taxable in full, so each farm has an income of 27000 + k.
  r += Letters("FI", 2, [&](int i) { return Field("raised_sales", 25000 + k) + ", " + Field("program_total", 2000) +
                                              ", " + Field("program_taxable", 2000); }) +
       ",\n";
  // Expenses of 13800 leave each farm a profit of 13200 + k.
  r += Letters("FE", 2, [&](int i) {
         return Field("feed", 6000) + ", " + Field("fertilizers", 3000) + ", " + Field("fuel", 1500) + ", " +
                Field("depreciation", 2500) + ", " + Field("repairs", 800);
       }) +
       ",\n";
  // Only partnership amounts are entered here, one kind for each owner, so that both the farm and
  // the nonfarm line are used.
  r += "\"SE\": {\"T\": {" + Field("nonfarm_partnerships", 1000) + "}, \"S\": {" + Field("farm_partnerships", 500) +
       "}},\n";
  // The expenses are 8300 for each property against rents of 9000 + 100 * i + k, so none shows a
  // loss: ref 1 has 701 on A and 1601 on J, 11510 in all.
  r += Letters("ER", 10, [&](int i) {
         return Text("kind", "RESIDENTIAL") + ", " + Text("location", "UNIT " + std::to_string(i) + " ELM STREET") +
                ", " + Text("personal_use", "N") + ", " + Field("rents", 9000 + 100 * i + k) + ", " +
                Field("insurance", 400) + ", " + Field("mortgage_interest", 3500) + ", " + Field("repairs", 600) +
                ", " + Field("taxes", 1100) + ", " + Field("utilities", 500) + ", " + Field("depreciation", 2200);
       }) +
       ",\n";
  // One partnership is nonpassive and the other passive, so both kinds of income are present. The
  // amounts are quoted by hand in the form that Field would give them.
  r += "\"EP\": {\"partnership_1_name\": \"MAIN STREET PARTNERS\", \"partnership_1_type\": \"P\", "
       "\"partnership_1_ein\": \"36-1234567\", \"partnership_1_nonpassive_income\": \"4000\", "
       "\"partnership_2_name\": \"RIVER FUND\", \"partnership_2_type\": \"P\", \"partnership_2_passive_income\": "
       "\"1500\"},\n";
  r += "\"AM\": {" + Field("medical_1", 9000 + k) + ", " + Field("medical_2", 2500) + "},\n";
  r += "\"AT\": {" + Field("state_other", 300) + ", " + Field("real_estate_taxes", 3200) + ", " +
       Field("other_taxes", 250) + "},\n";
  r += "\"AI\": {" + Field("mortgage_1098", 9500) + ", " + Field("points", 600) + ", " +
       Field("investment_interest", 400) + "},\n";
  // The number at the end of the names ties a gift's kind, limit and amount together: gift 1 is
  // 3000 with limit 50, gift 2 is 2000 with limit 30.
  r += "\"AC\": {" + Field("gift_kind_1", 1) + ", " + Field("gift_limit_1", 50) + ", " + Field("gift_amount_1", 3000) +
       ", " + Field("gift_kind_2", 2) + ", " + Field("gift_limit_2", 30) + ", " + Field("gift_amount_2", 2000) +
       "},\n";
  r += "\"AO\": {" + Field("casualty_losses", 0 + 300) + ", " + Field("other_expense_1", 1800) + ", " +
       Field("gambling_losses", 200) + "},\n";
  // The taxpayer has expenses of 3500 besides 1200 of meals; the spouse has a single amount and no
  // meals.
  r += "\"2106\": {\"T\": {" + Text("occupation", "SALES") + ", " + Field("parking_fares", 400) + ", " +
       Field("travel", 2500) + ", " + Field("other_expenses", 600) + ", " + Field("meals", 1200) + "}, \"S\": {" +
       Text("occupation", "TEACHER") + ", " + Field("other_expenses", 900) + "}},\n";
  // Only the taxpayer has a vehicle, with 8000 of 20000 miles for business, or 40 percent. This
  // date is six digits without slashes, unlike the other dates of the return.
  r += "\"2106C\": {\"T\": {" + Text("placed_in_service_1", "010189") + ", " + Field("total_miles_1", 20000) + ", " +
       Field("business_miles_1", 8000) + "}},\n";
  // The move is 110 miles farther (120 less 10), well past the 35 miles that the form's distance
  // test asked for.
  r += "\"3903\": {" + Field("distance_new", 120) + ", " + Field("distance_old", 10) + ", " +
       Field("household_goods", 4000) + ", " + Field("travel_lodging", 800) + ", " + Field("travel_meals", 300) +
       "},\n";
  r += "\"3903B\": {" + Field("house_hunting", 700) + ", " + Field("temporary_quarters", 900) + ", " +
       Field("temporary_meals", 400) + "},\n";
  // Retirement: two annuities with a cost to recover, social security benefits of both,
  // deductible IRA contributions of both (neither is covered by a plan at work), and Form 8606
  // of each owner, for the basis of earlier nondeductible contributions and the taxpayer's
  // distributions.
  r += "\"WP\": {" + Text("payer_1", "STATE RET") + ", " + Field("gross_1", 12000 + k) + ", " +
       Field("cost_1", 30000) + ", " + Field("age_1", 62) + ", " + Field("payments_1", 12) + ", " +
       Field("cost_excluded_before_1", 3000) + ", " + Text("not_limited_1", "N") + ", " +
       Text("payer_2", "LIFE INS") + ", " + Field("gross_2", 6000) + ", " + Field("cost_2", 20000) + ", " +
       Field("age_2", 58) + ", " + Field("payments_2", 12) + ", " + Text("not_limited_2", "Y") + "},\n";
  r += "\"WS\": {" + Text("payer_1", "SOCIAL SECURITY JOHN") + ", " + Field("benefits_1", 7200 + k) + ", " +
       Text("payer_2", "SOCIAL SECURITY MARY") + ", " + Field("benefits_2", 4800) + "},\n";
  // The later_contributions of 500 appear again in the taxpayer's Form 8606 below; keep the two
  // equal.
  r += "\"WI\": {" + Text("covered", "N") + ", " + Text("nonworking_spouse", "N") + ", " +
       Field("contributions", 1500) + ", " + Field("later_contributions", 500) + ", " +
       Field("spouse_contributions", 2000) + ", " + Field("other_compensation", 1200) + "},\n";
  // Of the taxpayer's distributions of 4000, 1000 was rolled over, which leaves 3000. The spouse's
  // form has a value and a basis but no distributions.
  r += "\"8606\": {\"T\": {" + Field("year_end_value", 24000 + k) + ", " + Field("basis_before", 6000) + ", " +
       Field("later_contributions", 500) + ", " + Field("rollovers_outstanding", 1000) + ", " +
       Field("distributions", 4000) + ", " + Field("rolled_over", 1000) + "}, \"S\": {" +
       Field("year_end_value", 9000) + ", " + Field("basis_before", 1500) + "}},\n";
  // Credits: day care of the daughter with employer benefits, Schedule R of a taxpayer over 65
  // and a spouse retired on disability, and the answers of the earned income credit.
  r += "\"2441\": {" + Text("provider1_name", "KIDS CARE CENTER") + ", " + Text("provider1_address", "5 OAK STREET") +
       ", " + Text("provider1_city", "SPRINGFIELD, IL 62702") + ", " + Text("provider1_id", "36-7654321") + ", " +
       Field("provider1_paid", 3000 + k) + ", " + Text("provider2_name", "JANE DOE") + ", " +
       Text("provider2_address", "9 PINE STREET") + ", " + Text("provider2_city", "SPRINGFIELD, IL 62704") + ", " +
       Text("provider2_id", "222-33-4444") + ", " + Field("provider2_paid", 900) + ", " +
       Field("not_qualified", 200) + ", " + Field("qualifying_persons", 1) + "},\n";
  // The two providers above were paid 3900 + k, of which 200 does not qualify; the 3700 here is
  // that difference without k. The rate is written by hand because Field takes only whole numbers.
  r += "\"2441B\": {" + Field("paid_expenses", 3700) + ", " + Field("prior_expenses", 150) + ", " +
       "\"prior_rate\": \"0.20\"},\n";
  r += "\"2441C\": {" + Field("benefits", 1000) + ", " + Field("forfeited", 100) + "},\n";
  // The answers have to agree with each other and with "RC": the spouse is the disabled one, so
  // the name and retirement date are hers and the disability income below is entered as the
  // spouse's.
  r += "\"RQ\": {" + Text("you_65", "Y") + ", " + Text("you_disabled", "N") + ", " + Text("spouse_65", "N") + ", " +
       Text("spouse_disabled", "Y") + ", " + Text("statement_filed", "Y") + ", " +
       Text("disabled_name", "MARY SMITH") + ", " + Text("date_retired", "03/15/89") + "},\n";
  r += "\"RC\": {" + Field("spouse_disability_income", 3000) + ", " + Field("other_nontaxable", 600) + "},\n";
  r += "\"EIC\": {" + Text("has_child", "Y") + ", " + Text("no_form2555", "Y") + "},\n";
  // Name, number, relationship and months repeat the dependent of "E".
  r += "\"EIC2\": {" + Text("child1_name", "ANN SMITH") + ", " + Text("child1_year", "80") + ", " +
       Text("child1_student", "Y") + ", " + Text("child1_disabled", "N") + ", " + Field("child1_months", 12) + ", " +
       Text("child1_ssn", "111-22-3333") + ", " + Text("child1_relationship", "DAUGHTER") + "},\n";
  r += "\"EIC3\": {" + Field("scholarships", 400) + "},\n";
  // The minimum tax: adjustments and preferences, among them the private activity bond
  // interest of Schedule B; the children's tax, as a preparer enters it for a child's return.
  r += "\"6251\": {" + Text("refund_description", "STATE 1990") + ", " + Field("tax_refund", 300) + ", " +
       Field("investment_interest", 150) + ", " + Field("depreciation", 1800 + k) + ", " +
       Field("installment_sales", 700) + "},\n";
  r += "\"6251B\": {" + Field("incentive_stock_options", 45000) + ", " + Field("passive_activities", 1200) + ", " +
       Field("appreciated_property", 500) + ", " + Field("private_bond_interest", 1200) + ", " +
       Field("intangible_drilling", 900) + "},\n";
  r += "\"6251C\": {" + Field("energy_preference", 300) + ", " + Field("amt_foreign_credit", 100) + "},\n";
  r += "\"8615\": {" + Text("parent_name", "ROBERT SMITH") + ", " + Text("parent_ssn", "555-66-7777") + ", " +
       Field("parent_status", 2) + ", " + Field("connected_deductions", 300) + "},\n";
  r += "\"8615B\": {" + Field("parent_income", 95000) + ", " + Field("other_children_income", 1400) + ", " +
       Field("line8_long_gain", 2000) + ", " + Field("parent_tax", 21500) + "},\n";
  // Estimated tax: Form 2210 with the 1990 tax and the four payments on their dates (the last
  // two late), the amount owed paid with the return, and the 1992 worksheet.
  r += "\"2210\": {" + Text("waiver_requested", "N") + ", " + Text("withholding_as_paid", "N") + "},\n";
  // The prior year's tax comes to 32400 + k with the self-employment tax, far above the payments
  // of 8000 in "2210D".
  r += "\"2210B\": {" + Field("prior_tax_after_credits", 30000 + k) + ", " + Field("prior_se_tax", 2400) + "},\n";
  // The four payments add up to the 8000 of estimated_payments in "P", so a change of one needs a
  // change of the other.
  r += "\"2210D\": {\"payment_date_1\": \"04/15/91\", " + Field("payment_1", 2000) +
       ", \"payment_date_2\": \"06/14/91\", " + Field("payment_2", 2000) + ", \"payment_date_3\": \"10/02/91\", " +
       Field("payment_3", 2000) + ", \"payment_date_4\": \"02/10/92\", " + Field("payment_4", 2000) +
       ", \"filing_date\": \"04/15/92\"},\n";
  r += "\"EST\": {" + Field("expected_agi", 98000 + k) + ", " + Field("itemized", 21000) + ", " +
       Field("aged_blind_boxes", 1) + ", " + Field("exemption_count", 3) + ", " + Field("credits", 400) + ", " +
       Field("se_tax", 6500) + "},\n";
  r += "\"EST2\": {" + Field("expected_withholding", 9500) + ", \"date_paid_1\": \"04/14/92\", " +
       Field("paid_1", 1200) + "},\n";
  // The last section has no comma after it, because the closing brace of the return follows.
  r += "\"P\": {" + Field("estimated_payments", 8000) + "}\n";
  return r + "}";
}

// The exchange file of the returns first .. first + count - 1.
inline std::string FullReturnsFile(int32_t first, int count) {
  std::string f = "{\"format\": \"taxdesk returns\", \"version\": 1, \"layout\": \"named\", \"returns\": [\n";
  // The parentheses are needed because + binds tighter than the conditional. The separator
  // precedes every return but the first, and a count of 0 gives an empty array. FullReturnsFile(1,
  // 250) holds refs 1 to 250.
  for (int i = 0; i < count; ++i) f += (i ? ",\n" : "") + FullReturnJson(first + i);
  return f + "\n]}\n";
}

}  // namespace bench
