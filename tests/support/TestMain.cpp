// Test entry: starts the window system (offscreen when there is no display)
// before any test runs, since fonts and widgets need it, and makes the header
// label known to stored forms.

#include <kelhead/controls/Forms.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/Platform.h>

#include <gtest/gtest.h>

using namespace kelhead;

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  InstallPlatform();
  EnsureWindowSystem();
  RegisterKelHeadLabel();
  return RUN_ALL_TESTS();
}
