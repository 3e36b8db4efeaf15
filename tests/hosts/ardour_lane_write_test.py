#!/usr/bin/env python3
"""Puts Ardour's automation lanes of the plug-in's parameters in Write, Touch and Play in a reopened
session, and checks that Ardour keeps running, that each lane holds what was set, and that Ardour
hears the plug-in's own changes but never its own sets told back.

Ardour writes a value a plug-in reports into a lane that writes (Write, or Touch while touched) on
the thread the report arrives on, and on a MIDI track that converts the time through Ardour's tempo
map, which only Ardour's own threads hold: a report made on any other thread ends Ardour. With its
editor closed the plug-in's message loop runs on a thread of its own on Linux.

ardour7-lua runs one session per format (the VST 2.4 and the VST3, indexed by Ardour's own scanners
as ardour_formats_test.py does) on Ardour's Dummy backend, transport stopped. It puts the plug-in on
one MIDI track per flow, saves, closes and reopens the session (a restored plug-in has told Ardour
its values), then runs the flows one after another:

1. SEQ Velo's lane in Write, SEQ Velo set once through Ardour's control;
2. SEQ Velo set with its lane Off, the engine run a while, then the lane in Write and a second set;
3. Pitch Shift's lane in Play holding 3.4 semitones, between the parameter's steps: Ardour's control
   must not change by itself for some 3 s; then the lane in Touch and the control touched and set;
4. SEQ Velo's lane in Write and a switch, through Ardour's Snapshot control, to a snapshot that holds
   another SEQ Velo (made so before the save): Ardour's control must follow the switch.

What Lua reads as a control's value is, for the VST 2.4, the plug-in's own value (Ardour asks the
plug-in), and for the VST3 Ardour's copy of the value last set or told. Ardour's own value of a
control, which moves only with what Ardour sets and with the plug-in's reports that Ardour hears, is
what the saved session keeps for it, and the test reads it there. (Ardour 7.3 takes a VST3's output
parameter changes into its copy only: they neither move its control nor write a lane.)

The Lua script prints "FLOW n START" and "FLOW n END" around each flow and "STEP" lines within, so
a run that stops names the flow that was under way. --flow and --format run single flows or
formats, for diagnosis.

Exit codes: 0 passed, 1 failed, 77 skipped (ardour7-lua missing).
"""

import argparse
import base64
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from ardour_formats_test import FreshHome, TestFailure, add_format_arguments, ardour_library, exit_code
from ardour_set_back_test import plugin_document

SKIP = 77
FORMATS = ("VST2", "VST3")
FLOWS = (1, 2, 3, 4)

# SEQ Velo is normalised as it is (0..1); these are far from its default 0.5 and from each other.
# Snapshot 1 ends with SEQ Velo set through Ardour's control, so that Ardour's own value of the
# control moves to snapshot 2's only if Ardour hears the switch.
OFF_SET, WRITE_SET, SNAPSHOT_VELO, FIRST_SNAPSHOT_VELO = 0.3, 0.7, 0.85, 0.2
BETWEEN_STEPS, TOUCHED_PITCH = 3.4, 7.0  # semitones

LUA_SCRIPT = r"""
local folder, format, wanted = arg[1], arg[2], arg[3]
local values = { off = tonumber (arg[4]), write = tonumber (arg[5]), snapshot_velo = tonumber (arg[6]),
                 first_snapshot_velo = tonumber (arg[7]), between = tonumber (arg[8]), touched = tonumber (arg[9]) }

-- Each line out at once: a run that ends abruptly keeps what it printed.
io.stdout:setvbuf ("line")

local flows = {}
for n in string.gmatch (wanted, "%d") do flows[#flows + 1] = tonumber (n) end

AudioEngine:set_backend ("None (Dummy)", "", "")
local session = create_session (folder, "lanes", 48000)
assert (session, "no session")

local function pitch (semitones) return (semitones + 24) / 48 end
local function snapshot (number) return number / 11 end

-- Process cycles, some 21 ms each, in which Ardour hands its sets to the plug-in, plays lanes, and
-- the plug-in's timer tells Ardour of its values.
local function run (cycles)
  assert (ARDOUR.LuaAPI.wait_for_process_callback (cycles, 20000), "the engine does not run")
end

local function set (control, value)
  control:set_value (value, PBD.GroupControlDisposition.NoGroup)
end

local function now () return Temporal.timepos_t (session:transport_sample ()) end

-- The VST 2.4's and VST3's controls are named as the plug-in names its parameters.
local function control (flow, name)
  local automatable = session:route_by_name ("flow " .. flow):nth_plugin (0):to_insert ():to_automatable ()
  for parameter in automatable:all_automatable_params ():iter () do
    local found = automatable:automation_control (parameter, false)
    if not found:isnil () and found:name () == name then return found end
  end
  error ("no control " .. name .. " for flow " .. flow)
end

-- Marks where a flow is, so that a run that stops tells how far its flow came.
local function step (flow, what)
  print ("STEP " .. flow .. " " .. what)
end

local function report (flow, what, value) print (string.format ("RESULT %d %s %.9g", flow, what, value)) end

local function report_lane (flow, c, when)
  report (flow, "lane", c:alist ():eval (when))
  local listed = {}
  for e in c:alist ():events ():iter () do listed[#listed + 1] = e.when:str () .. "=" .. e.value end
  print ("LANE " .. flow .. " " .. table.concat (listed, " "))
end

-- Runs cycles until the control shows the value, some 5 s at most.
local function run_until_shown (c, value)
  for _ = 1, 250 do
    if math.abs (c:get_value () - value) < 1e-4 then return end
    run (1)
  end
end

for _, flow in ipairs (flows) do
  local tracks = session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                         ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                         false, ARDOUR.PluginInfo (), nil, nil, 1, "flow " .. flow,
                                         ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  local types = { VST3 = ARDOUR.PluginType.VST3, VST2 = ARDOUR.PluginType.LXVST }
  local plugin = ARDOUR.LuaAPI.new_plugin (session, "KOVA-Strata2_free", types[format], "")
  assert (not plugin:isnil (), "Ardour does not find the " .. format)
  assert (tracks:front ():add_processor_by_index (plugin, 0, nil, true) == 0, "the " .. format .. " was not inserted")
  tracks, plugin = nil, nil
end
run (8)

-- Snapshot 2 holds another SEQ Velo than snapshot 1, which is selected when the session is saved,
-- its SEQ Velo last set through Ardour's control.
for _, flow in ipairs (flows) do
  if flow == 4 then
    local selected, velo = control (4, "Snapshot"), control (4, "SEQ Velo")
    set (selected, snapshot (1))
    run (12)
    set (velo, values.snapshot_velo)
    run (12)
    set (selected, snapshot (0))
    run_until_shown (velo, 0.5)
    run (12)
    set (velo, values.first_snapshot_velo)
    run (12)
    print ("PREPARED snapshot 1 shows " .. velo:get_value ())
    selected, velo = nil, nil
  end
end

session:save_state ("", false, false, false, false, false)
-- Ardour's objects held here would outlive the session they belong to.
session = nil
collectgarbage ()
close_session ()

session = load_session (folder, "lanes")
assert (session, "the session does not reopen")
-- The restored plug-ins tell Ardour their values.
run (24)

local steps = {}

steps[1] = function ()
  local velo = control (1, "SEQ Velo")
  velo:set_automation_state (ARDOUR.AutoState.Write)
  local when = now ()
  step (1, "set with the lane in Write")
  set (velo, values.write)
  run (40)
  report (1, "shown", velo:get_value ())
  report_lane (1, velo, when)
  velo:set_automation_state (ARDOUR.AutoState.Off)
end

steps[2] = function ()
  local velo = control (2, "SEQ Velo")
  step (2, "set with the lane Off")
  set (velo, values.off)
  run (40)
  velo:set_automation_state (ARDOUR.AutoState.Write)
  local when = now ()
  step (2, "set with the lane in Write")
  set (velo, values.write)
  run (40)
  report (2, "shown", velo:get_value ())
  report_lane (2, velo, when)
  velo:set_automation_state (ARDOUR.AutoState.Off)
end

steps[3] = function ()
  local shift = control (3, "Pitch Shift")
  local lane = shift:alist ()
  lane:add (now (), pitch (values.between), false, true)
  step (3, "the lane in Play")
  shift:set_automation_state (ARDOUR.AutoState.Play)
  -- The lane's value reaches the plug-in and the control in the first cycles; from then on nothing
  -- may move the control, some 3 s. The VST 2.4's control reads the plug-in's own value, which holds
  -- its step whatever it tells: there the touch below is what meets a report.
  run (12)
  local settled, changes = shift:get_value (), 0
  for _ = 1, 140 do
    run (1)
    if shift:get_value () ~= settled then changes = changes + 1 end
    settled = shift:get_value ()
  end
  report (3, "played", settled)
  report (3, "changes", changes)

  step (3, "the lane in Touch, touched")
  shift:set_automation_state (ARDOUR.AutoState.Touch)
  local when = now ()
  shift:start_touch (when)
  set (shift, pitch (values.touched))
  run (10)
  shift:stop_touch (now ())
  run (40)
  report (3, "shown", shift:get_value ())
  report_lane (3, shift, when)
  shift:set_automation_state (ARDOUR.AutoState.Off)
end

steps[4] = function ()
  local velo = control (4, "SEQ Velo")
  report (4, "before", velo:get_value ())
  velo:set_automation_state (ARDOUR.AutoState.Write)
  local when = now ()
  step (4, "snapshot 2 selected with the lane in Write")
  set (control (4, "Snapshot"), snapshot (1))
  run_until_shown (velo, values.snapshot_velo)
  run (24)
  report (4, "shown", velo:get_value ())
  report_lane (4, velo, when)
  velo:set_automation_state (ARDOUR.AutoState.Off)
end

for _, flow in ipairs (flows) do
  print ("FLOW " .. flow .. " START")
  steps[flow] ()
  print ("FLOW " .. flow .. " END")
end

session:save_state ("", false, false, false, false, false)
session = nil
collectgarbage ()
close_session ()
print ("DONE")
"""

TOLERANCE = 1e-6  # the plug-ins hold their values as floats


def pitch(semitones):
    return (semitones + 24.0) / 48.0


# What each flow's printed results must be, in both formats.
EXPECTED = {
    1: {"shown": WRITE_SET, "lane": WRITE_SET},
    2: {"shown": WRITE_SET, "lane": WRITE_SET},
    3: {"changes": 0, "shown": pitch(TOUCHED_PITCH), "lane": pitch(TOUCHED_PITCH)},
    4: {"before": FIRST_SNAPSHOT_VELO, "shown": SNAPSHOT_VELO},
}

# And in one format only. With its window closed the plug-in tells a snapshot switch from within
# Ardour's process call: a VST 2.4's audioMasterAutomate there, which Ardour takes as any report and
# records in a lane in Write; a VST3's output parameter changes, of which Ardour 7.3 moves what its
# control shows, but neither the value it keeps for the control nor a lane (the README says so).
EXPECTED_IN_FORMAT = {
    "VST2": {4: {"lane": SNAPSHOT_VELO}},
    "VST3": {},
}

DESCRIBED = {
    "before": "before the switch Ardour's control shows %s",
    "shown": "Ardour's control shows %s",
    "lane": "the lane holds %s where it was written",
    "changes": "Ardour's control changed %s times by itself while the lane played",
}

# What the session saved at the end must hold, per flow's track: the plug-in's own values (its state
# document, plain values) and Ardour's own record of its controls (normalised).
EXPECTED_SAVED = {
    1: {"plugin": {"seq_velo": WRITE_SET}, "ardour": {"SEQ Velo": WRITE_SET}},
    2: {"plugin": {"seq_velo": WRITE_SET}, "ardour": {"SEQ Velo": WRITE_SET}},
    3: {"plugin": {"seq_pshift": TOUCHED_PITCH}, "ardour": {"Pitch Shift": pitch(TOUCHED_PITCH)}},
    4: {"plugin": {"snapshot_snap": 1, "seq_velo": SNAPSHOT_VELO}, "ardour": {}},
}

# Ardour's own value of a control after the plug-in's report of a snapshot switch, where Ardour
# keeps it (see EXPECTED_IN_FORMAT).
EXPECTED_SAVED_IN_FORMAT = {
    "VST2": {4: {"SEQ Velo": SNAPSHOT_VELO}},
    "VST3": {},
}

# Ardour keeps what it set as a double; a value the plug-in told it arrives as a float. Ardour's own
# record of a value it set can so tell whether the plug-in told the value back.
TOLD_BACK = {1: "SEQ Velo", 2: "SEQ Velo"}


def how_it_ended(returncode):
    if returncode < 0:
        try:
            return "ended by %s" % signal.Signals(-returncode).name
        except ValueError:
            return "ended by signal %d" % -returncode

    return "exited with code %d" % returncode


def where_it_stopped(output):
    started = re.findall(r"^FLOW (\d) START$", output, re.MULTILINE)
    ended = set(re.findall(r"^FLOW (\d) END$", output, re.MULTILINE))
    steps = re.findall(r"^STEP (\d .*)$", output, re.MULTILINE)

    if not started:
        return "before the first flow"

    if started[-1] in ended:
        return "after flow %s" % started[-1]

    return "during flow %s (at: %s)" % (started[-1], steps[-1] if steps else "its start")


def results(output):
    found = {}

    for flow, what, value in re.findall(r"^RESULT (\d) (\w+) (\S+)$", output, re.MULTILINE):
        found.setdefault(int(flow), {})[what] = float(value)

    return found


def saved_values(session_folder):
    """Per flow's track: the plug-in's state document and Ardour's own values of its controls."""
    session = ElementTree.parse(os.path.join(session_folder, "lanes.ardour")).getroot()
    saved = {}

    for route in session.iter("Route"):
        match = re.fullmatch(r"flow (\d)", route.get("name", ""))

        if match is None:
            continue

        for processor in route.iter("Processor"):
            if processor.get("name") != "KOVA-Strata2_free":
                continue

            chunk = processor.find(".//chunk")
            document = plugin_document(base64.b64decode(chunk.text)) if chunk is not None else None
            controls = {c.get("name"): float(c.get("value")) for c in processor.iter("Controllable")}
            saved[int(match.group(1))] = (document, controls)

    return saved


def check_saved(format_name, flows, session_folder):
    problems = []
    saved = saved_values(session_folder)

    for flow in flows:
        if flow not in saved or saved[flow][0] is None:
            problems.append("%s flow %d: the saved session holds no state of the plug-in" % (format_name, flow))
            continue

        document, controls = saved[flow]

        for name, expected in EXPECTED_SAVED[flow]["plugin"].items():
            value = float(document.get(name, "nan"))

            if not abs(value - expected) <= TOLERANCE:
                problems.append("%s flow %d: the plug-in saved %s = %g, not %g" % (format_name, flow, name, value,
                                                                                   expected))

        ardour = dict(EXPECTED_SAVED[flow]["ardour"], **EXPECTED_SAVED_IN_FORMAT[format_name].get(flow, {}))

        for name, expected in ardour.items():
            value = controls.get(name, float("nan"))

            if not abs(value - expected) <= TOLERANCE:
                problems.append("%s flow %d: Ardour's own value of its control %s, as saved, is %r, not %g"
                                % (format_name, flow, name, value, expected))

        name = TOLD_BACK.get(flow)

        if name is not None and controls.get(name) != WRITE_SET:
            problems.append("%s flow %d: Ardour set %s to %r and saved it as %r: the plug-in told Ardour its "
                            "set back" % (format_name, flow, name, WRITE_SET, controls.get(name)))

    return problems


def check(format_name, flows, output, returncode, session_folder):
    problems = []
    found = results(output)

    if "DONE" not in output:
        problems.append("%s: Ardour %s %s" % (format_name, how_it_ended(returncode), where_it_stopped(output)))

    # A flow that stopped before its end is checked as far as it came.
    for flow in flows:
        ended = "FLOW %d END" % flow in output

        expected_results = dict(EXPECTED[flow], **EXPECTED_IN_FORMAT[format_name].get(flow, {}))

        for what, expected in expected_results.items():
            value = found.get(flow, {}).get(what)

            if value is None and not ended:
                continue

            if value is None or not abs(value - expected) <= TOLERANCE:
                shown = "nothing" if value is None else "%g" % value
                problems.append("%s flow %d: %s, not %g" % (format_name, flow, DESCRIBED[what] % shown, expected))

    if "DONE" in output:
        problems += check_saved(format_name, flows, session_folder)

    return problems


def run(args):
    lua = shutil.which("ardour7-lua")

    if lua is None:
        print("ardour7-lua not found: skipped")
        return SKIP

    flows = args.flow or list(FLOWS)
    formats = args.format or list(FORMATS)
    problems = []

    with tempfile.TemporaryDirectory(prefix="kova-ardour-lanes-") as scratch:
        home = FreshHome(scratch, "home", args, ardour_library(lua))
        # Ardour finds the VST 2.4 only with ~/.vst on its Linux VST path.
        home.save_preferences(home.vst2_folder)
        script = os.path.join(scratch, "lanes.lua")

        with open(script, "w", encoding="utf-8") as stream:
            stream.write(LUA_SCRIPT)

        for format_name in formats:
            session_folder = os.path.join(scratch, "session-" + format_name)
            command = [lua, script, session_folder, format_name, "".join(str(flow) for flow in flows)]
            values = (OFF_SET, WRITE_SET, SNAPSHOT_VELO, FIRST_SNAPSHOT_VELO, BETWEEN_STEPS, TOUCHED_PITCH)
            command += [repr(value) for value in values]
            print("== %s, flows %s" % (format_name, ", ".join(str(flow) for flow in flows)), flush=True)

            try:
                result = subprocess.run(command, env=home.environment, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, timeout=args.timeout)
                output, returncode = result.stdout, result.returncode
            except subprocess.TimeoutExpired as expired:
                output = expired.stdout.decode(errors="replace") if isinstance(expired.stdout, bytes) else (
                    expired.stdout or "")
                problems.append("%s: Ardour did not end within %g s, %s" % (format_name, args.timeout,
                                                                             where_it_stopped(output)))
                print(output, flush=True)
                continue

            print(output, flush=True)
            problems += check(format_name, flows, output, returncode, session_folder)

    if problems:
        raise TestFailure("\n  ".join([""] + problems))

    print("passed: flows %s in %s: Ardour ran on, the lanes hold what was set, and Ardour's controls got "
          "no echo" % (", ".join(str(flow) for flow in flows), " and ".join(formats)))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_format_arguments(parser)
    parser.add_argument("--flow", type=int, choices=FLOWS, action="append",
                        help="run only this flow (may be given more than once)")
    parser.add_argument("--format", choices=FORMATS, action="append",
                        help="run only this format (may be given more than once)")
    return exit_code(run, parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
