#!/usr/bin/env bash
# Runs the benchmarks under bench/ on both engines.
set -euo pipefail
BUILD=${1:-build}
eval "$(bash "$(dirname "$0")/start-postgres.sh")"
trap 'bash "$(dirname "$0")/stop-postgres.sh" "$KUCUN_PG_DIR"' EXIT
export QT_QPA_PLATFORM=offscreen
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
