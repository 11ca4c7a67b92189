// The generator runs during the build, and a build configured with
// -fsanitize=address runs it with leak checking on. The font and windowing
// libraries it starts keep allocations for the life of the process; those are
// not ours to free and must not stop the build. The sanitizer runtime asks
// every program for these default suppressions, so no environment is needed;
// leaks in our own code and every other sanitizer report still fail the run.
// Without the sanitizers nothing calls this.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libfreetype\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Core\n"
         "leak:libQt6Widgets\n"
         "leak:libglib\n"
         "leak:libdbus\n";
}

// The generator's report would only list those suppressions in the build's
// output; the environment's LSAN_OPTIONS still override this.
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
