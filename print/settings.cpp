// The printer settings from the options record; see settings.h.
#include "print/settings.h"

#include <string_view>

#include "console/services.h"

namespace print {

// Each table row pairs a record offset with the member it fills, so one loop treats all four
// strings alike. Entries are appended to invalid in table order; what it already holds stays.
PrinterSettings SettingsFromOptions(const store::OptionsRecord& options, std::vector<std::string>* invalid) {
  namespace opt = store::opt;
  struct Control {
    int offset;
    const char* name;
    std::string PrinterSettings::*field;
  };
  static const Control kControls[] = {
      {opt::kUnderlineOn, "underline-on", &PrinterSettings::underline_on},
      {opt::kUnderlineOff, "underline-off", &PrinterSettings::underline_off},
      {opt::kBoldOn, "bold-on", &PrinterSettings::bold_on},
      {opt::kBoldOff, "bold-off", &PrinterSettings::bold_off},
  };
  PrinterSettings s;
  for (const Control& c : kControls) {
    const std::string_view text(reinterpret_cast<const char*>(&options[static_cast<size_t>(c.offset)]),
                                opt::kControlLength);
    // The parse writes straight into the setting, so a failed one is cleared to drop whatever it
    // left there.
    if (console::ParseControlString(&(s.*c.field), text)) continue;
    (s.*c.field).clear();
    if (invalid) {
      // Drops the trailing padding: "AB" and 13 blanks gives end 1, length 2. Blanks alone give
      // npos, shown as "".
      const size_t end = text.find_last_not_of(' ');
      invalid->push_back(std::string(c.name) + " \"" + std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1)) + "\"");
    }
  }
  s.bold_data = options[opt::kBoldData] != 0;
  s.underline_alternate = options[opt::kUnderlineAlt] != 0;
  return s;
}

int OptionsPrinterPort(const store::OptionsRecord& options) {
  const uint8_t digit = options[store::opt::kPrinterPort];
  // '3' gives 2; '0', '4' or a blank gives 0, so the result stays within 0..2.
  return digit >= '1' && digit <= '3' ? digit - '1' : 0;
}

}  // namespace print
