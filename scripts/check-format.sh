#!/usr/bin/env bash
# Fails (and names the files) when a C++ file differs from the house style
# of .clang-format. `make format` applies the style.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
bad=()
for f in "${files[@]}"; do
  if ! clang-format --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done
if [ ${#bad[@]} -ne 0 ]; then
  echo "These files are not in the house style (run: make format):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
