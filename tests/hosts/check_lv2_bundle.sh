#!/bin/sh
# What an LV2 host's scan finds: lilv lists the plug-in's URI in the folder that holds the bundle,
# and the plug-in has an atom port that carries MIDI events in each direction.
#
#   check_lv2_bundle.sh FOLDER_WITH_BUNDLE PLUGIN_URI
set -eu

LV2_PATH=$1
export LV2_PATH
uri=$2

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
