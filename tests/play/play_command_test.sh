#!/bin/sh
# The player's command line as a person meets it:
#   play_command_test.sh KOVA_PLAY RUN_MAIN_SH
# --help prints the usage on standard output and exits 0; a bad value is refused in one line on
# standard error with exit 2 and writes nothing; a relative --out is taken from the folder the
# command runs in; an interrupted run leaves no temporary file and the last run's files as they
# were, and the next start removes what a killed run left; and run-main.sh answers --help with the
# player's option lines before it installs or builds anything (here with no command at all on its
# PATH).
set -u
play=$1
run_main=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# JUCE's debug builds announce their version on standard error; that line is not the player's.
errors_of() {
    grep -v '^JUCE v' "$1"
}

"$play" --help > "$scratch/help" 2> "$scratch/help.err" || fail "kova_play --help exits $?"
grep -q -- '--bars N' "$scratch/help" || fail "kova_play --help prints no usage on standard output"

cd "$scratch"
"$play" --bpm 12abc --out refused > stdout 2> stderr
status=$?
[ "$status" -eq 2 ] || fail "--bpm 12abc exits $status, not 2"
[ "$(errors_of stderr | wc -l)" -eq 1 ] || fail "--bpm 12abc prints more than one line: $(cat stderr)"
errors_of stderr | grep -q -- '--bpm takes a number from 10 to 999' || fail "the refusal does not name the option: $(cat stderr)"
[ ! -e refused ] || fail "a refused run wrote $scratch/refused"

mkdir caller
(cd caller && "$play" --bars 1 --out take > ../played 2>&1) || fail "kova_play --bars 1 failed: $(cat played)"
[ -s caller/take/notes.mid ] && [ -s caller/take/notes.txt ] || fail "the relative --out was not taken from the caller's folder"
grep -q '^played 1 bar at 120 BPM, 48000 Hz, blocks of 512: 16 notes' played || fail "unexpected summary: $(cat played)"

# A run stopped by Ctrl-C (SIGINT) or SIGTERM keeps the last run's files as they were and leaves
# no temporary file; it ends by the signal, which a shell reports as 130 or 143. A background job
# of a script starts with SIGINT ignored, so it is started with the signal's default action.
temporaries_in() {
    find "$1" -maxdepth 1 -name '.notes_temp*' | sort
}

(cd caller && "$play" --bars 1 --out kept > /dev/null 2>&1) || fail "kova_play --bars 1 --out kept failed"
kept_sums=$(cd caller/kept && cksum notes.mid notes.txt)

for signal in INT TERM; do
    case $signal in INT) expected=130 ;; TERM) expected=143 ;; esac
    (cd caller && exec env --default-signal=INT "$play" --bars 500000 --out kept > "../$signal.out" 2>&1) &
    pid=$!

    # Until it has written some of its temporaries, at most 60 s.
    tries=0
    until [ -n "$(find caller/kept -maxdepth 1 -name '.notes_temp*.txt' -size +4k)" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || { kill -KILL "$pid"; fail "the long run wrote no temporary in 60 s: $(cat "$signal.out")"; }
        kill -0 "$pid" 2> /dev/null || fail "the long run ended early: $(cat "$signal.out")"
        sleep 0.1
    done

    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq "$expected" ] || fail "SIG$signal ends the run with $status, not $expected: $(cat "$signal.out")"
    [ -z "$(temporaries_in caller/kept)" ] || fail "SIG$signal left $(temporaries_in caller/kept)"
    [ "$(cd caller/kept && cksum notes.mid notes.txt)" = "$kept_sums" ] || fail "SIG$signal changed the last run's files"
done

# What a killed run left (a regular .notes_temp* file) goes at the next start; a folder of that
# name and other names stay.
printf 'left by a killed run' > caller/kept/.notes_tempdead0001.mid
printf 'left by a killed run' > caller/kept/.notes_tempdead0001.txt
mkdir caller/kept/.notes_tempfolder
printf 'mine' > caller/kept/.notes_mine
(cd caller && "$play" --bars 1 --out kept > /dev/null 2>&1) || fail "kova_play --bars 1 after a killed run failed"
[ "$(temporaries_in caller/kept)" = "caller/kept/.notes_tempfolder" ] || fail "the next start left $(temporaries_in caller/kept)"
[ -f caller/kept/.notes_mine ] || fail "the next start removed another hidden file"

main_help=$(env -i PATH=/nonexistent /bin/bash "$run_main" --help) || fail "run-main.sh --help needs more than bash"
grep -E '^  --(bars|bpm|rate|block|markers) ' "$scratch/help" > options
[ -s options ] || fail "no option lines in kova_play --help"
while IFS= read -r line; do
    printf '%s\n' "$main_help" | grep -qxF -- "$line" || fail "run-main.sh --help lacks the player's line: $line"
done < options

echo "the player's command line behaves"
