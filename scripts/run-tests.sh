#!/usr/bin/env bash
# Runs every test: starts a throw-away PostgreSQL server for the network-mode
# cases, runs CTest headless, and stops the server again. Arguments after the
# build folder go to CTest (-R NAMES runs only those).
set -euo pipefail
BUILD=${1:-build}
shift || true
HERE=$(cd "$(dirname "$0")" && pwd)
eval "$(bash "$HERE/start-postgres.sh")"
trap 'bash "$HERE/stop-postgres.sh" "$KUCUN_PG_DIR"' EXIT
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j 2 --timeout 600 "$@"
