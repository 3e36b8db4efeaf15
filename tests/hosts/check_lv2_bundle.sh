#!/bin/sh
# What an LV2 host's scan finds: lilv lists the plug-in's URI in the folder that holds the bundle,
# the plug-in has an atom port that carries MIDI events in each direction, and its maintainer
# has the given homepage and e-mail.
#
#   check_lv2_bundle.sh FOLDER_WITH_BUNDLE PLUGIN_URI HOMEPAGE EMAIL
set -eu

LV2_PATH=$1
export LV2_PATH
uri=$2
homepage=$3
email=$4

if ! lv2ls | grep -qxF "$uri"; then
    echo "lv2ls in $LV2_PATH does not list $uri; it lists:"
    lv2ls
    exit 1
fi

# lv2info's own listing leaves out what an atom port supports; its Turtle description has it.
description=$(mktemp)
trap 'rm -f "$description"' EXIT
lv2info -p "$description" "$uri" > /dev/null

for direction in InputPort OutputPort; do
    if ! awk -v direction="$direction" '
            BEGIN { RS = "\\] , \\[" }
            /atom#AtomPort/ && /midi#MidiEvent/ && index($0, direction) { found = 1 }
            END { exit !found }' "$description"; then
        echo "no MIDI atom $direction in:"
        cat "$description"
        exit 1
    fi
done

# An empty homepage or e-mail in the bundle's Turtle reads as a relative URI, which lilv resolves
# to the bundle's own file.
info=$(lv2info "$uri")
field() {
    printf '%s\n' "$info" | sed -n "s/^[[:space:]]*$1:[[:space:]]*//p"
}

for pair in "Author Homepage|$homepage" "Author Email|$email"; do
    name=${pair%%|*}
    expected=${pair#*|}
    if [ "$(field "$name")" != "$expected" ]; then
        echo "lv2info shows $name '$(field "$name")', not '$expected'"
        exit 1
    fi
done
