// The directory SearchPath uses for TXDATA and TXPATH when they are unset or empty: the
// default data directory the start command makes, and for TXPATH the first of TXDATA.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "console/services.h"

namespace console {
namespace {

// Sets or (value null) unsets each variable, and puts them back as they were at the end.
class Env {
 public:
  Env(std::initializer_list<std::pair<const char*, const char*>> vars) {
    for (const auto& [name, value] : vars) {
      const char* before = std::getenv(name);
      saved_.push_back({name, before ? std::string(before) : std::string(), before != nullptr});
      if (value) setenv(name, value, 1);
      else unsetenv(name);
    }
  }
  ~Env() {
    for (const Saved& s : saved_) {
      if (s.set) setenv(s.name, s.value.c_str(), 1);
      else unsetenv(s.name);
    }
  }

 private:
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved_;
};

TEST(Services, UnsetDataVariablesStandForTheDefaultDataDirectory) {
  // No file exists in these directories: SearchPath gives the name in the last directory of
  // the list it searched.
  struct Case {
    const char* txdata;
    const char* txpath;
    const char* xdg;
    const char* home;
    const char* variable;
    std::string path;
  } cases[] = {
      {nullptr, nullptr, "/nx/xdg", "/nx/home", "TXDATA", "/nx/xdg/taxdesk/F.DAT"},
      {nullptr, nullptr, "/nx/xdg/", "/nx/home", "TXDATA", "/nx/xdg/taxdesk/F.DAT"},
      {nullptr, nullptr, nullptr, "/nx/home", "TXDATA", "/nx/home/.local/share/taxdesk/F.DAT"},
      {nullptr, nullptr, "", "/nx/home", "TXDATA", "/nx/home/.local/share/taxdesk/F.DAT"},  // empty is unset
      {"", nullptr, nullptr, "/nx/home", "TXDATA", "/nx/home/.local/share/taxdesk/F.DAT"},
      {";", nullptr, nullptr, "/nx/home", "TXDATA", "/nx/home/.local/share/taxdesk/F.DAT"},
      {nullptr, nullptr, nullptr, nullptr, "TXDATA", "F.DAT"},  // no default: the current directory
      {"/nx/a;/nx/b", nullptr, "/nx/xdg", "/nx/home", "TXDATA", "/nx/b/F.DAT"},
      // The options file: TXPATH, else the first directory of TXDATA, else the default.
      {nullptr, nullptr, "/nx/xdg", "/nx/home", "TXPATH", "/nx/xdg/taxdesk/F.DAT"},
      {"/nx/a;/nx/b", nullptr, "/nx/xdg", "/nx/home", "TXPATH", "/nx/a/F.DAT"},
      {";/nx/a", "", "/nx/xdg", "/nx/home", "TXPATH", "/nx/a/F.DAT"},
      {"/nx/a", "/nx/p", "/nx/xdg", "/nx/home", "TXPATH", "/nx/p/F.DAT"},
      // Any other variable keeps the bare name when unset.
      {nullptr, nullptr, "/nx/xdg", "/nx/home", "TXPRINT", "F.DAT"},
  };
  for (const Case& c : cases) {
    Env env({{"TXDATA", c.txdata}, {"TXPATH", c.txpath}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}});
    EXPECT_EQ(SearchPath(c.variable, "F.DAT"), c.path)
        << c.variable << " with TXDATA " << (c.txdata ? c.txdata : "unset") << ", XDG_DATA_HOME "
        << (c.xdg ? c.xdg : "unset") << ", HOME " << (c.home ? c.home : "unset");
  }
  Env env({{"XDG_DATA_HOME", nullptr}, {"HOME", "/nx/home"}});
  EXPECT_EQ(DefaultDataDirectory(), "/nx/home/.local/share/taxdesk");
}

}  // namespace
}  // namespace console
