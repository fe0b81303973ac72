#!/usr/bin/env bash
# Formats the C++ sources with the committed .clang-format (Debian's clang-format 14), or with
# --check lists the files that differ and fails. Generated files are left as their generator
# writes them.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format: clang-format is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
# New files count too: formatting them before their first commit is the point.
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | grep -v -e '^game/levels/LevelTables\.' -e '^build/')
if [ "${1:-}" = --check ]; then
  bad=()
  for f in "${files[@]}"; do
    [ -e "$f" ] || continue
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    echo "format: ${#bad[@]} file(s) differ from .clang-format (run scripts/format.sh):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files match .clang-format"
else
  clang-format -i "${files[@]}"
fi
