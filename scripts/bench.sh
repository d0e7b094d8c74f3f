#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks five times each, printing the medians. Arguments go on to
# the benchmark program (for example --benchmark_filter=BM_Circle).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target vorn_bench -j "$(nproc)"
build/default/bench/vorn_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" |
  grep -E '^(Benchmark|-{10,})|_median'
