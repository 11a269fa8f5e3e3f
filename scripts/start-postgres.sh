#!/usr/bin/env bash
# Starts a throw-away PostgreSQL server on a free loopback port for the
# network-mode tests. Prints shell assignments to eval:
#   KUCUN_PG_DIR, KUCUN_PG_HOST, KUCUN_PG_PORT, KUCUN_PG_USER, KUCUN_PG_PASSWORD
# Stop it with scripts/stop-postgres.sh "$KUCUN_PG_DIR".
set -euo pipefail

PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$PGBIN" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

DIR=$(mktemp -d /tmp/kucun-pg.XXXXXX)
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()' 2>/dev/null || echo $((20000 + RANDOM % 20000)))
USER_NAME=sa
PASSWORD=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')

run_as() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

if [ "$(id -u)" -eq 0 ]; then chown postgres "$DIR"; chmod 700 "$DIR"; fi
PWFILE="$DIR/pw"
echo "$PASSWORD" > "$PWFILE"
if [ "$(id -u)" -eq 0 ]; then chown postgres "$PWFILE"; fi

run_as "$PGBIN/initdb" -D "$DIR/data" -U "$USER_NAME" --pwfile="$PWFILE" -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$DIR/initdb.log" 2>&1 \
  || { cat "$DIR/initdb.log" >&2; exit 1; }
rm -f "$PWFILE"
run_as "$PGBIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 60 \
  -o "-h 127.0.0.1 -p $PORT -k $DIR -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=60" start >/dev/null \
  || { cat "$DIR/server.log" >&2; exit 1; }

echo "export KUCUN_PG_DIR='$DIR'"
echo "export KUCUN_PG_HOST=127.0.0.1"
echo "export KUCUN_PG_PORT=$PORT"
echo "export KUCUN_PG_USER=$USER_NAME"
echo "export KUCUN_PG_PASSWORD=$PASSWORD"
