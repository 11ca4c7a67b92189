// Text in: a form is built and destroyed, or the reader refuses it with an
// error. What is read (and, for half the inputs, given a new font) writes
// back as text that reads again and writes the same text. Anything else (a
// crash, another exception, a leak, a written text that is refused or
// changes) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "stored/FormReader.h"
#include "stored/FormWriter.h"
#include "controls/Forms.h"
#include "KelHeadLabel.h"

namespace {

[[noreturn]] void Finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "form reader finding: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnsureWindowSystem();
  RegisterKelHeadLabel();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<TComponent> form;
  try {
    form.reset(ReadNewComponent(Application(), text, "fuzz.txt"));
  } catch (const EFormError&) {
    return 0;
  }
  // Half the inputs also get a new form font after reading, as a designer or
  // a program may give it: the saved form must still open as it was saved.
  const std::size_t pick = std::hash<std::string_view>{}(text);
  if (auto* root = dynamic_cast<TForm*>(form.get()); root && pick % 2)
    root->Font()->SetHeight(-4 - int(pick / 2 % 60));
  const std::string written = WriteComponent(form.get());
  form.reset();
  std::string rewritten;
  try {
    std::unique_ptr<TComponent> again(ReadNewComponent(Application(), written, "written.txt"));
    rewritten = WriteComponent(again.get());
  } catch (const EFormError& e) {
    Finding("the written text is refused", std::string(e.what()) + "\n--- written:\n" + written);
  }
  if (rewritten != written) Finding("the written text writes back differently", written + "\n--- then:\n" + rewritten);
  return 0;
}
