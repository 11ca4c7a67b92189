/*
 * Detects a display from the environment and prints failures one way; RunReported wraps a step and
 * hands what it raises to ReportFailure.
 */
#include "ProgramRun.h"

#include <kelhead/stored/FormText.h>

#include <cstdio>
#include <cstdlib>

namespace kelhead {

bool HaveDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

void ReportFailure(const char* program, const std::exception& error) {
  // An EFormError's text already begins with its place, so it gets no program prefix.
  if (dynamic_cast<const EFormError*>(&error))
    std::fprintf(stderr, "%s\n", error.what());
  else
    std::fprintf(stderr, "%s: %s\n", program, error.what());
}

bool RunReported(const char* program, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    ReportFailure(program, e);
  }
  return false;
}

}  // namespace kelhead
