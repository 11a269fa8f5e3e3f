#!/usr/bin/env bash
# Stops the server started by start-postgres.sh and removes its folder.
set -u
DIR=${1:-${KUCUN_PG_DIR:-}}
[ -n "$DIR" ] && [ -d "$DIR" ] || exit 0
PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ "$(id -u)" -eq 0 ]; then
  runuser -u postgres -- "$PGBIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1
else
  "$PGBIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1
fi
rm -rf "$DIR"
