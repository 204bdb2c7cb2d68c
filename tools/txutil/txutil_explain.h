// "txutil explain DIR REF [LINE] [--depth N]": how the calculation makes an amount of a return,
// as a tree of the rules and the amounts they came from (LINE as export --named names a field,
// "T.deduction", "W2.A.wages"); without LINE, every amount the calculation sets with its rule.
#pragma once

#include <string>
#include <vector>

namespace txutil {

// 0 success; 1 a refusal or a failure (named on err); 2 bad arguments.
int Explain(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace txutil
