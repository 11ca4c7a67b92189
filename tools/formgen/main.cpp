// kelhead-formgen: writes, from a stored form, the base class a program
// derives its form from: a typed member for each component, a pure virtual
// member for each handler the form binds, and the form built in. The form is
// read with the stored-form reader, as the program will read it, so a form
// the generator takes is one the program can open.
//
//   kelhead-formgen FORM OUT_DIR STEM [NAMESPACE]
//
// writes OUT_DIR/STEMBase.h and OUT_DIR/STEMBase.cpp.

#include <kelhead/platform/Platform.h>

#include "GeneratedForm.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
  kelhead::InstallPlatform();
  if (argc < 4 || argc > 5) {
    std::fputs("usage: kelhead-formgen FORM OUT_DIR STEM [NAMESPACE]\n", stderr);
    return 2;
  }
  try {
    using namespace kelhead::formgen;
    const TFormOutline outline = ReadOutline(argv[1]);
    const std::string out = argv[2], stem = argv[3], space = argc == 5 ? argv[4] : "";
    WriteIfChanged(out + "/" + stem + "Base.h", HeaderText(outline, space));
    WriteIfChanged(out + "/" + stem + "Base.cpp", SourceText(outline, stem, space));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
