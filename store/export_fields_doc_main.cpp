// export_fields_doc: writes the list of the named layout's fields (every field of every form
// of a return, from the compiled screens) into docs/export.md between its two marks, so the
// document follows the screen sources. Usage: export_fields_doc docs/export.md
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "store/export_named.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: export_fields_doc DOC.md\n");
    return 2;
  }
  std::string doc;
  {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "export_fields_doc: cannot read %s\n", argv[1]);
      return 1;
    }
    doc.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string before = doc;
  if (!store::PutFieldList(doc)) {
    std::fprintf(stderr, "export_fields_doc: %s lacks the marks of the field list\n", argv[1]);
    return 1;
  }
  if (doc == before) return 0;
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << doc;
  out.close();
  if (!out) {
    std::fprintf(stderr, "export_fields_doc: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("export_fields_doc: wrote the field list into %s\n", argv[1]);
  return 0;
}
