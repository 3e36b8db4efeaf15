#!/bin/sh
# Nothing the tests start writes into the home folder of whoever runs them:
#   home_untouched_test.sh RUN_GALLERY_SH KOVA_KIT_GALLERY KOVA_PLAY KOVA_TESTS KOVA_GUI_TESTS
# runs the gallery, the player, and the test cases that read and save the settings file (the
# settings, processor and editor tests) with HOME and XDG_CONFIG_HOME pointing at a fresh folder,
# and fails when anything appears there but GLib's dconf cache, which the display's libraries
# keep and the plug-in never writes.
set -u
run_gallery=$1
gallery=$2
play=$3
unit_tests=$4
gui_tests=$5

home=$(mktemp -d)
out=$(mktemp -d)
trap 'rm -rf "$home" "$out"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config"

fail() {
    echo "FAIL: $*"
    exit 1
}

bash "$run_gallery" --bin "$gallery" --out "$out/gallery" > "$out/gallery.log" 2>&1 \
    || fail "the gallery failed: $(tail -n 20 "$out/gallery.log")"
"$play" --bars 1 --out "$out/play" > "$out/play.log" 2>&1 || fail "kova_play failed: $(cat "$out/play.log")"
"$unit_tests" --gtest_filter='PluginSettings*:ProcessorTimers*:EarlierRelease*' > "$out/unit.log" 2>&1 \
    || fail "kova_tests failed: $(tail -n 20 "$out/unit.log")"
"$gui_tests" --gtest_filter='Editor*:*Preset*' > "$out/gui.log" 2>&1 \
    || fail "kova_gui_tests failed: $(tail -n 20 "$out/gui.log")"

left=$(cd "$home" && find . -mindepth 1 ! -path ./.cache ! -path ./.cache/dconf ! -path './.cache/dconf/*' | sort)
[ -z "$left" ] || fail "written into the home folder: $left"
echo "nothing written into the home folder"
