#!/usr/bin/env bash
# Builds the plug-in (VST, VST3, LV2) and plays it through the headless host, writing the notes
# it produced to out/notes.mid and out/notes.txt. Extra arguments go to the player
# (--bars N --bpm T --rate SR --block N --out FOLDER).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
      -DKOVA_BUILD_TESTS=OFF
cmake --build build/release --target KovaStrata2_All kova_play

./build/release/kova_play "$@"
echo
echo "Plug-ins built in build/release/KovaStrata2_artefacts/Release/{VST,VST3,LV2}"
