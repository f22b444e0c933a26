#!/usr/bin/env bash
# Builds and runs every benchmark, and prints each figure beside its target. Use an idle machine.
#
#   bench/run.sh [Google Benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh

install_packages >&2
build release benchmarks >&2

cd build/bench
for program in ./*_bench; do
    echo "Running ${program#./}" >&2
    ALSOFT_DRIVERS=null with_virtual_display "$program" --benchmark_repetitions=3 "$@" >"$program.txt" 2>&1 ||
        { cat "$program.txt" >&2 && exit 1; }
done

echo "The timings behind these are in build/bench/*.txt." >&2
grep -hE '^(met|MISSED|not run) +\|' ./*_bench.txt
