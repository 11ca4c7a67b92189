"""Times two programs from outside, as a user sees them: from process start to
their window mapped and first drawn on the X server (first-frame-watch, which
reads the server's map and damage notifications; nothing runs inside either
program). Runs alternate between the two; the medians are compared.

usage: startup_visible.py RUNS WATCHER PROGRAM_A PROGRAM_B"""
import os
import statistics
import subprocess
import sys


def run_once(watcher, program):
    done = subprocess.run([watcher, program], capture_output=True, text=True, timeout=60)
    fields = done.stdout.split()
    if done.returncode != 0 or len(fields) != 4:
        sys.exit(f"{program} was not seen drawn:\n{done.stderr}")
    return float(fields[1]), float(fields[3])


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    runs, watcher, a, b = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    for program in (a, b):  # one untimed run each: the disk cache, as for a user's second start
        run_once(watcher, program)
    results = {a: [], b: []}
    for _ in range(runs):
        for program in (a, b):
            results[program].append(run_once(watcher, program))
    medians = {}
    for program, samples in results.items():
        mapped = [m for m, _ in samples]
        drawn = [d for _, d in samples]
        medians[program] = (statistics.median(mapped), statistics.median(drawn))
        quartile = statistics.quantiles(drawn, n=4)[0]
        print(f"{os.path.basename(program):14} mapped median {medians[program][0]:7.1f} ms   drawn min "
              f"{min(drawn):7.1f}  lower quartile {quartile:7.1f}  median {medians[program][1]:7.1f}  "
              f"max {max(drawn):7.1f} ms")
    # Runs alternate, so each pair ran under about the same load.
    pairs = [da / db for (_, da), (_, db) in zip(results[a], results[b])]
    print(f"to the window mapped: ratio of medians {medians[a][0] / medians[b][0]:.2f}")
    print(f"to the first frame drawn: ratio of medians {medians[a][1] / medians[b][1]:.2f}, "
          f"median of pair ratios {statistics.median(pairs):.2f} (target <= 1.15)")


if __name__ == "__main__":
    main()
