// e2e_datadir DIR: makes DIR a data directory holding only a fresh options file, for the
// end-to-end checks to use while the administration tool cannot make a full one.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/file.h"
#include "store/options.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_datadir DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  mkdir(dir.c_str(), 0700);
  std::vector<uint8_t> bytes = store::EncodeDefaultOptionsFile();
  platform::Status s = platform::WriteSmallFile(dir + "/" + store::kOptionsFileName, bytes, true);
  if (!s.ok()) {
    std::fprintf(stderr, "e2e_datadir: cannot write %s/%s\n", dir.c_str(), store::kOptionsFileName);
    return 1;
  }
  return 0;
}
