// Text in: a form is built and destroyed, or the reader refuses it with an
// error. What is read (and, for half the inputs, given a new font) writes
// back as text that reads again and writes the same text. Anything else (a
// crash, another exception, a leak, a written text that is refused or
// changes) is a finding.

#include <kelhead/controls/Forms.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/Platform.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

using namespace kelhead;

namespace {

[[noreturn]] void Finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "form reader finding: %s\n%s\n", what, detail.c_str());
  std::abort();
}

void SizeToContentWithin(TWinControl& parent) {
  for (TControl* c : parent.Controls()) {
    c->SizeToContent();
    if (auto* window = dynamic_cast<TWinControl*>(c)) SizeToContentWithin(*window);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallPlatform();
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
  // Half the inputs also get a new form font after reading, as the designer
  // gives it: then the controls that size themselves to their content do so,
  // as the designer has them do after an edit and as loading will.
  const std::size_t pick = std::hash<std::string_view>{}(text);
  if (auto* root = dynamic_cast<TForm*>(form.get()); root && pick % 2) {
    root->Font()->SetHeight(-4 - int(pick / 2 % 60));
    // Twice: a header label's first measurement in a font new to the process
    // can come out wider than every later one (seen with a caption of many
    // scripts and a sub-caption ending in a line break); reading the saved
    // form measures again, in the font the process now knows.
    SizeToContentWithin(*root);
    SizeToContentWithin(*root);
  }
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
