#!/usr/bin/env bash
# usage: check-patched-juce.sh BUILD_FOLDER [TARGET...]
# Fails when a unit built for the targets (every default target if none is named) read the
# package's copy of a JUCE file that one of cmake/juce-patches changes: such a unit compiled the
# unpatched code into a program that also holds the patched one. The headers each unit read are
# those the compiler reported to Ninja; each is followed through its links, so that a header read
# through a link to the package counts as the package's.
set -euo pipefail

build=${1:?usage: check-patched-juce.sh BUILD_FOLDER [TARGET...]}
shift

cache_value() {
    sed -n "s|^$1:[A-Z]*=||p" "$build/CMakeCache.txt"
}

package=$(cache_value JUCE_MODULES_DIR)
source=$(cache_value CMAKE_HOME_DIRECTORY)

if [ -z "$package" ] || [ -z "$source" ]; then
    echo "check-patched-juce: $build is no configured build folder of this project" >&2
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The package's path of every file a patch changes, each named in a "+++ b/<file>" line.
sed -n 's|^+++ b/\([^\t]*\).*|\1|p' "$source"/cmake/juce-patches/*.patch \
    | sort -u | sed "s|^|$package/|" > "$scratch/patched"

# The outputs the targets need, then every header each of them read: "<output>\t<header>".
ninja -C "$build" -t inputs "$@" | sort -u > "$scratch/needed"
ninja -C "$build" -t deps \
    | awk 'FNR == NR { needed[$0] = 1; next }
           /^[^ ].*: #deps / { sub (/: #deps .*/, ""); output = ($0 in needed) ? $0 : ""; next }
           output != "" && /^    / { sub (/^    /, ""); print output "\t" $0 }' "$scratch/needed" - \
    > "$scratch/read"

# Each header once, with the file it resolves to (a relative one is taken from the build folder).
cut -f 2 "$scratch/read" | sort -u > "$scratch/headers"
(cd "$build" && xargs -r -d '\n' realpath -m -- < "$scratch/headers") > "$scratch/resolved"
paste "$scratch/headers" "$scratch/resolved" > "$scratch/resolution"

awk -F '\t' 'FILENAME == ARGV[1] { patched[$0] = 1; next }
             FILENAME == ARGV[2] { if ($2 in patched) packaged[$1] = $2; next }
             $2 in packaged { print "  " $1 " read " packaged[$2] }' \
    "$scratch/patched" "$scratch/resolution" "$scratch/read" | sort -u > "$scratch/offending"

units=$(cut -f 1 "$scratch/read" | sort -u | wc -l)

if [ -s "$scratch/offending" ]; then
    echo "check-patched-juce: in $build, these units read the package's copy of a file that a JUCE patch changes:" >&2
    cat "$scratch/offending" >&2
    echo "check-patched-juce: $(cut -d ' ' -f 3 "$scratch/offending" | sort -u | wc -l) of $units units; they must read the patched copies (cmake/KovaJucePatches.cmake)" >&2
    exit 1
fi

echo "check-patched-juce: none of the $units units built in $build read a packaged file that a JUCE patch changes"
