#!/usr/bin/env bash
# Builds and runs the benchmarks, printing the medians: scripts/bench.sh [name_bench ...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
benches=("$@")
if ((${#benches[@]} == 0)); then
  mapfile -t benches < <(find build/bench -type f -executable -name '*_bench' -printf '%f\n' | sort)
fi
for b in "${benches[@]}"; do
  echo "== $b"
  "$(find build/bench -type f -executable -name "$b" | head -n 1)" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true | grep -E '_median|^BM_'
done
