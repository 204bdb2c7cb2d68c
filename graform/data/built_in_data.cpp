// The page data built into the printer: the fonts tools/fontgen made and the stream tools/pagec
// compiled from the Form 1040 layout sources.
#include "graform/data/fonts_data.h"
#include "graform/page_data.h"
#include "graform/data/page_stream.h"

namespace graform {

const PageData& BuiltInPageData() {
  static const PageData data{kBuiltInFonts, kBuiltInRasters, kBuiltInRasterWords, kPageStream,
                             kPageStreamSize};
  return data;
}

}  // namespace graform
