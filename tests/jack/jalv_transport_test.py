#!/usr/bin/env python3
"""Plays the built LV2 plug-in in jalv on a private JACK server and checks its notes follow the
JACK transport.

jalv sends the plug-in a time:Position only when the transport changes (start, stop, relocation,
tempo change), and without time:beat, so the plug-in must carry the position forward by itself
while the transport rolls. jack_transport is the timebase master at a set tempo. A small JACK
client of this script records what the plug-in sends, each event with the transport state and
frame of its cycle, and stops the transport after a set number of frames. With the plug-in's
defaults the notes are note 48 on channel 1, one per sixteenth note, each with its note-off.

The server runs in freewheel mode: it waits for every client in every cycle instead of keeping
time, so a busy machine slows the run down but never makes a client miss a cycle, and no note
can be lost or moved by the machine's load. A machine busy with other builds can be many times
slower than an idle one, so every wait leaves it room: the server's client timeout is long, the
waits for cycles go on as long as the cycles come and fail only when none has come for a long
while, and the others are bounded only generously. A freewheeling server that stalls on a cycle
is given a new start (see PLAYS); one that stalls every time fails the test (a plug-in that
hangs). A test that fails does so because of what the plug-in sent or did, not because the
machine was slow.

Exit codes: 0 passed, 1 failed, 77 skipped (jackd, jalv, a JACK tool or libjack missing).
"""

import argparse
import ctypes
import ctypes.util
import glob
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

PLUGIN_URI = "https://kova-plugins.invalid/lv2/strata2-free"
SKIP = 77
TOOLS = ("jackd", "jalv", "jack_transport", "jack_lsp", "lv2info")
NOTE = 48
PLUGIN_CLIENT = "kovastrata"
RECORDER_CLIENT = "kovarecorder"

# Steps fall on k / 15.998 of a bar, so within a bar the notes lag the exact sixteenth grid by up
# to 15 * (1/15.998 - 1/16) bars (11.25 frames at 120 BPM and 48 kHz). The tolerance leaves a few
# frames beyond that.
GRID_TOLERANCE_BARS = 0.00016

# Cycles the recorder sees with the plug-in connected and the transport stopped, before the roll
# and after it: nothing may come before, and the last note-off must come after.
STOPPED_CYCLES = 100

# The JACK server's client timeout, in milliseconds: how long the server lets a client finish its
# cycle before it moves the graph on without it, and (twice or ten times over) waits for the graph
# to take in a client that opens, activates or closes. A loaded machine can keep a client off the
# processor for seconds; at 2 s the server moved on under a late client, and the freewheeling
# graph stalled for good, every later cycle timing out.
SERVER_CLIENT_TIMEOUT_MS = 30000

# A wait for cycles fails when the recorder has seen no new one for this long: the server or a
# client (the plug-in) hangs. Any progress restarts it.
STALL_SECONDS = 60.0

# JACK 1.9.21 switches to freewheel mode with no regard for a client still in the cycle before,
# and a client late then (the recorder, waiting for Python's lock on a busy machine) leaves the
# freewheeling graph stalled for good, every cycle timing out after 10 s. The server's log shows
# it; the play then starts over with a new server, at most this many times in all. A plug-in that
# hangs stalls every one of them and fails.
PLAYS = 3

# Waits without a measure of progress (the server coming up, jalv's ports, a tool's answer).
STARTUP_SECONDS = 120.0

STARTED = time.monotonic()


class TestFailure(Exception):
    pass


class Timeout(Exception):
    pass


class ServerStalled(TestFailure):
    """The freewheeling server timed out on a cycle (JACK's "SuspendRefNum error")."""


def log(message):
    print("[%5.1f s] %s" % (time.monotonic() - STARTED, message), flush=True)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bundle", required=True, help="the built .lv2 bundle folder")
    parser.add_argument("--bpm", type=float, default=120.0)
    parser.add_argument("--rate", type=int, default=48000)
    parser.add_argument("--period", type=int, default=512)
    parser.add_argument("--roll", type=float, default=4.0, help="seconds of audio the transport rolls")
    parser.add_argument("--timeout", type=float, default=420.0, help="limit for the whole test")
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

    def stop(self, process, grace=10.0):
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
            self.stop(process, grace=5.0)

    @staticmethod
    def output(process):
        with open(process.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")


def run_tool(env, command, timeout=STARTUP_SECONDS / 4):
    return subprocess.run(command, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=timeout)


def wait_for(description, predicate, watched, timeout=STARTUP_SECONDS, progress=None, stalled=None):
    """Waits until predicate() holds, failing when a watched process exits, or with ServerStalled
    when stalled() holds. Without progress it gives up after timeout seconds; with it (a function
    whose value grows while the work goes on) it gives up only once that value has not changed for
    timeout seconds."""
    last = progress() if progress else None
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        if stalled and stalled():
            raise ServerStalled("the freewheeling server timed out on a cycle while waiting for " + description)
        for process in watched:
            if process.poll() is not None:
                raise TestFailure("%s exited (code %s) while waiting for %s:\n%s"
                                  % (process.name, process.returncode, description,
                                     Processes.output(process)))
        if progress:
            now = progress()
            if now != last:
                last = now
                deadline = time.monotonic() + timeout
        time.sleep(0.01)
    if progress:
        raise TestFailure("no progress in %g s waiting for %s (at %s)" % (timeout, description, last))
    raise TestFailure("timed out after %g s waiting for %s" % (timeout, description))


def server_answers(env):
    try:
        return run_tool(env, ["jack_lsp"]).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def jack_ports(env):
    """Port name -> type, from jack_lsp -t; empty while the server is not up."""
    try:
        result = run_tool(env, ["jack_lsp", "-t"])
    except subprocess.TimeoutExpired:
        return {}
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
    result = run_tool(env, ["lv2info", PLUGIN_URI], timeout=STARTUP_SECONDS)
    if result.returncode != 0 or PLUGIN_URI not in result.stdout:
        raise TestFailure("lv2info does not find the plug-in:\n" + result.stdout + result.stderr)
    ports = re.split(r"\n\s*Port \d+:", result.stdout)[1:]

    def has_port(direction, symbol):
        return any("atom#AtomPort" in p and direction in p
                   and re.search(r"Symbol:\s+%s\s" % symbol, p) for p in ports)

    if not (has_port("lv2core#InputPort", "in") and has_port("lv2core#OutputPort", "out")):
        raise TestFailure("lv2info shows no atom (MIDI) input 'in' and output 'out':\n" + result.stdout)


#==================================================================================================
# The recorder: a JACK client in this process, through libjack.

JACK_NO_START_SERVER = 0x01
JACK_PORT_IS_INPUT = 0x1
JACK_MIDI_TYPE = b"8 bit raw midi"
TRANSPORT_STOPPED = 0
TRANSPORT_ROLLING = 1


class MidiEvent(ctypes.Structure):
    _fields_ = [("time", ctypes.c_uint32), ("size", ctypes.c_size_t), ("buffer", ctypes.POINTER(ctypes.c_uint8))]


class Position(ctypes.Structure):
    # jack_position_t is packed; only its frame is read. The tail leaves room for the rest
    # (136 bytes in all).
    _pack_ = 1
    _fields_ = [("unique", ctypes.c_uint64), ("usecs", ctypes.c_uint64), ("frame_rate", ctypes.c_uint32),
                ("frame", ctypes.c_uint32), ("rest", ctypes.c_uint8 * 128)]


ProcessCallback = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_uint32, ctypes.c_void_p)


def load_libjack():
    name = ctypes.util.find_library("jack")
    if name is None:
        return None
    lib = ctypes.CDLL(name)
    signatures = {
        "jack_client_open": (ctypes.c_void_p, [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]),
        "jack_client_close": (ctypes.c_int, [ctypes.c_void_p]),
        "jack_port_register": (ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p,
                                                 ctypes.c_ulong, ctypes.c_ulong]),
        "jack_set_process_callback": (ctypes.c_int, [ctypes.c_void_p, ProcessCallback, ctypes.c_void_p]),
        "jack_activate": (ctypes.c_int, [ctypes.c_void_p]),
        "jack_deactivate": (ctypes.c_int, [ctypes.c_void_p]),
        "jack_connect": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]),
        "jack_set_freewheel": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_int]),
        "jack_port_get_buffer": (ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_uint32]),
        "jack_midi_get_event_count": (ctypes.c_uint32, [ctypes.c_void_p]),
        "jack_midi_event_get": (ctypes.c_int, [ctypes.POINTER(MidiEvent), ctypes.c_void_p, ctypes.c_uint32]),
        "jack_transport_query": (ctypes.c_int, [ctypes.c_void_p, ctypes.POINTER(Position)]),
        "jack_transport_start": (None, [ctypes.c_void_p]),
        "jack_transport_stop": (None, [ctypes.c_void_p]),
        "jack_get_buffer_size": (ctypes.c_uint32, [ctypes.c_void_p]),
    }
    for function, (restype, argtypes) in signatures.items():
        getattr(lib, function).restype = restype
        getattr(lib, function).argtypes = argtypes
    return lib


class Cycle:
    """What the recorder saw in one process cycle."""

    def __init__(self, state, frame, events):
        self.state = state      # the transport state
        self.frame = frame      # the transport frame at the cycle's start
        self.events = events    # (frame within the cycle, bytes)


class Recorder:
    """Records every MIDI event on its input port together with the transport state and frame of
    the cycle, and stops the transport once it has rolled a set number of frames (from within the
    cycle, so the roll's length does not depend on how fast this script runs)."""

    def __init__(self, lib, server):
        self.lib = lib
        self.cycles = []
        self.lock = threading.Lock()
        self.stop_at = None
        self.failure = None
        self.position = Position()
        self.event = MidiEvent()
        self.callback = ProcessCallback(self.process)   # kept alive as long as the client
        os.environ["JACK_DEFAULT_SERVER"] = server
        status = ctypes.c_int(0)
        self.client = lib.jack_client_open(RECORDER_CLIENT.encode(), JACK_NO_START_SERVER, ctypes.byref(status))
        if not self.client:
            raise TestFailure("the recorder cannot open a JACK client (status 0x%x)" % status.value)
        self.port = lib.jack_port_register(self.client, b"input", JACK_MIDI_TYPE, JACK_PORT_IS_INPUT, 0)
        if not self.port or lib.jack_set_process_callback(self.client, self.callback, None) != 0 \
                or lib.jack_activate(self.client) != 0:
            self.close()
            raise TestFailure("the recorder cannot register its port and start")
        self.period = lib.jack_get_buffer_size(self.client)

    def process(self, frames, _):
        try:
            state = self.lib.jack_transport_query(self.client, ctypes.byref(self.position))
            frame = self.position.frame
            buffer = self.lib.jack_port_get_buffer(self.port, frames)
            events = []
            for i in range(self.lib.jack_midi_get_event_count(buffer)):
                if self.lib.jack_midi_event_get(ctypes.byref(self.event), buffer, i) == 0:
                    events.append((self.event.time, bytes(self.event.buffer[:self.event.size])))
            with self.lock:
                self.cycles.append(Cycle(state, frame, events))
                if self.stop_at is not None and state == TRANSPORT_ROLLING and frame + frames >= self.stop_at:
                    self.stop_at = None
                    self.lib.jack_transport_stop(self.client)
        except Exception as error:   # an exception must not leave the server's thread
            self.failure = error
        return 0

    def cycle_count(self):
        with self.lock:
            return len(self.cycles)

    def snapshot(self):
        with self.lock:
            return list(self.cycles)

    def connect_from(self, port):
        if self.lib.jack_connect(self.client, port.encode(), (RECORDER_CLIENT + ":input").encode()) != 0:
            raise TestFailure("the recorder cannot connect %s to its input" % port)

    def freewheel(self, on):
        if self.lib.jack_set_freewheel(self.client, 1 if on else 0) != 0:
            raise TestFailure("the JACK server does not switch freewheel mode %s" % ("on" if on else "off"))

    def roll(self, frames):
        """Starts the transport; the recorder stops it once the transport frame reaches frames."""
        with self.lock:
            self.stop_at = frames
        self.lib.jack_transport_start(self.client)

    def close(self):
        if self.client:
            self.lib.jack_deactivate(self.client)
            self.lib.jack_client_close(self.client)
            self.client = None


#==================================================================================================
# The checks.

def hex_bytes(data):
    return " ".join("%02X" % b for b in data)


def is_note_on(data):
    return len(data) == 3 and (data[0] & 0xF0) == 0x90 and data[2] > 0


def is_note_off(data):
    return len(data) == 3 and ((data[0] & 0xF0) == 0x80 or ((data[0] & 0xF0) == 0x90 and data[2] == 0))


def roll_of(cycles, period):
    """The rolling cycles as one stretch: (first cycle, end cycle). Raises TestFailure unless the
    transport rolled once, from frame 0, a period per cycle."""
    rolling = [i for i, cycle in enumerate(cycles) if cycle.state == TRANSPORT_ROLLING]
    if not rolling:
        raise TestFailure("the transport never rolled")
    first, last = rolling[0], rolling[-1]
    if last - first + 1 != len(rolling):
        raise TestFailure("the transport rolled more than once")
    frames = [cycles[i].frame for i in rolling]
    if frames[0] != 0 or any(b - a != period for a, b in zip(frames, frames[1:])):
        raise TestFailure("the transport did not roll from frame 0 a period per cycle: %s" % frames[:12])
    return first, last + 1


def check_notes(cycles, first_heard, bpm, rate, period, roll_frames):
    """Checks what the recorder heard from the cycle first_heard on (the plug-in connected);
    returns the note-on positions in transport frames. Raises TestFailure."""
    problems = []
    begin, end = roll_of(cycles, period)

    if begin - first_heard < STOPPED_CYCLES or len(cycles) - end < STOPPED_CYCLES:
        raise TestFailure("the recorder heard %d stopped cycles before the roll and %d after it (%d needed)"
                          % (begin - first_heard, len(cycles) - end, STOPPED_CYCLES))

    early = [(i, data) for i in range(first_heard, begin) for _, data in cycles[i].events]
    if early:
        problems.append("the plug-in sent MIDI while the transport was stopped: %s"
                        % ", ".join("%s in cycle %d" % (hex_bytes(data), i) for i, data in early[:8]))

    # Every event after the plug-in was connected, with its transport frame while rolling.
    events = []
    for i in range(begin, len(cycles)):
        for offset, data in cycles[i].events:
            events.append((cycles[i].frame + offset if i < end else None, data))

    for frame, data in events:
        where = "at frame %d" % frame if frame is not None else "after the stop"
        if data and data[0] == 0xFF:
            problems.append("meta/reset bytes %s %s" % (hex_bytes(data), where))
        if is_note_on(data) and (data[0] != 0x90 or data[1] != NOTE):
            problems.append("unexpected note-on %s %s" % (hex_bytes(data), where))
        if is_note_on(data) and frame is None:
            problems.append("note-on %s after the transport stopped" % hex_bytes(data))

    # Each note-on of the note has its note-off (channel 1) before the next one; the last one's
    # may come with the stop.
    positions = [i for i, (_, data) in enumerate(events) if is_note_on(data) and data[1] == NOTE]
    for n, position in enumerate(positions):
        stop = positions[n + 1] if n + 1 < len(positions) else len(events)
        if not any(is_note_off(data) and data[1] == NOTE and (data[0] & 0x0F) == 0
                   for _, data in events[position + 1:stop]):
            problems.append("note-on at frame %s has no note-off" % events[position][0])

    # Note-on k sits on step k of the sixteenth grid, counted from the transport's frame 0, and
    # every step the roll reached has its note-on.
    starts = [events[i][0] for i in positions if events[i][0] is not None]
    step = rate * 60.0 / bpm / 4.0
    tolerance = GRID_TOLERANCE_BARS * step * 16.0 + 2.0
    rolled = (end - begin) * period
    expected = int((rolled - 1 - tolerance) // step) + 1

    off_grid = ["%d (frame %d, %+.1f)" % (k, frame, frame - k * step)
                for k, frame in enumerate(starts) if abs(frame - k * step) > tolerance]
    if off_grid:
        problems.append("note-ons off the grid of %g frames (tolerance %.1f): %s"
                        % (step, tolerance, ", ".join(off_grid[:8])))
    if not expected <= len(starts) <= expected + 1:
        problems.append("%d note-ons in a roll of %d frames (%d steps)" % (len(starts), rolled, expected))
    if rolled < roll_frames:
        problems.append("the transport rolled %d frames, not %d" % (rolled, roll_frames))

    if problems:
        raise TestFailure("\n".join(problems) + "\nnote-ons at transport frames: %s" % starts)
    return starts


#==================================================================================================

def remove_server_files(name):
    """What a killed server leaves in /dev/shm under its own name (sockets, semaphores)."""
    for path in glob.glob("/dev/shm/jack_%s_*" % glob.escape(name)) + \
                glob.glob("/dev/shm/jack_sem.*_%s_*" % glob.escape(name)):
        try:
            os.remove(path)
        except OSError:
            pass


def play(args, processes, env, lib):
    """One run of server, host, transport and recorder; returns the recorder's cycles, the first
    cycle after the plug-in was connected to it and the frames the transport was to roll."""
    jackd = processes.start("jackd", ["jackd", "--no-realtime", "-n", env["JACK_DEFAULT_SERVER"],
                                      "-t", str(SERVER_CLIENT_TIMEOUT_MS), "-d", "dummy", "-r", str(args.rate),
                                      "-p", str(args.period), "-C", "0", "-P", "0"])
    recorder = None
    try:
        wait_for("the JACK server", lambda: server_answers(env), [jackd])
        log("JACK server %s is up: %d Hz, %d-frame periods, no realtime"
            % (env["JACK_DEFAULT_SERVER"], args.rate, args.period))

        jalv = processes.start("jalv", ["jalv", "-x", "-n", PLUGIN_CLIENT, PLUGIN_URI], stdin=subprocess.PIPE)
        plugin_ports = (PLUGIN_CLIENT + ":in", PLUGIN_CLIENT + ":out")

        def midi_ports_up():
            ports = jack_ports(env)
            return all("midi" in ports.get(port, "") for port in plugin_ports)

        wait_for("jalv's MIDI ports %s and %s" % plugin_ports, midi_ports_up, [jackd, jalv])
        log("jalv hosts the plug-in: %s and %s are MIDI ports" % plugin_ports)

        transport = processes.start("jack_transport", ["jack_transport"], stdin=subprocess.PIPE)

        def command(text):
            transport.stdin.write((text + "\n").encode())
            transport.stdin.flush()

        command("master")
        command("tempo %g" % args.bpm)
        command("locate 0")

        recorder = Recorder(lib, env["JACK_DEFAULT_SERVER"])
        if recorder.period != args.period:
            raise TestFailure("the server runs %d-frame periods, not %d" % (recorder.period, args.period))
        recorder.connect_from(PLUGIN_CLIENT + ":out")
        first_heard = recorder.cycle_count()
        recorder.freewheel(True)
        log("the recorder listens to %s:out; the server freewheels" % PLUGIN_CLIENT)

        def stopped_cycles_since(cycle):
            return lambda: recorder.cycle_count() >= cycle + STOPPED_CYCLES

        watched = [jackd, jalv, transport]

        def server_stalled():
            return "SuspendRefNum error" in Processes.output(jackd)

        wait_for("%d stopped cycles" % STOPPED_CYCLES, stopped_cycles_since(first_heard), watched,
                 timeout=STALL_SECONDS, progress=recorder.cycle_count, stalled=server_stalled)

        roll_frames = int(round(args.roll * args.rate))
        recorder.roll(roll_frames)
        log("transport rolling at %g BPM for %d frames" % (args.bpm, roll_frames))

        def stopped_after_roll():
            cycles = recorder.snapshot()
            rolled = [i for i, cycle in enumerate(cycles) if cycle.state == TRANSPORT_ROLLING]
            return rolled and cycles[-1].state == TRANSPORT_STOPPED and len(cycles) - rolled[-1] > STOPPED_CYCLES

        wait_for("the roll and %d stopped cycles after it" % STOPPED_CYCLES, stopped_after_roll, watched,
                 timeout=STALL_SECONDS, progress=recorder.cycle_count, stalled=server_stalled)
        if server_stalled():
            raise ServerStalled("the freewheeling server timed out on a cycle during the roll")
        recorder.freewheel(False)
        if recorder.failure is not None:
            raise TestFailure("the recorder failed in its cycle: %r" % recorder.failure)
        log("transport stopped")
        command("quit")

        cycles = recorder.snapshot()
        recorder.close()
        recorder = None

        # jackd 1.9.21 fails to exit when jalv closes while a client is still connected to its
        # output: the recorder has left already.
        for process in (transport, jalv):
            processes.stop(process)
        return cycles, first_heard, roll_frames
    finally:
        if recorder is not None:
            recorder.close()
        processes.stop_all()
        if jackd.killed:
            remove_server_files(env["JACK_DEFAULT_SERVER"])


def run(args, processes, env, lib):
    check_lv2info(env)
    log("lv2info shows the plug-in with its atom (MIDI) input and output")

    for attempt in range(1, PLAYS + 1):
        try:
            cycles, first_heard, roll_frames = play(args, processes, env, lib)
            break
        except ServerStalled as stall:
            if attempt == PLAYS:
                raise
            log("%s: JACK's fault, not the plug-in's; starting over with a new server" % stall)
    starts = check_notes(cycles, first_heard, args.bpm, args.rate, args.period, roll_frames)
    step = args.rate * 60.0 / args.bpm / 4.0
    gaps = [b - a for a, b in zip(starts, starts[1:])]
    log("PASS: %d notes of note %d, each with its note-off, on the grid of %g frames = %g s: "
        "spacing min %d / max %d frames" % (len(starts), NOTE, step, step / args.rate, min(gaps), max(gaps)))
    log("note-ons at transport frames: %s" % starts)


def main():
    args = parse_arguments()

    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    lib = load_libjack()
    if lib is None:
        missing.append("libjack")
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
        run(args, processes, env, lib)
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
