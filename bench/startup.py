"""Times two programs from start to their first painted frame, alternating
runs, and compares median wall time and resident memory."""
import os
import re
import statistics
import subprocess
import sys
import time


def run_once(program):
    start = time.perf_counter()
    done = subprocess.run([program], capture_output=True, text=True, timeout=30)
    elapsed = time.perf_counter() - start
    match = re.search(r"first frame VmRSS:\s+(\d+) kB", done.stderr)
    if done.returncode != 0 or not match:
        sys.exit(f"{program} did not report its first frame:\n{done.stderr}")
    return elapsed, int(match.group(1))


def main():
    runs, demo, bare = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    results = {demo: [], bare: []}
    for _ in range(runs):
        for program in (demo, bare):
            results[program].append(run_once(program))
    medians = {}
    for program, samples in results.items():
        times = [t for t, _ in samples]
        rss = [m for _, m in samples]
        medians[program] = (statistics.median(times), statistics.median(rss))
        print(f"{os.path.basename(program):14} time min {min(times)*1000:7.1f} ms  median "
              f"{medians[program][0]*1000:7.1f} ms  max {max(times)*1000:7.1f} ms  "
              f"RSS median {medians[program][1]/1024:6.1f} MiB")
    print(f"start-up ratio {medians[demo][0] / medians[bare][0]:.2f} (target <= 1.3)")
    print(f"memory ratio   {medians[demo][1] / medians[bare][1]:.2f} (target <= 1.2)")


if __name__ == "__main__":
    main()
