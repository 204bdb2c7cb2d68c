// pagec: the build-time page compiler. Reads the Form 1040 layout sources, checks them against
// the fonts and the printer's page interpreter, and writes the page stream as C++ data.
// Usage: pagec --out DIR SOURCE.lay...        writes DIR/page_stream.cpp
//        pagec --png DIR [--values FILE] [--shrink N] SOURCE.lay...
//                                             draws the pages (and a values file over them)
// A fault prints "file:line: error: ..." and fails.
#include <cstdio>
#include <string>
#include <vector>

#include "graform/data/fonts_data.h"
#include "tools/build_tool_io.h"
#include "tools/pagec/page_compile.h"
#include "tools/pagec/page_render.h"

namespace {

// Bad arguments exit with 2, while faults in the files or the layout exit with 1.
int Usage() {
  std::fprintf(stderr,
               "usage: pagec --out DIR SOURCE.lay...\n"
               "       pagec --png DIR [--values FILE] [--shrink N] SOURCE.lay...\n");
  return 2;
}

// The values file's pages (form feeds) and lines (line feeds; carriage returns dropped).
std::vector<std::vector<std::string>> ValuePages(const std::string& text) {
  // There is a first page from the start, so a form feed opens the next one: "a\fb\n" gives a page
  // with line "a" and a page with line "b".
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      pages.back().push_back(line);
      line.clear();
    } else if (c == '\f') {
      // A line cut short by the form feed is kept, but a form feed right after a line feed adds no
      // blank line.
      if (!line.empty()) pages.back().push_back(line);
      line.clear();
      pages.emplace_back();
    } else if (c != '\r') {
      line += c;
    }
  }
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir, png_dir, values_path;
  int shrink = 1;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option takes whatever argument follows it as its value. As the last argument it has none,
    // fails this test and falls through to the usage message.
    if ((arg == "--out" || arg == "--png" || arg == "--values" || arg == "--shrink") && i + 1 < argc) {
      std::string v = argv[++i];
      if (arg == "--out") out_dir = v;
      if (arg == "--png") png_dir = v;
      if (arg == "--values") values_path = v;
      // Text that is not a number becomes 0 here, which WritePng raises to 1.
      if (arg == "--shrink") shrink = std::atoi(v.c_str());
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      sources.push_back(arg);
    }
  }
  if ((out_dir.empty() && png_dir.empty()) || sources.empty()) return Usage();

  const pagec::FontMetrics metrics = pagec::BuiltInMetrics();
  std::vector<pagec::LayoutPage> pages;
  pagec::Diagnostic error;
  // Each source adds its pages to the same list, so the order on the command line is the order of
  // the pages in the stream.
  for (const std::string& path : sources) {
    std::string text;
    if (!build_tool::ReadWhole(path, text)) {
      std::fprintf(stderr, "%s:1: error: cannot read the file\n", path.c_str());
      return 1;
    }
    if (!pagec::ReadLayout(path, text, metrics, pages, error)) {
      std::fprintf(stderr, "%s\n", error.Text().c_str());
      return 1;
    }
  }
  std::vector<uint8_t> stream;
  // The file name passed here serves a fault of the whole layout, such as a wrong page count. A
  // fault within a page names that page's own source.
  if (!pagec::CompilePages(sources.back(), pages, metrics, stream, error)) {
    std::fprintf(stderr, "%s\n", error.Text().c_str());
    return 1;
  }
  // Both outputs can be asked for in one run; the C++ source is then written before the stream is
  // drawn.
  if (!out_dir.empty()) {
    const std::string path = out_dir + "/page_stream.cpp";
    if (!build_tool::WriteWhole(path, pagec::StreamSource(stream, sources))) {
      std::fprintf(stderr, "pagec: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  if (!png_dir.empty()) {
    // The page data points into `stream`, so the vector must stay alive and unchanged while the
    // pages and the values are drawn.
    graform::PageData data{graform::kBuiltInFonts, graform::kBuiltInRasters, graform::kBuiltInRasterWords,
                           stream.data(), stream.size()};
    std::vector<pagec::PageBitmap> bitmaps;
    pagec::StreamCounts counts;
    std::string why;
    if (!pagec::RenderStream(data, bitmaps, counts, why)) {
      std::fprintf(stderr, "pagec: the compiled stream does not draw: %s\n", why.c_str());
      return 1;
    }
    std::vector<std::vector<std::string>> values;
    if (!values_path.empty()) {
      std::string text;
      if (!build_tool::ReadWhole(values_path, text)) {
        std::fprintf(stderr, "pagec: cannot read %s\n", values_path.c_str());
        return 1;
      }
      values = ValuePages(text);
    }
    // Values pages are matched to form pages by position. A form page without one is written
    // blank, and surplus values pages are ignored. File names count from 1.
    for (size_t p = 0; p < bitmaps.size(); ++p) {
      if (p < values.size()) pagec::DrawValues(data, values[p], bitmaps[p]);
      const std::string path = png_dir + "/form1040_page" + std::to_string(p + 1) + ".png";
      if (!pagec::WritePng(bitmaps[p], shrink, path)) {
        std::fprintf(stderr, "pagec: cannot write %s\n", path.c_str());
        return 1;
      }
    }
    // The counts come from RenderStream, so this summary is printed only when the pages are drawn.
    std::printf("pagec: %zu bytes: %d BEGP, %d HPOS, %d VPOS, %d FONT, %d characters, %d HDEL, %d RULE, "
                "%d VDEL, %d ENDP, %d ENDF\n",
                stream.size(), counts.begp, counts.hpos, counts.vpos, counts.font, counts.chars, counts.hdel,
                counts.rule, counts.vdel, counts.endp, counts.endf);
  }
  return 0;
}
