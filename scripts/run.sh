#!/usr/bin/env bash
# Builds the application and starts it, optionally with a project file: scripts/run.sh [project.txt]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "scripts/run.sh needs a desktop session (X11 or Wayland): neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  exit 1
fi
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRESK_TESTS=OFF -DBRESK_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target bresk
args=()
if [ $# -gt 0 ]; then args+=("$(realpath "$1")"); fi
exec "$root/build/release/shell/bresk" "${args[@]}"
