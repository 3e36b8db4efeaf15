#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake --build build/debug

# Tests point HOME and TMPDIR at scratch folders of their own; the display is a virtual one.
cd build/debug
xvfb-run -a ctest --output-on-failure --timeout 600 -j "$(nproc)"
