#!/usr/bin/env bash
# Builds the plug-in (VST, VST3, LV2) and plays it through the headless host, writing the notes
# it produced to out/notes.mid and out/notes.txt in the checkout. Extra arguments go to the player
# (--bars N --bpm T --rate SR --block N --out FOLDER --markers); a relative --out is taken from the
# folder the command was typed in. --help answers before anything is built.
set -euo pipefail

# Builtins only: the help needs nothing installed.
usage() {
    printf '%s\n' \
        "usage: bash scripts/run-main.sh [--bars N] [--bpm T] [--rate SR] [--block N] [--out FOLDER] [--markers]" \
        "" \
        "Builds the plug-in (VST 2.4, VST3, LV2) in build/release, plays it in the headless host for N bars" \
        "with the transport rolling, then stops it, and writes the MIDI it sent to FOLDER/notes.mid and" \
        "FOLDER/notes.txt." \
        "" \
        "  --bars N      bars to play (default 4): a number above 0 and up to 500000" \
        "  --bpm T       tempo in BPM (default 120): a number from 10 to 999" \
        "  --rate SR     sample rate in Hz (default 48000): a number from 1000 to 384000" \
        "  --block N     samples per block (default 512): a whole number from 1 to 65536" \
        "  --out FOLDER  where to write, from the current folder (default out in the checkout)" \
        "  --markers     keep the plug-in's empty-block markers in notes.txt" \
        "  --help        show this"
}

arguments=("$@")
for ((i = 0; i < ${#arguments[@]}; i++)); do
    case "${arguments[i]}" in
        --help|-h) usage; exit 0 ;;
        --bars|--bpm|--rate|--block|--out) i=$((i + 1)) ;;  # the next word is a value
    esac
done

caller="$PWD"
cd "$(dirname "$0")/.."
root="$PWD"

bash scripts/setup.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
      -DKOVA_BUILD_TESTS=OFF
cmake --build build/release --target KovaStrata2_All kova_play
bash scripts/check-patched-juce.sh build/release KovaStrata2_All kova_play

# From the caller's folder, so that a relative --out lands there; an --out given there comes
# after the default and wins.
cd "$caller"
"$root/build/release/kova_play" --out "$root/out" "$@"
echo
echo "Plug-ins built in $root/build/release/KovaStrata2_artefacts/Release/{VST,VST3,LV2}"
