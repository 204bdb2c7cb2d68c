// Tests of the template compiler: the codes of drawn lines (form text as short as the codes
// allow, fields with block offsets, pictures within a section), the section table, every
// refusal with the line it names, and the generated C++.
#include <gtest/gtest.h>

#include <string>

#include "tools/templc/template_emit.h"
#include "tools/templc/template_source.h"

namespace templc {
namespace {

// A page source named t.tpl: the header, then the body.
std::string Page(int sections, const std::string& body) {
  return "template t sections " + std::to_string(sections) + "\n" + body;
}

CompiledTemplate MustCompile(const std::string& text, const std::string& file = "t.tpl") {
  CompiledTemplate t;
  Diagnostic error;
  EXPECT_TRUE(CompileTemplate(file, text, t, error)) << error.Text();
  return t;
}

std::string Codes(const CompiledTemplate& t, size_t line) {
  return line < t.lines.size() ? t.lines[line].codes : "<no line>";
}

TEST(TemplateCompiler, ScheduleALinesEncodeAsTheStoredTemplate) {
  std::string body =
      "picture money \"##,###,##0.-\"\n"
      "section 0\n"
      "|_______________________________________________________ SSN ___________\n"
      "  n 21\n"
      "  n 10\n"
      "| 1  Medical and dental expenses.................(1)____________\n"
      "  F 5 money\n"
      "| 4  Subtract line 3 from line 1, not less than zero.......(4)____________\n"
      "  F 7 zero\n"
      "|    ___________________________________........(9b)____________\n"
      "  f 205\n"
      "  F 15\n";
  CompiledTemplate t = MustCompile(Page(1, body));
  ASSERT_EQ(t.lines.size(), 4u);
  EXPECT_EQ(Codes(t, 0), "nW5$% SSN n+*");
  EXPECT_EQ(Codes(t, 1), "$? 1  Medical and dental expenses.1$#(1)#,##,###,##0.-F%");
  EXPECT_EQ(Codes(t, 2), "$S 4  Subtract line 3 from line 1, not less than zero.'$#(4)@F'");
  // Four blanks take one blank code where the stored template spells them out
  // ("$$    +#fC-.($$(9b)F/"); everything after them is the same.
  EXPECT_EQ(Codes(t, 3), " $+#fC-.($$(9b)F/");
  EXPECT_EQ(t.lines[1].source_line, 7);
}

TEST(TemplateCompiler, FormTextTakesTheShortestCodes) {
  struct { std::string text, codes; } cases[] = {
      {"", ""},
      {"abc", "$#abc"},
      {"  ", " \""},               // a blank code beats "$" and two blanks
      {" x", "$\" x"},             // one blank stays text
      {"a...b", "$%a...b"},        // three dots inside text: cheaper as text
      {"a....b", "$&a....b"},      // a tie keeps the text whole
      {"a.....b", "$!a.%$!b"},     // five dots: a dot code pays
      {"***", "*#"},
      {"ab   ", "$\"ab #"},
      {"  ..**", " \".\"*\""},       // three runs of two: three codes
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeFormText(c.text), c.codes) << '"' << c.text << '"';
  // A text longer than one count holds is split.
  std::string long_text(100, 'x');
  EXPECT_EQ(EncodeFormText(long_text), "$~" + std::string(94, 'x') + "$&" + std::string(6, 'x'));
}

TEST(TemplateCompiler, FieldsShareARunAndTakeBlockOffsets) {
  std::string body =
      "section 0\n"
      "|______ ____________ ____ _\n"
      "  n 10 width=3\n"
      "  n 20\n"            // the rest of the run: 3 characters
      "  w 94 width=4\n"    // 94 fits one byte
      "  W 5 \"###0\"\n"
      "  W 6 \"0000\" zero\n"
      "  G 100 \"####\"\n"  // 100 = 64 + 36
      "  w 195\n";          // 195 = 3 * 64 + 3
  CompiledTemplate t = MustCompile(Page(1, body));
  EXPECT_EQ(Codes(t, 0), "n#*n#4 !w$~#$###0W%#$0000@W& !#$####+!GD !+#w!#");
}

TEST(TemplateCompiler, PictureIsSetOncePerSectionAndAgainInTheNext) {
  std::string body =
      "picture p \"#0-\"\n"
      "section 0 first\n"
      "|___ ___\n"
      "  W 1 p\n"
      "  W 2\n"          // carried from the field before
      "|___\n"
      "  W 3 p\n"        // the same picture: no new code
      "section 1 second\n"
      "|___\n"
      "  W 4 p\n";       // another section never counts on the last one's picture
  CompiledTemplate t = MustCompile(Page(2, body));
  // "#", count 3, "#0-"; slot 1; one blank; slot 2 through the same picture.
  EXPECT_EQ(Codes(t, 0), "###0-W! !W\"");
  EXPECT_EQ(Codes(t, 1), "W#|");  // the last line of section 0 ends it
  EXPECT_EQ(Codes(t, 2), "###0-W$");
}

TEST(TemplateCompiler, SectionTableAndEndByte) {
  std::string body =
      "section 0\n"
      "|A\n"
      "|\n"
      "section 1 totals\n"
      "|B\n"
      "section 2\n"
      "|C\n";
  CompiledTemplate t = MustCompile(Page(3, body));
  // "$!A" NUL, the empty line that ends section 0 ("|" NUL), "$!B|" NUL, "$!C" NUL, 127,
  // the offsets 6 and 11, a zero word.
  std::string want = std::string("$!A\0|\0$!B|\0$!C\0\x7f", 16) + std::string("\x06\x00\x0b\x00\x00\x00", 6);
  EXPECT_EQ(t.bytes, want);
  EXPECT_EQ(t.end, 15u);
  ASSERT_EQ(t.sections.size(), 3u);
  EXPECT_EQ(t.sections[1].offset, 6u);
  EXPECT_EQ(t.sections[1].name, "totals");
  EXPECT_EQ(t.sections[2].offset, 11u);
}

TEST(TemplateCompiler, AnEmptyLastSectionStartsAtTheEndByte) {
  CompiledTemplate t = MustCompile(Page(2, "section 0\n|A\nsection 1\n"));
  // "$!A|" NUL (its line ends section 0), 127, section 1 at offset 5 = the end byte, zero word.
  EXPECT_EQ(t.bytes, std::string("$!A|\0\x7f\x05\x00\x00\x00", 10));
  EXPECT_EQ(t.end, 5u);
  ASSERT_EQ(t.sections.size(), 2u);
  EXPECT_EQ(t.sections[1].offset, t.end);
}

TEST(TemplateCompiler, RightEdgeMarkAndTrailingBlanksDoNotPrint) {
  std::string line80(80, 'x');
  std::string body = "section 0\n|" + line80 + "|\n|ab      \n";
  CompiledTemplate t = MustCompile(Page(1, body));
  EXPECT_EQ(Codes(t, 0), "$p" + line80);
  EXPECT_EQ(Codes(t, 1), "$\"ab");
}

TEST(TemplateCompiler, RefusesWhatWouldPrintWrong) {
  const std::string x81(81, 'x');
  struct { std::string file, text; int line; std::string says; } cases[] = {
      {"t.tpl", Page(1, "section 0\n|" + x81 + "\n"), 3, "the line is 81 characters long; at most 80 print"},
      {"t.tpl", Page(1, "section 0\n|" + std::string(80, 'x') + "||\n"), 3, "82 characters"},
      {"t.tpl", Page(1, "section 0\n|___________\n  n 70\n"), 4, "offsets 70..80 are outside the heading (80 characters)"},
      {"t.tpl", Page(1, "section 0\n|____\n  W 128 \"###0\"\n"), 4, "slot 128 are outside the work numbers (128 slots)"},
      {"t.tpl", Page(1, "section 0\n|____\n  F 130 \"###0\"\n"), 4, "outside the screen buffer numbers (130 slots)"},
      {"t.tpl", Page(1, "section 0\n|__\n  b 99\n"), 4, "offsets 99..100 are outside the calculation's shared text (100"},
      {"t.tpl", Page(1, "section 0\n|__\n  d 174\n"), 4, "outside the preparer text (175 characters)"},
      {"t.tpl", Page(1, "section 0\n|__\n  x 0\n"), 4, "\"x\" names no area"},
      {"t.tpl", Page(1, "section 0\n|__\n  C 0\n"), 4, "\"C\" names no area"},
      {"t.tpl", Page(3, "section 0\n|a\nsection 1\n|b\n"), 1, "the page declares 3 sections; the source has 2"},
      {"t.tpl", Page(1, "section 0\n|a\nsection 1\n|b\n"), 4, "past the 1 sections the page declares"},
      {"t.tpl", Page(2, "section 1\n|a\n"), 2, "section 1 out of order; expected section 0"},
      {"t.tpl", Page(2, "section 0\nsection 1\n|b\n"), 2, "section 0 has no lines"},
      {"t.tpl", Page(1, "section 0\n|__\n  n 0 width=1\n  n 5 width=1\n  n 9\n"), 6, "more fields listed than drawn on line 3"},
      {"t.tpl", Page(1, "section 0\n|__ __\n  n 0\n"), 3, "2 field cells at column 3 have no field listed"},
      {"t.tpl", Page(1, "section 0\n|___\n  W 0 \"#,##0-\"\n"), 4, "the field is 6 wide; the cells drawn at column 0 leave 3"},
      {"t.tpl", Page(1, "section 0\n|___\n  W 0\n"), 4, "no picture in force"},
      {"t.tpl", Page(1, "section 0\n|___\n  W 0 money\n"), 4, "no picture named \"money\""},
      {"t.tpl", Page(1, "section 0\n|___\n  n 0 zero\n"), 4, "unknown word \"zero\" in a text field"},
      {"t.tpl", Page(1, "section 0\n|___\n  n 0 width=0\n"), 4, "expected width=N"},
      {"t.tpl", Page(1, "section 0\n|___\n  n\n"), 4, "expected the field's offset"},
      {"t.tpl", Page(1, "|a\n"), 2, "a drawn line before the first \"section\""},
      {"t.tpl", Page(1, "section 0\n  n 0\n"), 3, "a field listed without a drawn line above it"},
      {"t.tpl", Page(1, "section 0\n|a\tb\n"), 3, "a tab"},
      {"t.tpl", Page(1, "picture p \"#\"\npicture p \"0\"\n"), 3, "already defined"},
      {"t.tpl", Page(1, "sections 0\n"), 2, "unknown line \"sections\""},
      {"t.tpl", "section 0\n|a\n", 1, "the source starts with \"template NAME sections N\""},
      {"t.tpl", "# nothing\n", 1, "no \"template NAME sections N\" line"},
      {"other.tpl", Page(1, "section 0\n|a\n"), 1, "the page \"t\" must be in t.tpl"},
      {"t.tpl", Page(1, "section 0\n|\"__\n  n 0 \"x\n"), 4, "no closing quote"},
  };
  for (const auto& c : cases) {
    CompiledTemplate t;
    Diagnostic error;
    EXPECT_FALSE(CompileTemplate(c.file, c.text, t, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text << "\n" << error.Text();
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << "\n" << error.Text();
    EXPECT_EQ(error.Text().rfind(c.file + ":" + std::to_string(c.line) + ": error: ", 0), 0u) << error.Text();
  }
}

TEST(TemplateCompiler, RefusesATemplateWhoseOffsetsWouldNotFit) {
  std::string body = "section 0\n";
  for (int i = 0; i < 900; ++i) {
    std::string line;
    for (int c = 0; c < 78; ++c) line += static_cast<char>('A' + (i + c) % 26);
    body += "|" + line + "\n";
  }
  CompiledTemplate t;
  Diagnostic error;
  EXPECT_FALSE(CompileTemplate("t.tpl", Page(1, body), t, error));
  EXPECT_NE(error.message.find("offsets must fit 16 bits"), std::string::npos) << error.Text();
}

TEST(TemplateCompiler, GeneratedSourceNamesItsOriginAndItsSections) {
  CompiledTemplate t = MustCompile(
      "template sched_a sections 2\nsection 0 heading\n|A \"x\\y?\n|\nsection 1 totals\n|B\n",
      "print/templates/sched_a.tpl");
  std::vector<GeneratedFile> files = EmitTemplates({t});
  ASSERT_EQ(files.size(), 2u);
  const std::string& h = files[0].text;
  const std::string& c = files[1].text;
  EXPECT_EQ(h.rfind("// Generated from print/templates/sched_a.tpl by tools/templc; edit the source", 0), 0u);
  EXPECT_NE(h.find("extern const PrintTemplate kSchedA;"), std::string::npos);
  EXPECT_NE(h.find("namespace sched_a {\ninline constexpr int kSections = 2;\ninline constexpr int kHeading = 0;\n"
                   "inline constexpr int kTotals = 1;\n"),
            std::string::npos)
      << h;
  // Every line with the source line it came from; quotes, backslashes and "?" escaped.
  EXPECT_NE(c.find("\"$'A \\\"x\\\\y\\?\" \"\\000\"  // print/templates/sched_a.tpl:3\n"), std::string::npos) << c;
  EXPECT_NE(c.find("\"|\" \"\\000\"  // print/templates/sched_a.tpl:4\n"), std::string::npos) << c;
  EXPECT_NE(c.find("\"\\177\\014\\000\\000\\000\";"), std::string::npos) << c;
  EXPECT_NE(c.find("const PrintTemplate kSchedA = {\"sched_a\", kSchedABytes, sizeof kSchedABytes - 1, 16, 2};"),
            std::string::npos)
      << c;
}

}  // namespace
}  // namespace templc
