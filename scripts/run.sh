#!/usr/bin/env bash
# Sets up a fresh machine, builds Vorn and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
echo "Vorn's window is not built yet: there is no program to start." >&2
exit 1
