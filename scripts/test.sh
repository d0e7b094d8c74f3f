#!/usr/bin/env bash
# Sets up a fresh machine, builds Vorn and its tests, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# Vorn.exe and its test programs first: the default build's tests run them under Wine.
cmake --preset windows
cmake --build --preset windows -j "$(nproc)"
cmake --preset default
cmake --build --preset default -j "$(nproc)"
ctest --preset default -j "$(nproc)"
