#!/usr/bin/env bash
# Runs the benchmarks under bench/ on both engines, then prints one table of
# every figure beside its floor (scripts/bench-table.awk).
set -euo pipefail
BUILD=${1:-build}
HERE=$(cd "$(dirname "$0")" && pwd)
LOG=$(mktemp)
eval "$(bash "$HERE/start-postgres.sh")"
trap 'bash "$HERE/stop-postgres.sh" "$KUCUN_PG_DIR"; rm -f "$LOG"' EXIT
export QT_QPA_PLATFORM=offscreen
for b in "$BUILD"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" | tee -a "$LOG"
done
awk -f "$HERE/bench-table.awk" "$LOG"
