#!/usr/bin/env python3
"""Plays the built LV2 plug-in in jalv on a private JACK server and checks its notes follow the
JACK transport.

jalv sends the plug-in a time:Position only when the transport changes (start, stop, relocation,
tempo change), and without time:beat, so the plug-in must carry the position forward by itself
while the transport rolls. jack_transport is the timebase master at a set tempo; jack_midi_dump
records what the plug-in sends, with frame times. With the plug-in's defaults the notes are note
48 on channel 1, one per sixteenth note, each with its note-off.

Exit codes: 0 passed, 1 failed, 77 skipped (jackd, jalv or a JACK tool missing).
"""

import argparse
import glob
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PLUGIN_URI = "https://kova-plugins.invalid/lv2/strata2-free"
SKIP = 77
TOOLS = ("jackd", "jalv", "jack_transport", "jack_midi_dump", "jack_connect", "jack_lsp", "lv2info")
NOTE = 48
PLUGIN_CLIENT = "kovastrata"
DUMP_CLIENT = "kovadump"

# Steps fall on k / 15.998 of a bar, so within a bar the notes drift ahead of the exact sixteenth
# grid by up to 15 * (1/15.998 - 1/16) bars (11.25 frames at 120 BPM and 48 kHz) and the gap at
# the bar line is that much shorter. The tolerances leave a few frames beyond that.
GRID_TOLERANCE_BARS = 0.00016
MEAN_TOLERANCE_FRAMES = 1.0

# A JACK server without realtime scheduling on a busy machine can let a client miss a cycle.
# jack_midi_dump counts time in the cycles it ran, so its times then shift by whole periods, and
# a note can be lost: such a run says nothing about the plug-in and is played again.
CLIENT_XRUN = re.compile(r"XRun: client = (\S+) was not finished")
ATTEMPTS = 3
ATTEMPT_SECONDS = 15.0

DUMP_LINE = re.compile(r"^\s*(\d+):((?:\s[0-9a-fA-F]{2}(?=\s|$))+)")
STARTED = time.monotonic()


class TestFailure(Exception):
    pass


class Timeout(Exception):
    pass


def log(message):
    print("[%5.1f s] %s" % (time.monotonic() - STARTED, message), flush=True)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bundle", required=True, help="the built .lv2 bundle folder")
    parser.add_argument("--bpm", type=float, default=120.0)
    parser.add_argument("--rate", type=int, default=48000)
    parser.add_argument("--period", type=int, default=512)
    parser.add_argument("--roll", type=float, default=4.0, help="seconds the transport rolls")
    parser.add_argument("--timeout", type=float, default=60.0, help="limit for the whole test")
    parser.add_argument("--server", help="JACK server name (default: derived from the other arguments)")
    return parser.parse_args()


def server_name(args, bundle):
    # The same name on every run of the same test: JACK keeps a slot in its shared registry per
    # server name, and reclaims a slot left by a killed server only for a server of that name.
    if args.server:
        return args.server
    key = "%s|%g|%d|%d" % (bundle, args.bpm, args.rate, args.period)
    return "kova-" + hashlib.sha1(key.encode()).hexdigest()[:10]


class Processes:
    """Every process the test starts, so that each one is stopped whatever happens."""

    def __init__(self, env, folder):
        self.env = env
        self.folder = folder
        self.running = []
        self.started = []

    def start(self, name, command, stdin=None):
        log_path = os.path.join(self.folder, "%s-%d.log" % (name, len(self.started)))
        with open(log_path, "wb") as output:
            process = subprocess.Popen(command, env=self.env, stdin=stdin, stdout=output,
                                       stderr=subprocess.STDOUT, start_new_session=True)
        process.log_path = log_path
        process.name = name
        process.killed = False
        self.running.append(process)
        self.started.append(process)
        return process

    def stop(self, process, grace=3.0):
        """A process that reads commands gets the end of its input first, then SIGTERM, then SIGKILL."""
        signals = [signal.SIGTERM, signal.SIGKILL]
        if process.stdin is not None and not process.stdin.closed:
            signals.insert(0, None)
            try:
                process.stdin.close()
            except OSError:
                pass
        for sig in signals:
            if process.poll() is not None:
                break
            if sig is not None:
                try:
                    os.kill(process.pid, sig)
                except ProcessLookupError:
                    break
                process.killed = sig == signal.SIGKILL
            try:
                process.wait(timeout=grace)
            except subprocess.TimeoutExpired:
                log("%s still running %g s after %s" % (process.name, grace, sig or "the end of its input"))
        if process in self.running:
            self.running.remove(process)

    def stop_all(self):
        for process in reversed(list(self.running)):
            self.stop(process, grace=2.0)

    @staticmethod
    def output(process):
        with open(process.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")


def run_tool(env, command, timeout=10.0):
    return subprocess.run(command, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=timeout)


def wait_for(description, predicate, watched, timeout=15.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        for process in watched:
            if process.poll() is not None:
                raise TestFailure("%s exited (code %s) while waiting for %s:\n%s"
                                  % (process.name, process.returncode, description,
                                     Processes.output(process)))
        time.sleep(0.1)
    raise TestFailure("timed out waiting for " + description)


def jack_ports(env):
    """Port name -> type, from jack_lsp -t; empty while the server is not up."""
    result = run_tool(env, ["jack_lsp", "-t"])
    if result.returncode != 0:
        return {}
    ports = {}
    name = None
    for line in result.stdout.splitlines():
        if line.startswith(("\t", " ")):
            if name is not None:
                ports[name] = line.strip()
        else:
            name = line.strip()
    return ports


def check_lv2info(env):
    result = run_tool(env, ["lv2info", PLUGIN_URI], timeout=30.0)
    if result.returncode != 0 or PLUGIN_URI not in result.stdout:
        raise TestFailure("lv2info does not find the plug-in:\n" + result.stdout + result.stderr)
    ports = re.split(r"\n\s*Port \d+:", result.stdout)[1:]

    def has_port(direction, symbol):
        return any("atom#AtomPort" in p and direction in p
                   and re.search(r"Symbol:\s+%s\s" % symbol, p) for p in ports)

    if not (has_port("lv2core#InputPort", "in") and has_port("lv2core#OutputPort", "out")):
        raise TestFailure("lv2info shows no atom (MIDI) input 'in' and output 'out':\n" + result.stdout)


def parse_dump(text):
    """(frame, bytes) for every event jack_midi_dump printed."""
    events = []
    for line in text.splitlines():
        match = DUMP_LINE.match(line)
        if match:
            events.append((int(match.group(1)), [int(b, 16) for b in match.group(2).split()]))
    return events


def hex_bytes(data):
    return " ".join("%02X" % b for b in data)


def is_note_on(data):
    return len(data) == 3 and (data[0] & 0xF0) == 0x90 and data[2] > 0


def is_note_off(data):
    return len(data) == 3 and ((data[0] & 0xF0) == 0x80 or ((data[0] & 0xF0) == 0x90 and data[2] == 0))


def check_notes(events, bpm, rate, roll):
    """Checks the recorded events; returns the note spacings in frames. Raises TestFailure."""
    problems = []

    for frame, data in events:
        if data and data[0] == 0xFF:
            problems.append("meta/reset bytes %s at frame %d" % (hex_bytes(data), frame))
        if is_note_on(data) and (data[0] != 0x90 or data[1] != NOTE):
            problems.append("unexpected note-on %s at frame %d" % (hex_bytes(data), frame))

    # Each note-on of the note has its note-off (channel 1) before the next one; the last one's
    # may come with the stop.
    positions = [i for i, (_, data) in enumerate(events) if is_note_on(data) and data[1] == NOTE]
    for n, position in enumerate(positions):
        end = positions[n + 1] if n + 1 < len(positions) else len(events)
        if not any(is_note_off(data) and data[1] == NOTE and (data[0] & 0x0F) == 0
                   for _, data in events[position + 1:end]):
            problems.append("note-on at frame %d has no note-off" % events[position][0])

    starts = [events[i][0] for i in positions]
    step = rate * 60.0 / bpm / 4.0
    # A busy machine may stretch the roll, never shorten it; a few notes more would mean notes
    # after the stop.
    most = int((roll + 0.25) * rate / step) + 2

    if len(starts) < 16:
        problems.append("only %d note-ons of note %d (expected at least 16)" % (len(starts), NOTE))
    if len(starts) > most:
        problems.append("%d note-ons in a %.2f s roll (at most %d fit)" % (len(starts), roll, most))

    gaps = [b - a for a, b in zip(starts, starts[1:])]
    if len(starts) >= 2:
        tolerance = GRID_TOLERANCE_BARS * step * 16.0 + 2.0
        worst = max(abs(g - step) for g in gaps)
        if worst > tolerance:
            problems.append("note spacing off the grid of %g frames by up to %.1f frames (tolerance %.1f)"
                            % (step, worst, tolerance))
        mean = (starts[-1] - starts[0]) / (len(starts) - 1)
        if abs(mean - step) > MEAN_TOLERANCE_FRAMES:
            problems.append("mean spacing %.3f frames, expected %.3f" % (mean, step))

    if problems:
        raise TestFailure("\n".join(problems) + "\nspacings in frames: %s" % gaps)
    return gaps


def remove_server_files(name):
    """What a killed server leaves in /dev/shm under its own name (sockets, semaphores)."""
    for path in glob.glob("/dev/shm/jack_%s_*" % glob.escape(name)) + \
                glob.glob("/dev/shm/jack_sem.*_%s_*" % glob.escape(name)):
        try:
            os.remove(path)
        except OSError:
            pass


def play_once(args, processes, env):
    """One run of server, host, recorder and transport; returns the recorded MIDI, the seconds
    between play and stop, and the clients that missed a cycle."""
    jackd = processes.start("jackd", ["jackd", "--no-realtime", "-n", env["JACK_DEFAULT_SERVER"],
                                      "-t", "2000", "-d", "dummy", "-r", str(args.rate),
                                      "-p", str(args.period), "-C", "0", "-P", "0"])
    try:
        wait_for("the JACK server", lambda: run_tool(env, ["jack_lsp"]).returncode == 0, [jackd])
        log("JACK server %s is up: %d Hz, %d-frame periods, no realtime"
            % (env["JACK_DEFAULT_SERVER"], args.rate, args.period))

        jalv = processes.start("jalv", ["jalv", "-x", "-n", PLUGIN_CLIENT, PLUGIN_URI], stdin=subprocess.PIPE)
        wait_for("jalv's ports", lambda: PLUGIN_CLIENT + ":out" in jack_ports(env), [jackd, jalv], timeout=30.0)
        ports = jack_ports(env)
        for port in (PLUGIN_CLIENT + ":in", PLUGIN_CLIENT + ":out"):
            if "midi" not in ports.get(port, ""):
                raise TestFailure("%s is not a MIDI port: %s" % (port, ports))
        log("jalv hosts the plug-in: %s:in and %s:out are MIDI ports" % (PLUGIN_CLIENT, PLUGIN_CLIENT))

        dump = processes.start("jack_midi_dump", ["jack_midi_dump", "-a", DUMP_CLIENT])
        wait_for("jack_midi_dump's port", lambda: DUMP_CLIENT + ":input" in jack_ports(env), [jackd, jalv, dump])
        connected = run_tool(env, ["jack_connect", PLUGIN_CLIENT + ":out", DUMP_CLIENT + ":input"])
        if connected.returncode != 0:
            raise TestFailure("jack_connect failed: " + connected.stdout + connected.stderr)

        transport = processes.start("jack_transport", ["jack_transport"], stdin=subprocess.PIPE)

        def command(text):
            transport.stdin.write((text + "\n").encode())
            transport.stdin.flush()

        command("master")
        command("tempo %g" % args.bpm)
        command("locate 0")
        time.sleep(0.5)
        early = parse_dump(Processes.output(dump))
        if early:
            raise TestFailure("the plug-in sent MIDI while the transport was stopped: %s"
                              % ", ".join("%s at frame %d" % (hex_bytes(data), frame) for frame, data in early[:8]))

        command("play")
        rolled = time.monotonic()
        log("transport rolling at %g BPM for %g s" % (args.bpm, args.roll))
        time.sleep(args.roll)
        command("stop")
        rolled = time.monotonic() - rolled
        time.sleep(1.0)
        command("quit")
        log("transport stopped")

        # The recorder leaves before the host: jackd 1.9.21 fails to exit when jalv closes while a
        # client is still connected to its output.
        for process in (transport, dump, jalv):
            processes.stop(process)
    finally:
        processes.stop_all()
        if jackd.killed:
            remove_server_files(env["JACK_DEFAULT_SERVER"])

    missed = sorted(set(CLIENT_XRUN.findall(Processes.output(jackd))))
    return parse_dump(Processes.output(dump)), rolled, missed


def run(args, processes, env):
    check_lv2info(env)
    log("lv2info shows the plug-in with its atom (MIDI) input and output")

    for attempt in range(1, ATTEMPTS + 1):
        events, rolled, missed = play_once(args, processes, env)
        try:
            gaps = check_notes(events, args.bpm, args.rate, rolled)
        except TestFailure as failure:
            time_left = args.timeout - (time.monotonic() - STARTED)
            if missed and attempt < ATTEMPTS and time_left > ATTEMPT_SECONDS:
                log("clients missed JACK cycles (%s), so the recording is not exact; playing again. "
                    "It showed:\n%s" % (", ".join(missed), failure))
                continue
            if missed:
                raise TestFailure("%s\n(clients that missed JACK cycles: %s)" % (failure, ", ".join(missed)))
            raise
        step = args.rate * 60.0 / args.bpm / 4.0
        log("PASS: %d notes of note %d, each with its note-off; spacing min %d / max %d / mean %.3f frames, "
            "grid %g frames = %g s" % (len(gaps) + 1, NOTE, min(gaps), max(gaps),
                                       sum(gaps) / len(gaps), step, step / args.rate))
        log("spacings in frames: %s" % gaps)
        return


def main():
    args = parse_arguments()

    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        log("SKIP: missing " + ", ".join(missing))
        return SKIP
    bundle = os.path.abspath(args.bundle)
    if not os.path.isfile(os.path.join(bundle, "manifest.ttl")):
        log("FAIL: no LV2 bundle at " + bundle)
        return 1

    folder = tempfile.mkdtemp(prefix="kova-jack-")
    env = dict(os.environ)
    env.update({
        "HOME": folder,
        "TMPDIR": folder,
        "LV2_PATH": os.path.dirname(bundle),
        "JACK_DEFAULT_SERVER": server_name(args, bundle),
        "JACK_NO_START_SERVER": "1",
        "JACK_NO_AUDIO_RESERVATION": "1",
    })
    processes = Processes(env, folder)

    def on_alarm(signum, frame):
        raise Timeout()

    signal.signal(signal.SIGALRM, on_alarm)
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(1))
    signal.alarm(int(args.timeout))
    result = 1
    try:
        run(args, processes, env)
        result = 0
    except TestFailure as failure:
        log("FAIL: %s" % failure)
    except Timeout:
        log("FAIL: the test took longer than %g s" % args.timeout)
    finally:
        signal.alarm(0)
        processes.stop_all()
        if result != 0:
            for process in processes.started:
                log("---- %s output:" % process.name)
                print(Processes.output(process)[-3000:], flush=True)
        shutil.rmtree(folder, ignore_errors=True)
        log("done")
    return result


if __name__ == "__main__":
    sys.exit(main())
