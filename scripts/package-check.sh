#!/usr/bin/env bash
# Checks the Debian package as a shop owner would meet it: builds it, checks it
# with lintian and appstreamcli, installs it with its dependencies, runs both
# programs as a user with a fresh home, removes it and shows that the user's
# data stay. Needs root (it installs the package and makes a throw-away user).
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

step() { printf '== %s\n' "$*"; }
fail() { printf 'package-check: %s\n' "$*" >&2; exit 1; }

step "building the package"
rm -f "$BUILD"/kucun_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(ls "$BUILD"/kucun_*.deb)
dpkg-deb --info "$DEB" | sed -n '/Package:/,$p'

step "lintian"
lintian --fail-on error --info "$DEB"

step "AppStream metadata"
WORK=$(mktemp -d)
USER_NAME=kucuncheck
cleanup() {
  if id "$USER_NAME" >/dev/null 2>&1; then $SUDO userdel -r "$USER_NAME" >/dev/null 2>&1 || true; fi
  if dpkg-query -W -f='${Status}' kucun 2>/dev/null | grep -q 'install ok installed'; then
    $SUDO apt-get remove -y -qq kucun >/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
dpkg-deb -x "$DEB" "$WORK/root"
appstreamcli validate --no-net "$WORK"/root/usr/share/metainfo/*.metainfo.xml

step "installing with its dependencies"
if dpkg-query -W -f='${Status}' kucun 2>/dev/null | grep -q 'install ok installed'; then
  fail "a kucun package is installed already; remove it first"
fi
cp "$DEB" "$WORK/"
chmod 755 "$WORK"; chmod 644 "$WORK/$(basename "$DEB")"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$WORK/$(basename "$DEB")" >/dev/null
for f in /usr/bin/kucun /usr/bin/kucunctl /usr/share/kucun/help/index.html \
         /usr/share/applications/cn.kucun.Kucun.desktop /usr/share/icons/hicolor/48x48/apps/kucun.png \
         /usr/share/man/man1/kucunctl.1.gz /usr/share/man/man1/kucun.1.gz \
         /usr/share/bash-completion/completions/kucunctl; do
  [ -e "$f" ] || fail "the package did not install $f"
done

step "as a user with a fresh home"
$SUDO useradd -m -s /bin/bash "$USER_NAME"
as_user() { $SUDO runuser -u "$USER_NAME" -- env -i HOME="/home/$USER_NAME" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
DATA="/home/$USER_NAME/.local/share/kucun"
as_user kucunctl init
[ -f "$DATA/SysSet.ini" ] && [ -f "$DATA/data/默认账套.db" ] && [ -f "$DATA/data/qzSale.db" ] \
  || fail "kucunctl init did not prepare $DATA"
as_user kucunctl --help 2>&1 | head -3
as_user kucunctl --db qzSale check >/dev/null || fail "kucunctl check failed on the demonstration set"
for page in kucunctl kucun; do
  as_user env MANPAGER=cat MANWIDTH=100 man --warnings -l "/usr/share/man/man1/$page.1.gz" > "$WORK/$page.txt" 2> "$WORK/$page.err"
  [ -s "$WORK/$page.err" ] && { cat "$WORK/$page.err"; fail "man -l $page.1 warned"; }
  head -4 "$WORK/$page.txt"
done
as_user bash -c 'source /usr/share/bash-completion/completions/kucunctl; COMP_WORDS=(kucunctl rep); COMP_CWORD=1; _kucunctl; [ "${COMPREPLY[*]}" = report ]' \
  || fail "bash completion does not complete kucunctl's commands"

# The desktop program on a second fresh home: its first start prepares the
# home and waits at the login dialog until it is ended.
FRESH="/home/$USER_NAME/second"
set +e
as_user env KUCUN_HOME="$FRESH" QT_QPA_PLATFORM=offscreen timeout 20 kucun
rc=$?
set -e
[ "$rc" -eq 124 ] || fail "kucun ended by itself (exit $rc) instead of waiting at its login dialog"
[ -f "$FRESH/SysSet.ini" ] && [ -f "$FRESH/data/默认账套.db" ] || fail "kucun's first start did not prepare $FRESH"
echo "kucun started, prepared $FRESH and waited at its login dialog"

step "removing the package"
$SUDO apt-get remove -y -qq kucun >/dev/null
[ ! -e /usr/bin/kucun ] || fail "/usr/bin/kucun is still there after removal"
[ -f "$DATA/data/qzSale.db" ] && [ -f "$FRESH/data/默认账套.db" ] || fail "removing the package touched user data"
echo "removed; the user's account sets are still there:"
ls "$DATA/data" "$FRESH/data"
step "package check passed"
