// Tests of txutil print: a batch is the returns printed alone one after the other; a return
// changed since its calculation is skipped with the message and status 1; the printer port
// of the options and a print file take the same bytes; the options' control strings reach
// the output; output that fails (a full device, a command that fails, a FIFO without a
// reader) or cannot be opened (a directory, a symbolic link) gives the message and status 1;
// bad arguments status 2.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/sys.h"
#include "store/options.h"
#include "tools/txutil/txutil_commands.h"

namespace txutil {
namespace {

// Two returns: 4 single with a W-2, 7 joint with a W-2 of each spouse.
const char kTwoReturns[] = R"({"format": "taxdesk returns", "version": 1, "returns": [
 {"reference": 4, "search_key": "ROE", "taxpayer": {"numeric": {}, "text": "ROE     1                     ANN ROE"},
  "instances": [{"screen": "1040A", "text": "Y"},
                {"screen": "W010", "selector": "A", "numeric": {"12": 2000000, "11": 250000},
                 "text": "AT                           123-45-6789ACME TOOLS"}]},
 {"reference": 7, "search_key": "DOE", "taxpayer": {"numeric": {}, "text": "DOE     2                     BOB AND EVE DOE"},
  "instances": [{"screen": "1040A", "text": "YY"},
                {"screen": "W010", "selector": "A", "numeric": {"12": 3000000, "11": 100000},
                 "text": "AT                           987-65-4321BETA CORP"},
                {"screen": "W010", "selector": "B", "numeric": {"12": 50}, "text": "BS                           111-22-3333GAMMA INC"}]}]})";

// Sets a variable for the scope (nullptr: unset), and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TxutilPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::MakeTempDirectory("txutil_print_test.", dir_).ok());
    data_ = dir_ + "/d";
    const std::string file = dir_ + "/returns.json";
    { std::ofstream(file) << kTwoReturns; }
    ASSERT_EQ(Cmd({"init", data_}), 0) << err_;
    ASSERT_EQ(Cmd({"import", data_, file}), 0) << err_;
    ASSERT_EQ(Cmd({"calc", data_}), 0) << err_;
  }
  void TearDown() override { platform::RemoveDirectoryTree(dir_); }
  int Cmd(std::vector<std::string> args) {
    out_.clear();
    err_.clear();
    return txutil::Run(args, out_, err_);
  }
  // txutil print of data_ with args into a fresh file of dir_; the file's bytes.
  std::string PrintToFile(std::vector<std::string> args, int want_status = 0) {
    const std::string path = dir_ + "/out" + std::to_string(++files_) + ".prn";
    args.insert(args.begin(), {"print", data_, "-o", path});
    EXPECT_EQ(Cmd(args), want_status) << err_;
    return ReadFile(path);
  }
  // Writes the options file of data_ with the control strings (caret notation) and switches.
  void WriteOptions(const char* underline_on, const char* underline_off, const char* bold_on, const char* bold_off,
                    bool bold_data, bool underline_alternate) {
    store::OptionsRecord o = store::DefaultOptions();
    const char* texts[] = {underline_on, underline_off, bold_on, bold_off};
    const int offsets[] = {store::opt::kUnderlineOn, store::opt::kUnderlineOff, store::opt::kBoldOn, store::opt::kBoldOff};
    for (int i = 0; i < 4; ++i) {
      std::string t = texts[i];
      t.resize(store::opt::kControlLength, ' ');
      std::copy(t.begin(), t.end(), o.begin() + offsets[i]);
    }
    o[store::opt::kBoldData] = bold_data;
    o[store::opt::kUnderlineAlt] = underline_alternate;
    std::vector<uint8_t> bytes(o.begin(), o.begin() + store::kOptionsSize);
    store::ScrambleOptions(bytes.data(), bytes.size(), true);
    platform::RemoveFile(data_ + "/" + store::kOptionsFileName);
    ASSERT_TRUE(platform::WriteSmallFile(data_ + "/" + store::kOptionsFileName, bytes, true).ok());
  }
  // Renames the taxpayer named name to name + "X" and calculates every other return again: the
  // renamed return is left changed since its calculation, as a save on a screen leaves it.
  void RenameWithoutCalculation(const std::string& name, const std::string& other_ref) {
    std::string changed = kTwoReturns;
    changed.replace(changed.find(name), name.size(), name + "X");
    const std::string file = dir_ + "/changed.json";
    { std::ofstream(file) << changed; }
    ASSERT_EQ(Cmd({"import", data_, file, "--replace"}), 0) << err_;
    ASSERT_EQ(Cmd({"calc", data_, other_ref}), 0) << err_;
  }

  ScopedEnv no_txpath_{"TXPATH", nullptr};
  ScopedEnv default_dir_{"TXDATA", "/nonexistent/txutil_print_test"};
  std::string dir_, data_, out_, err_;
  int files_ = 0;
};

TEST_F(TxutilPrint, ABatchIsEachReturnPrintedAloneOneAfterTheOther) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--pages", "P1040"}, {"--pages", "prall", "--irs"}, {"--proof", "--pages", "P1040"}}) {
    std::string what;
    for (const std::string& o : options) what += o + " ";
    std::vector<std::string> batch = options, four = options, seven = options;
    batch.insert(batch.end(), {"4", "7"});
    four.push_back("4");
    seven.push_back("7");
    const std::string both = PrintToFile(batch);
    EXPECT_EQ(out_.rfind("printed 2 returns, ", 0), 0u) << what << out_;
    const auto pages = std::count(both.begin(), both.end(), '\f');
    EXPECT_NE(out_.find(", " + std::to_string(pages) + " pages, " + std::to_string(both.size()) + " bytes to "),
              std::string::npos)
        << what << out_;
    const std::string alone4 = PrintToFile(four), alone7 = PrintToFile(seven);
    ASSERT_FALSE(alone4.empty()) << what;
    EXPECT_EQ(both, alone4 + alone7) << what;
  }
  // The complete return names its taxpayers: each return's own pages, in the order asked.
  const std::string alone4 = PrintToFile({"4"}), alone7 = PrintToFile({"7"});
  EXPECT_NE(alone4.find("ANN ROE"), std::string::npos);
  EXPECT_EQ(alone4.find("BOB AND EVE DOE"), std::string::npos);
  EXPECT_NE(alone7.find("BOB AND EVE DOE"), std::string::npos);
  EXPECT_EQ(PrintToFile({"7", "4"}), alone7 + alone4);
  // The options may come before DIR, as in the other commands; the pages differ by list.
  const std::string path = dir_ + "/first.prn";
  ASSERT_EQ(Cmd({"print", "--pages", "P1040", "-o", path, data_, "4"}), 0) << err_;
  EXPECT_EQ(ReadFile(path), PrintToFile({"--pages", "P1040", "4"}));
  EXPECT_NE(PrintToFile({"--pages", "P1040", "4"}), alone4);
  EXPECT_NE(PrintToFile({"--pages", "P1040", "--irs", "4"}), PrintToFile({"--pages", "P1040", "4"})) << "--proof is the default";
}

TEST_F(TxutilPrint, AReturnChangedSinceItsCalculationIsSkippedWithTheMessage) {
  const std::string alone4 = PrintToFile({"4"});
  RenameWithoutCalculation("BOB AND EVE DOE", "4");
  const std::string batch = PrintToFile({"7", "4"}, 1);
  EXPECT_EQ(batch, alone4) << "return 7 is left out, return 4 printed as alone";
  EXPECT_EQ(err_, "txutil print: return 7: needs a calculation (txutil calc) \u2014 not printed\n");
  EXPECT_EQ(out_.rfind("printed 1 return, ", 0), 0u) << out_;
  EXPECT_NE(out_.find("; 1 skipped\n"), std::string::npos) << out_;
  // After the calculation it prints.
  ASSERT_EQ(Cmd({"calc", data_, "7"}), 0) << err_;
  EXPECT_NE(PrintToFile({"7"}).find("BOB AND EVE DOEX"), std::string::npos);
}

TEST_F(TxutilPrint, AReturnNotOnFileIsNamedAndNothingIsPrinted) {
  const std::string path = dir_ + "/none.prn";
  EXPECT_EQ(Cmd({"print", data_, "4", "12", "-o", path}), 1);
  EXPECT_EQ(err_, "txutil print: return 12 is not on file; nothing was printed\n");
  EXPECT_FALSE(platform::FileExists(path));
}

TEST_F(TxutilPrint, ThePrinterPortOfTheOptionsTakesWhatAPrintFileTakes) {
  // The port digit of a fresh options record is 1: LPT1, the target in TXLPT1 (an existing
  // file is written at its end); a print file named LPT1 is that port as well.
  const std::string port = dir_ + "/lpt1.prn";
  ASSERT_TRUE(platform::WriteSmallFile(port, {}, true).ok());
  ScopedEnv lpt1("TXLPT1", port.c_str());
  ASSERT_EQ(Cmd({"print", data_, "4", "7"}), 0) << err_;
  EXPECT_NE(out_.find(" to LPT1"), std::string::npos) << out_;
  const std::string once = ReadFile(port);
  EXPECT_EQ(once, PrintToFile({"4", "7"}));
  ASSERT_EQ(Cmd({"print", data_, "4", "7", "-o", "lpt1"}), 0) << err_;
  EXPECT_EQ(ReadFile(port), once + once);
  // --append adds to a print file.
  const std::string file = dir_ + "/appended.prn";
  ASSERT_EQ(Cmd({"print", data_, "4", "-o", file}), 0) << err_;
  ASSERT_EQ(Cmd({"print", data_, "7", "-o", file, "--append"}), 0) << err_;
  EXPECT_EQ(ReadFile(file), PrintToFile({"4", "7"}));
  ASSERT_EQ(Cmd({"print", data_, "7", "-o", file}), 0) << err_;
  EXPECT_EQ(ReadFile(file), PrintToFile({"7"})) << "without --append the file is overwritten";
}

TEST_F(TxutilPrint, TheControlStringsOfTheOptionsReachTheOutput) {
  const std::string plain = PrintToFile({"4"});
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  WriteOptions("^[-1", "^[-0", "^[E", "^[F", true, false);
  const std::string bold = PrintToFile({"4"});
  // Bold around the data, and bold-off and underline-off before and after the jobs.
  EXPECT_EQ(bold.rfind("\x1b" "F\x1b-0", 0), 0u) << bold.substr(0, 20);
  EXPECT_NE(bold.find("\x1b" "E"), std::string::npos);
  EXPECT_GT(bold.size(), plain.size());
  // A control string that is not valid caret notation sends nothing, as in a print run of
  // the program, and is named: without bold-on the data is struck twice instead.
  WriteOptions("^[-1", "^[-0", "^", "^[F", true, false);
  const std::string struck = PrintToFile({"4"});
  EXPECT_EQ(err_, "txutil print: the bold-on \"^\" control string of the printer set-up is not valid; it is left out\n");
  EXPECT_EQ(struck.find("\x1b" "E"), std::string::npos);
  EXPECT_EQ(struck.rfind("\x1b" "F\x1b-0", 0), 0u) << struck.substr(0, 20);
  WriteOptions("", "", "", "", true, false);
  const std::string no_codes = PrintToFile({"4"});
  ASSERT_GT(struck.size(), 10u);
  EXPECT_EQ(struck.substr(5, struck.size() - 10), no_codes) << "a printer without codes, but bold-off and underline-off around";
}

TEST_F(TxutilPrint, OutputThatFailsOrCannotBeOpenedGivesTheMessageAndStatusOne) {
  const std::string fifo = dir_ + "/fifo", subdir = dir_ + "/subdir", link = dir_ + "/link", target = dir_ + "/target";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(subdir.c_str(), 0700), 0);
  ASSERT_TRUE(platform::WriteSmallFile(target, std::vector<uint8_t>{'k', 'e', 'e', 'p'}, true).ok());
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  struct Case {
    const char* what;
    const char* lpt1;            // TXLPT1 for the run
    std::string output;          // -o FILE, or "" for the printer port
    std::string message;         // in the error output
    bool nothing_printed;        // refused at the open
  } cases[] = {
      {"a full device on the port", "/dev/full", "", "PRINT OUTPUT FAILED: LPT1 (/dev/full)", false},
      {"a command that fails on the port", "|false", "", "PRINT OUTPUT FAILED: LPT1", false},
      {"a FIFO without a reader on the port", fifo.c_str(), "", "LPT1", true},
      {"a device as a print file", nullptr, "/dev/full", "/dev/full", true},
      {"a FIFO as a print file", nullptr, fifo, fifo, true},
      {"a directory as a print file", nullptr, subdir, subdir, true},
      {"a symbolic link as a print file", nullptr, link, link, true},
  };
  for (const Case& c : cases) {
    ScopedEnv lpt1("TXLPT1", c.lpt1);
    std::vector<std::string> args = {"print", data_, "4", "7"};
    if (!c.output.empty()) args.insert(args.end(), {"-o", c.output});
    EXPECT_EQ(Cmd(args), 1) << c.what;
    EXPECT_EQ(err_.rfind("txutil print: ", 0), 0u) << c.what << ": " << err_;
    EXPECT_NE(err_.find(c.message), std::string::npos) << c.what << ": " << err_;
    EXPECT_EQ(err_.find("nothing was printed") != std::string::npos, c.nothing_printed) << c.what << ": " << err_;
    if (!c.nothing_printed) {
      EXPECT_NE(out_.find("; the output failed\n"), std::string::npos) << c.what << ": " << out_;
    }
  }
  EXPECT_EQ(ReadFile(target), "keep") << "the link's target is untouched";
}

TEST_F(TxutilPrint, BadArgumentsAreRefusedWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"4", "--pages", "P1041"}, "--pages takes P1040 (Form 1040) or PRALL (the complete return), not \"P1041\""},
      {{"4", "--pages"}, "--pages takes P1040"},
      {{"4", "--irs", "--proof"}, "give --irs or --proof, not both"},
      {{"4", "--append"}, "--append needs -o FILE"},
      {{"4", "-o"}, "-o takes the name of the print file"},
      {{"4", "--colour"}, "unknown option \"--colour\""},
      {{"100000"}, "\"100000\" is not a reference number 1 thru 99999"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"print", data_});
    EXPECT_EQ(Cmd(args), 2) << c.message;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
  }
  // A directory that is not there is told as such; left out, DIR is the first of TXDATA.
  EXPECT_EQ(Cmd({"print", dir_ + "/none", "4"}), 1);
  EXPECT_EQ(err_.rfind("txutil print: the data directory " + dir_ + "/none does not exist", 0), 0u) << err_;
  EXPECT_EQ(Cmd({"print", "4", "-o", dir_ + "/x.prn"}), 1);
  EXPECT_EQ(err_.rfind("txutil print: the data directory /nonexistent/txutil_print_test does not exist", 0), 0u) << err_;
  // Without a reference number the usage says what print takes.
  EXPECT_EQ(Cmd({"print", data_}), 2);
  EXPECT_NE(err_.find("txutil print DIR REF..."), std::string::npos) << err_;
  EXPECT_EQ(Cmd({"help", "print"}), 0) << err_;
  EXPECT_NE(out_.find("--append"), std::string::npos) << out_;
}

// --png: Form 1040 of one return drawn by the graphic printer. The values file is the one the
// hand-off writes, and each character of it lands in its cell of the values grid on the page.
std::string GraphicPrinterDir() {
  const char* bin = std::getenv("TAXDESK_BINARY_DIR");
  return bin ? std::string(bin) + "/graform" : platform::ExecutableDirectory() + "/../../graform";
}

// The page image: true where black; empty when the file is not a PNG of 1920 x 2376.
std::vector<std::vector<bool>> ReadPage(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::vector<bool>> dots;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return dots;
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr) || image.width != 1920 || image.height != 2376) {
    return dots;
  }
  dots.assign(image.height, std::vector<bool>(image.width));
  for (size_t y = 0; y < image.height; ++y) {
    for (size_t x = 0; x < image.width; ++x) dots[y][x] = grey[y * image.width + x] < 128;
  }
  return dots;
}

// A graform on PATH that keeps a copy of the values file it is given (as kept.txt in dir) and
// then runs the given program, or ends with status 3 when there is none.
std::string WrappedGraphicPrinter(const std::string& dir, const std::string& real) {
  const std::string bin = dir + "/wrap";
  EXPECT_TRUE(platform::MakeDirectories(bin).ok());
  const std::string script = "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in -i*) /bin/cp \"${a#-i}\" '" + dir +
                             "/kept.txt';; esac; done\n" + (real.empty() ? "exit 3\n" : "exec '" + real + "' \"$@\"\n");
  std::ofstream(bin + "/graform") << script;
  EXPECT_EQ(::chmod((bin + "/graform").c_str(), 0755), 0);
  return bin;
}

TEST_F(TxutilPrint, PngDrawsForm1040OfOneReturnAtTheValuesGrid) {
  ScopedEnv path("PATH", WrappedGraphicPrinter(dir_, GraphicPrinterDir() + "/graform").c_str());
  const std::string png = dir_ + "/form.png";
  ASSERT_EQ(Cmd({"print", data_, "4", "--png", png}), 0) << err_;
  EXPECT_NE(out_.find("page 2 written to " + dir_ + "/form-2.png"), std::string::npos) << out_;
  // The values file is gone after the run; the graphic printer read it as kept here.
  EXPECT_FALSE(platform::FileExists(data_ + "/GRAFORM.TXT"));
  // The values file: both pages, each ending with carriage return and form feed, none before.
  const std::string values = ReadFile(dir_ + "/kept.txt");
  ASSERT_EQ(std::count(values.begin(), values.end(), '\f'), 2) << values;
  EXPECT_EQ(values.substr(values.size() - 2), "\r\f");
  EXPECT_NE(values[0], '\f');
  EXPECT_EQ(std::count_if(values.begin(), values.end(), [](char c) { return (c & 0x80) != 0; }), 0);
  // The wages "20,000" on page 1: line k, column c; its "2" inks the cell at H = 123 + 24c,
  // V = 2273 - 36k (a cell 24 dots wide, 36 rows high around the base line).
  const size_t at = values.find("20,000");
  ASSERT_LT(at, values.find('\f')) << values;
  const size_t newline = values.rfind('\n', at);
  const size_t line_start = newline == std::string::npos ? 0 : newline + 1;
  const int k = static_cast<int>(std::count(values.begin(), values.begin() + static_cast<long>(at), '\n'));
  const int c = static_cast<int>(at - line_start);
  const auto page = ReadPage(dir_ + "/form-1.png");
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(ReadPage(dir_ + "/form-2.png").empty());
  const int h = 123 + 24 * c, v = 2273 - 36 * k;
  int inked = 0;
  for (int y = 2375 - (v + 30); y <= 2375 - (v - 5); ++y) {
    for (int x = h; x < h + 24; ++x) inked += page[y][x];
  }
  EXPECT_GT(inked, 0) << "line " << k << " column " << c;
  // One return only, and no print file.
  EXPECT_EQ(Cmd({"print", data_, "4", "7", "--png", png}), 2);
  EXPECT_EQ(Cmd({"print", data_, "4", "--png", png, "-o", dir_ + "/x.prn"}), 2);
  EXPECT_NE(err_.find("--png draws Form 1040 of one return"), std::string::npos) << err_;
}

TEST_F(TxutilPrint, PngWithoutTheGraphicPrinterSaysWhere) {
  ScopedEnv path("PATH", (dir_ + "/nothing").c_str());
  EXPECT_EQ(Cmd({"print", data_, "4", "--png", dir_ + "/form.png"}), 1);
  EXPECT_NE(err_.find("the graphic printer \"graform\" is neither beside txutil nor on PATH"), std::string::npos) << err_;
  EXPECT_FALSE(platform::FileExists(dir_ + "/form-1.png"));
  EXPECT_FALSE(platform::FileExists(data_ + "/GRAFORM.TXT"));
  // A graphic printer that fails before it reads the values file: that goes too.
  ScopedEnv failing("PATH", WrappedGraphicPrinter(dir_, "").c_str());
  EXPECT_EQ(Cmd({"print", data_, "4", "--png", dir_ + "/form.png"}), 1);
  EXPECT_NE(err_.find("ended with status 3"), std::string::npos) << err_;
  EXPECT_TRUE(platform::FileExists(dir_ + "/kept.txt")) << "the values file was written";
  EXPECT_FALSE(platform::FileExists(data_ + "/GRAFORM.TXT"));
}

}  // namespace
}  // namespace txutil
