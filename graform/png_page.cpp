// PNG files of printed pages; see png_page.h.
#include "graform/png_page.h"

#include <png.h>

#include <csetjmp>
#include <memory>

#include "platform/printer.h"

namespace graform {
namespace {

// libpng passes the encoded bytes here piece by piece. The io pointer is the string given to
// png_set_write_fn, so the whole file is collected in memory.
void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

void NoFlush(png_structp) {}

// libpng requires that an error handler does not return: the text is stored first, then control
// jumps to the setjmp in EncodePng.
void OnPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// 240 and 216 dots per inch in dots per metre.
constexpr png_uint_32 kDotsPerMetreAcross = 9449;
// 216 / 0.0254 = 8503.9, rounded to 8504; likewise 240 / 0.0254 = 9448.8 gives 9449.
constexpr png_uint_32 kDotsPerMetreDown = 8504;

}  // namespace

bool EncodePng(const PageImage& image, std::string* out, std::string* error) {
  out->clear();
  // One row of the file: 240 bytes, the leftmost dot in the top bit, 0 for black.
  static_assert(kPageCols % 8 == 0);
  std::unique_ptr<png_byte[]> row(new png_byte[kPageCols / 8]);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
  if (!png) {
    *error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // An error in a later libpng call lands here with a nonzero value. The pointers png, info and
  // row were set before the setjmp, so they still hold after the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (error->empty()) *error = "out of memory";
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, kPageCols, kPageRows, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, kDotsPerMetreAcross, kDotsPerMetreDown, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (int y = 0; y < kPageRows; ++y) {
    const uint32_t* words = image.Row(y);
    for (int w = 0; w < kRowWords; ++w) {
      // A set bit is a printed dot but grey 0 is black, hence the inversion: 0x80000000 becomes
      // the bytes 7F FF FF FF, one black dot at the left.
      const uint32_t white = ~words[w];
      for (int b = 0; b < 4; ++b) row[w * 4 + b] = static_cast<png_byte>(white >> (24 - 8 * b));
    }
    png_write_row(png, row.get());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

platform::Status WritePngFile(const PageImage& image, const std::string& path) {
  std::string bytes, error;
  // Encoding comes before the file is opened, so a failure here leaves an existing file as it was.
  if (!EncodePng(image, &bytes, &error)) {
    return platform::Status::Error(platform::StatusCode::kIo, path + ": PNG: " + error);
  }
  std::unique_ptr<platform::PrinterPort> port;
  platform::Status st = platform::OpenPrintFile(path, false, port);
  if (!st.ok()) return st;
  st = port->Write(bytes.data(), bytes.size());
  // The port is closed after a failed write too; the write's failure is then the one returned.
  platform::Status closed = port->Close();
  return st.ok() ? closed : st;
}

std::string PngPagePath(const std::string& file, int n) {
  const size_t slash = file.rfind('/');
  const size_t dot = file.rfind('.');
  const std::string suffix = "-" + std::to_string(n);
  // A dot that starts the name (".png") or lies in a directory name is no extension.
  const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  // In "dir.d/form" the last dot is at 3 and the name starts at 6, so ".png" is added at the end.
  if (dot == std::string::npos || dot <= name_start) return file + suffix + ".png";
  return file.substr(0, dot) + suffix + file.substr(dot);
}

}  // namespace graform
