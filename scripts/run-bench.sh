#!/usr/bin/env bash
# Runs the benchmarks under bench/ on both engines.
set -euo pipefail
BUILD=${1:-build}
HERE=$(cd "$(dirname "$0")" && pwd)
eval "$(bash "$HERE/start-postgres.sh")"
trap 'bash "$HERE/stop-postgres.sh" "$KUCUN_PG_DIR"' EXIT
export QT_QPA_PLATFORM=offscreen
for b in "$BUILD"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
