// The graform program: draws Form 1040 with the return's values and prints it on an Epson FX
// dot-matrix printer (or into a file, or as PNG images), then starts the return program again.
#include <string>
#include <vector>

#include "graform/page_data.h"
#include "graform/program.h"
#include "platform/sys.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  graform::ProgramServices services;
  services.exec = platform::ReplaceProcess;
  return graform::Main(args, graform::BuiltInPageData(), services);
}
