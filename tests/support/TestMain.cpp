// Test entry: starts the window system (offscreen when there is no display)
// before any test runs, since fonts and widgets need it, and makes the header
// label known to stored forms.

#include <gtest/gtest.h>

#include <kelhead/KelHeadLabel.h>
#include <kelhead/controls/Forms.h>

using namespace kelhead;

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  EnsureWindowSystem();
  RegisterKelHeadLabel();
  return RUN_ALL_TESTS();
}
