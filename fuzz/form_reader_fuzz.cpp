// Text in: a form is built and destroyed, or the reader refuses it with an
// error. Anything else (a crash, another exception, a leak) is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FormIO.h"
#include "Forms.h"
#include "KelHeadLabel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnsureWindowSystem();
  RegisterKelHeadLabel();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    TComponent* form = ReadNewComponent(Application(), text, "fuzz.txt");
    // Writing back must work for whatever was read.
    (void)WriteComponent(form);
    delete form;
  } catch (const EFormError&) {
  }
  return 0;
}
