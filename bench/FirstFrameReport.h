#pragma once
// What a start-up benchmark program prints at its first painted frame: the
// resident memory, on standard error, read by bench/startup.py.

#include <cstdio>
#include <cstring>

inline void ReportFirstFrameMemory() {
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "VmRSS:", 6) == 0) std::fprintf(stderr, "first frame %s", line);
    std::fclose(status);
  }
}
