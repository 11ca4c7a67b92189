// Test entry: starts the window system (offscreen when there is no display)
// before any test runs, since fonts and widgets need it.

#include <gtest/gtest.h>

#include "Forms.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  EnsureWindowSystem();
  return RUN_ALL_TESTS();
}
