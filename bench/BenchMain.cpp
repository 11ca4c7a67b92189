// The benchmarks' entry: the platform goes in first, as in any program on the
// framework, then Google Benchmark runs what the command line selects.
#include <kelhead/platform/Platform.h>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  kelhead::InstallPlatform();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
