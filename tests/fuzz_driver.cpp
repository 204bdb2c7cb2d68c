// Stand-alone driver for fuzz targets written against the libFuzzer entry point, so that
// every target also runs as a short, repeatable smoke test under the normal compiler.
// It replays each file of a corpus folder, then feeds generated inputs from a fixed seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  long runs = 1000;
  std::string corpus;
  unsigned seed = 1991;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--runs=", 0) == 0) runs = std::strtol(a.c_str() + 7, nullptr, 10);
    else if (a.rfind("--corpus=", 0) == 0) corpus = a.substr(9);
    else if (a.rfind("--seed=", 0) == 0) seed = static_cast<unsigned>(std::strtoul(a.c_str() + 7, nullptr, 10));
    else corpus = a;
  }
  std::vector<std::vector<uint8_t>> seeds;
  std::error_code ec;
  if (!corpus.empty() && std::filesystem::is_directory(corpus, ec)) {
    for (const auto& e : std::filesystem::directory_iterator(corpus)) {
      std::ifstream in(e.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      seeds.push_back(std::move(bytes));
    }
  }
  std::mt19937 rng(seed);
  for (long r = 0; r < runs; ++r) {
    std::vector<uint8_t> buf;
    if (!seeds.empty() && (rng() & 1)) {
      // Mutate a corpus input: flip, insert, delete or truncate a few bytes.
      buf = seeds[rng() % seeds.size()];
      int edits = 1 + static_cast<int>(rng() % 8);
      for (int k = 0; k < edits; ++k) {
        size_t pos = buf.empty() ? 0 : rng() % buf.size();
        switch (rng() % 4) {
          case 0: if (!buf.empty()) buf[pos] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
          case 1: buf.insert(buf.begin() + static_cast<long>(pos), static_cast<uint8_t>(rng())); break;
          case 2: if (!buf.empty()) buf.erase(buf.begin() + static_cast<long>(pos)); break;
          case 3: if (!buf.empty()) buf.resize(pos); break;
        }
      }
    } else {
      size_t len = rng() % 1024;
      buf.resize(len);
      for (auto& b : buf) b = static_cast<uint8_t>(rng());
    }
    LLVMFuzzerTestOneInput(buf.data(), buf.size());
  }
  std::printf("fuzz smoke: %zu corpus inputs, %ld generated\n", seeds.size(), runs);
  return 0;
}
