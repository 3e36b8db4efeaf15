#!/usr/bin/env bash
# Renders the widget kit's gallery: one PNG per page at scales 1 and 2, plus index.html.
#   scripts/run-gallery.sh [--bin PATH] [--out DIR] [--check]
# Without --bin it first builds the gallery (target kova_kit_gallery) in build/debug, configured
# as the test script configures it, installing what the build needs. It runs on a private virtual
# display with Debian's matchbox-window-manager, because JUCE 7's X11 windows (the alert page)
# fail on a bare virtual display. --check verifies the files and that the run reported no JUCE
# assertion and no leaked object.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

bin=""
out="$root/build/gallery"
check=0

while [ $# -gt 0 ]; do
    case "$1" in
        --bin) bin="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        --check) check=1; shift ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

if [ -z "$bin" ]; then
    (
        cd "$root"
        bash scripts/setup.sh
        export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
        export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVA_DEBUG_INFO=OFF \
              -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
        cmake --build build/debug --target kova_kit_gallery
    )
    bin="$root/build/debug/tools/gallery/kova_kit_gallery"
fi

if [ -z "${KOVA_GALLERY_DISPLAY:-}" ]; then
    args=(--bin "$bin" --out "$out")
    [ "$check" = 1 ] && args+=(--check)
    KOVA_GALLERY_DISPLAY=1 exec xvfb-run -a bash "$0" "${args[@]}"
fi

wm_pid=""
cleanup() { [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true; }
trap cleanup EXIT

if command -v matchbox-window-manager > /dev/null; then
    matchbox-window-manager -use_titlebar no > /dev/null 2>&1 &
    wm_pid=$!
    sleep 0.5
    export KOVA_GALLERY_WINDOWS=1
fi

mkdir -p "$out"
"$bin" --out "$out" 2>&1 | tee "$out/run.log"

if [ "$check" = 1 ]; then
    # A clean run: JUCE reports failed assertions and leaked objects on the log but goes on.
    if grep -E "JUCE Assertion failure|Leaked objects detected" "$out/run.log"; then
        echo "the gallery run reported the lines above" >&2
        exit 1
    fi
    python3 - "$out" <<'PY'
import struct, sys, pathlib
out = pathlib.Path(sys.argv[1])
pages = ["palette", "typefaces", "windows", "shapes", "ring-knobs", "slot-knobs", "knob-layouts",
         "number-boxes", "box-and-pair", "combo-box", "message-window"]
def size(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", data[16:24])
index = (out / "index.html").read_text()
for page in pages:
    w1, h1 = size(out / f"{page}@1x.png")
    w2, h2 = size(out / f"{page}@2x.png")
    assert w1 > 0 and h1 > 0, page
    assert (w2, h2) == (2 * w1, 2 * h1), f"{page}: {w2}x{h2} is not twice {w1}x{h1}"
    assert f"{page}@1x.png" in index, f"index.html lacks {page}"
print(f"{len(pages)} pages checked in {out}")
PY
fi
