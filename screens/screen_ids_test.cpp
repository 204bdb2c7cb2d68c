// The generated screen identities agree with the compiled screens: each entry's menu code and
// screen id are the ones its menu line and text block carry, and a named index finds the
// entry whose code it is named after.
#include "screens/screen_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace screens {
namespace {

std::string Padded(const char* s, size_t n) {
  std::string r(s);
  r.resize(n, ' ');
  return r;
}

TEST(ScreenIds, EveryEntryMatchesItsTextBlockAndMenuLine) {
  for (int i = 0; i < kScreenCount; ++i) {
    const CompiledScreen& c = kScreens[i];
    ASSERT_EQ(std::strlen(IdOf(i)), kScreenIdSize) << i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.text_block) + kTextBlockScreenId, kScreenIdSize),
              IdOf(i))
        << i;
    EXPECT_EQ(std::string(c.menu_line + kMenuCode, kMenuCodeSize), Padded(CodeOf(i), kMenuCodeSize)) << i;
  }
}

TEST(ScreenIds, NamedIndexesFindTheirCodes) {
  struct Named {
    int index;
    const char* code;
  };
  const Named kNamed[] = {{kScreenSIGN, "SIGN"}, {kScreenTPI, "TPI"}, {kScreenW2, "W2"},
                          {kScreenE, "E"},       {kScreen2106B, "2106B"}, {kScreenCALC, "CALC"},
                          {kScreenEXIT, "EXIT"}};
  for (const Named& n : kNamed) {
    ASSERT_GE(n.index, 0);
    ASSERT_LT(n.index, kScreenCount);
    EXPECT_EQ(std::string(kScreens[n.index].menu_line + kMenuCode, kMenuCodeSize), Padded(n.code, kMenuCodeSize))
        << n.code;
  }
}

}  // namespace
}  // namespace screens
