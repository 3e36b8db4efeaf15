#!/usr/bin/env python3
"""Sets a value back through Ardour's control after a snapshot switch, in each built format, and
checks that the plug-in takes it.

ardour7-lua runs a session headless on Ardour's Dummy backend, with the plug-in on a MIDI track in
each format (the VST 2.4 and the VST3 indexed by Ardour's own scanners, as ardour_formats_test.py
does). Through Ardour's own controls of the plug-in it makes snapshots 1 and 2 differ in "Pitch
Shift": it selects snapshot 2 and sets Pitch Shift to 5, then selects snapshot 1, which keeps its
default 0. Then it selects snapshot 2 again, lets the engine run a while, and sets Pitch Shift to 0
once. The plug-in must end holding 0 in the saved session, as its value and as snapshot 2's, and
Ardour's control must show 0: the set is Ardour's own, not an echo of the plug-in's report of
snapshot 1's 0, which the plug-in made before snapshot 2's 5 replaced it.

Exit codes: 0 passed, 1 failed, 77 skipped (ardour7-lua missing).
"""

import argparse
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from ardour_formats_test import FreshHome, TestFailure, add_format_arguments, ardour_library, exit_code
from ardour_lv2_reopen_test import decode_juce_base64

SKIP = 77
FORMATS = ("LV2", "VST3", "VST2")
SNAPSHOT_WITH_FIVE = 1  # "snapshot 2" as the user numbers them

LUA_SCRIPT = r"""
local folder = arg[1]
AudioEngine:set_backend ("None (Dummy)", "", "")
local session = create_session (folder, "setback", 48000)
assert (session, "no session")

local types = { LV2 = ARDOUR.PluginType.LV2, VST3 = ARDOUR.PluginType.VST3, VST2 = ARDOUR.PluginType.LXVST }
local controls = {}

-- The VST 2.4 and VST3 controls take the parameters normalised to 0..1 and are named as the
-- plug-in names them; the LV2's are its patch properties, in their own ranges, named by their ids.
local function find_control (insert, format, name, id)
  local automatable = insert:to_automatable ()
  for parameter in automatable:all_automatable_params ():iter () do
    local control = automatable:automation_control (parameter, false)
    if not control:isnil () then
      local found = control:name ()
      if (format == "LV2" and found:sub (-#id - 1) == ":" .. id) or (format ~= "LV2" and found == name) then
        return control
      end
    end
  end
  error ("no control for " .. name .. " in the " .. format)
end

local function pitch (format, semitones)
  return format == "LV2" and semitones or (semitones + 24) / 48
end

local function snapshot (format, number)
  return format == "LV2" and number or number / 11
end

local function set (control, value)
  control:set_value (value, PBD.GroupControlDisposition.NoGroup)
end

-- Process cycles (some 20 ms each), in which Ardour hands its sets to the plug-ins and the plug-ins'
-- timers push the selected snapshot and tell Ardour of the values.
local function run (cycles)
  assert (ARDOUR.LuaAPI.wait_for_process_callback (cycles, 20000), "the engine does not run")
end

-- Runs cycles until the VST 2.4's and VST3's controls show the plug-ins' report of Pitch Shift,
-- some 10 s at most (a watchdog). Ardour's LV2 control shows only what Ardour set.
local function run_until_shown (semitones)
  for _ = 1, 500 do
    local shown = true
    for format, c in pairs (controls) do
      if format ~= "LV2" and math.abs (c.pitch:get_value () - pitch (format, semitones)) > 1e-4 then shown = false end
    end
    if shown then return end
    run (1)
  end
end

for _, format in ipairs ({ "LV2", "VST3", "VST2" }) do
  local tracks = session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                         ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                         false, ARDOUR.PluginInfo (), nil, nil, 1, "kova " .. format,
                                         ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  local plugin = ARDOUR.LuaAPI.new_plugin (session, "KOVA-Strata2_free", types[format], "")
  assert (not plugin:isnil (), "Ardour does not find the " .. format)
  assert (tracks:front ():add_processor_by_index (plugin, 0, nil, true) == 0, "the " .. format .. " was not inserted")
  local insert = plugin:to_insert ()
  controls[format] = { snapshot = find_control (insert, format, "Snapshot", "snapshot_snap"),
                       pitch = find_control (insert, format, "Pitch Shift", "seq_pshift") }
  tracks, plugin = nil, nil
end

run (8)

-- Snapshot 2 holds Pitch Shift 5, snapshot 1 its default 0; snapshot 1 is selected.
for format, c in pairs (controls) do set (c.snapshot, snapshot (format, 1)) end
run (12)
for format, c in pairs (controls) do set (c.pitch, pitch (format, 5)) end
run (12)
for format, c in pairs (controls) do set (c.snapshot, snapshot (format, 0)) end
run_until_shown (0)
run (12)
for format, c in pairs (controls) do print ("SHOWN_AT_FIRST " .. format .. " " .. c.pitch:get_value ()) end

-- Snapshot 2 again; a while after Ardour heard its 5, Pitch Shift back to 0, once.
for format, c in pairs (controls) do set (c.snapshot, snapshot (format, 1)) end
run_until_shown (5)
run (24)
for format, c in pairs (controls) do print ("SHOWN_AT_SECOND " .. format .. " " .. c.pitch:get_value ()) end
for format, c in pairs (controls) do set (c.pitch, pitch (format, 0)) end
run (40)
for format, c in pairs (controls) do print ("SHOWN_AT_REST " .. format .. " " .. c.pitch:get_value ()) end

session:save_state ("", false, false, false, false, false)
-- Ardour's objects held here would outlive the session they belong to.
controls, session = nil, nil
collectgarbage ()
close_session ()
print ("DONE")
"""


def shown_semitones(format_name, value):
    """Ardour's control value as semitones: the VST 2.4's and VST3's are normalised."""
    return value if format_name == "LV2" else value * 48.0 - 24.0


def plugin_document(blob):
    """The plug-in's state document inside what a format saved: its chunk ("VC2!", the byte count,
    the text) may sit inside the format's own wrapping."""
    start = blob.find(b"VC2!")

    if start < 0:
        raise TestFailure("the saved plug-in state holds no chunk of the plug-in's")

    size = int.from_bytes(blob[start + 4:start + 8], "little")
    return ElementTree.fromstring(blob[start + 8:start + 8 + size].split(b"\0", 1)[0])


def saved_documents(session_folder):
    """The plug-in's state document in each format, as the saved session holds them."""
    session = ElementTree.parse(os.path.join(session_folder, "setback.ardour")).getroot()
    documents = {}

    for processor in session.iter("Processor"):
        kind = processor.get("type")

        if processor.get("name") != "KOVA-Strata2_free" or kind not in ("lv2", "vst3", "lxvst"):
            continue

        if kind == "lv2":
            state_dir = processor.find("lv2").get("state-dir")
            ttl = open(os.path.join(session_folder, "plugins", processor.get("id"), state_dir, "state.ttl"),
                       encoding="utf-8").read()
            blob = decode_juce_base64(re.search(r':StateString>\s+"([^"]+)"', ttl).group(1))
            documents["LV2"] = plugin_document(blob)
        else:
            chunk = processor.find(".//chunk")

            if chunk is None:
                raise TestFailure("the saved session holds no chunk of the %s" % kind)

            documents["VST3" if kind == "vst3" else "VST2"] = plugin_document(base64.b64decode(chunk.text))

    return documents


def check(output, documents):
    problems = []

    for format_name in FORMATS:
        document = documents.get(format_name)

        if document is None:
            problems.append("the saved session holds no state of the %s" % format_name)
            continue

        selected = int(float(document.get("snapshot_snap", "-1")))
        value = float(document.get("seq_pshift", "nan"))
        # A snapshot that holds only defaults is not saved, and one that lacks a value reads the
        # default, Pitch Shift's 0.
        snapshot = document.find("SeqCtrl_Snapshot/snap%d" % (SNAPSHOT_WITH_FIVE + 1))
        stored = float(snapshot.get("seq_pshift", "0")) if snapshot is not None else 0.0
        shown = {}

        for moment in ("SHOWN_AT_FIRST", "SHOWN_AT_SECOND", "SHOWN_AT_REST"):
            match = re.search(r"%s %s (\S+)" % (moment, format_name), output)
            shown[moment] = shown_semitones(format_name, float(match.group(1))) if match else float("nan")

        if selected != SNAPSHOT_WITH_FIVE or value != 0.0 or stored != 0.0 or abs(shown["SHOWN_AT_REST"]) > 1e-3:
            problems.append("%s: Ardour set Pitch Shift 0 with snapshot %d selected (its control showed %g "
                            "before); the plug-in holds %g with snapshot %d selected, which stores %g, and "
                            "Ardour's control shows %g"
                            % (format_name, SNAPSHOT_WITH_FIVE + 1, shown["SHOWN_AT_SECOND"], value, selected + 1,
                               stored, shown["SHOWN_AT_REST"]))

    if problems:
        raise TestFailure("; ".join(problems))


def run(args):
    lua = shutil.which("ardour7-lua")

    if lua is None:
        print("ardour7-lua not found: skipped")
        return SKIP

    with tempfile.TemporaryDirectory(prefix="kova-ardour-setback-") as scratch:
        home = FreshHome(scratch, "home", args, ardour_library(lua))
        # Ardour finds the VST 2.4 only with ~/.vst on its Linux VST path.
        home.save_preferences(home.vst2_folder)
        script = os.path.join(scratch, "setback.lua")

        with open(script, "w", encoding="utf-8") as stream:
            stream.write(LUA_SCRIPT)

        session_folder = os.path.join(scratch, "session")
        result = subprocess.run([lua, script, session_folder], env=home.environment, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=args.timeout)
        print(result.stdout)

        if "DONE" not in result.stdout:
            raise TestFailure("the Ardour session script stopped early (exit code %d)" % result.returncode)

        check(result.stdout, saved_documents(session_folder))

    print("passed: each format holds the value Ardour set back")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_format_arguments(parser)
    return exit_code(run, parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
