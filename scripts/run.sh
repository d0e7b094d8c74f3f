#!/usr/bin/env bash
# Sets up a fresh machine, builds Vorn and starts it on the display of this session.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target vorn -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Vorn shows a window and needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  echo "Without a desktop, run it on a virtual one: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
exec build/default/runtime/sdl/vorn
