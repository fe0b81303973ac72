#!/usr/bin/env bash
# Installs the Debian packages listed under scripts/deps/<purpose>/*.txt that are missing.
# As root it runs apt-get; otherwise it prints the one apt-get line to run and fails.
# Usage: scripts/deps.sh PURPOSE...   (test, play, web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wanted=()
for purpose in "$@"; do
  for list in "$here"/deps/"$purpose"/*.txt; do
    [ -e "$list" ] || continue
    while read -r pkg cond _; do
      case "$pkg" in ''|'#'*) continue ;; esac
      # "pkg ?cmd": only when the command cmd is not already there.
      case "${cond:-}" in '?'*) command -v "${cond#?}" >/dev/null 2>&1 && continue ;; esac
      wanted+=("$pkg")
    done < "$list"
  done
done
[ ${#wanted[@]} -gt 0 ] || exit 0
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | sort -u)

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -gt 0 ] || exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "cubetiles needs these Debian packages first:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# A fresh machine may have no package lists yet; refresh once if an install fails.
if ! apt-get install -y --no-install-recommends "${missing[@]}" >&2; then
  apt-get update >&2
  apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi
