// A return with itemized deductions above the limitation's threshold, for the tests of the
// explanation of a line: number 50 in the named layout of txutil import.
#pragma once

#include <cstdint>
#include <string>

namespace scenario {

inline constexpr int32_t kItemizedRef = 50;

// Return 50: married filing jointly, 150,000 of wages, medical 20,000, taxes 8,000 and
// mortgage interest 12,000 on Schedule A. AGI 150,000: the medical floor 11,250 leaves 8,750;
// the limitation: 3 % of the 50,000 over 100,000 = 1,500 (less than 80 % of 20,000), so line 26
// is 28,750 - 1,500 = 27,250.
inline std::string ItemizedReturn() {
  return "{\"reference\": 50,\n"
         "\"TPI\": {\"search_key\": \"JONES\", \"names\": \"AL AND BEA JONES\", \"filing_status\": \"2\", "
         "\"taxpayer_ssn\": \"222-33-4444\", \"spouse_ssn\": \"555-66-7777\", \"taxpayer_label_name\": \"AL\", "
         "\"spouse_label_name\": \"BEA\"},\n"
         "\"E\": {\"line6a_yourself\": \"Y\", \"line6b_spouse\": \"Y\"},\n"
         "\"W2\": {\"A\": {\"owner\": \"T\", \"wages\": \"150000.00\", \"federal_withheld\": \"30000.00\"}},\n"
         "\"AM\": {\"medical_1\": \"20000\"},\n"
         "\"AT\": {\"real_estate_taxes\": \"8000\"},\n"
         "\"AI\": {\"mortgage_1098\": \"12000\"}}";
}

// The return alone as an import file.
inline std::string ItemizedReturnFile() {
  return "{\"format\": \"taxdesk returns\", \"version\": 1, \"layout\": \"named\", \"returns\": [\n" +
         ItemizedReturn() + "\n]}\n";
}

}  // namespace scenario
