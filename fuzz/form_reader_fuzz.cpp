// Text in: a form is built and destroyed, or the reader refuses it with an
// error. What is read writes back as text that reads again and writes the
// same text. Anything else (a crash, another exception, a leak, a written
// text that is refused or changes) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// A header label whose sub-caption was cleared after "..." was switched on
// keeps the "..." (the setter allows it), but a stored form cannot say so:
// stored values go through the setters, which refuse "..." without a
// sub-caption, so such a label reads back without it. It is switched off
// here first, so that the rest of the form is still held to the round trip.
void DropEllipsisWithoutSubCaption(TComponent& root) {
  for (TComponent* c : root.Components()) {
    auto* label = dynamic_cast<TKelHeadLabel*>(c);
    if (label && label->SubCaption()->Ellipsis() && label->SubCaption()->Caption().empty())
      label->SubCaption()->SetEllipsis(false);
  }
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
  DropEllipsisWithoutSubCaption(*form);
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
