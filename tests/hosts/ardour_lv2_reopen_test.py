#!/usr/bin/env python3
"""Saves and reopens an Ardour session holding the built LV2 plug-in and checks that the plug-in
comes back with the value Ardour set.

ardour7-lua runs the session headless on Ardour's Dummy backend: it puts the plug-in on a MIDI
track, sets "SEQ Clock" (default 7) to 3 through Ardour's own control, saves, closes, reopens and
saves the reopened session again. The plug-in's state that the second save wrote must hold 3: the
value went through the plug-in's state chunk, Ardour's session and the plug-in's restore in the
order Ardour calls them.

What Ardour's control for the parameter shows after the reopen is printed, not checked: Ardour
stores no value for a plug-in's patch properties, and its control reads 0 whatever the plug-in
restored (see the README, "Using it in a host").

Exit codes: 0 passed, 1 failed, 77 skipped (ardour7-lua missing).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

PLUGIN_URI = "https://kova-plugins.invalid/lv2/strata2-free"
PARAMETER = "seq_clock"
DEFAULT_VALUE = 7.0
SET_VALUE = 3.0
SKIP = 77

# JUCE's own base-64 alphabet (MemoryBlock::toBase64Encoding), bits filled from the lowest up.
JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"

LUA_SCRIPT = r"""
local folder, uri, suffix, value = arg[1], arg[2], arg[3], arg[4]

local function find_control (insert)
  local automatable = insert:to_automatable ()
  for parameter in automatable:all_automatable_params ():iter () do
    local control = automatable:automation_control (parameter, false)
    if not control:isnil () and control:name ():sub (-#suffix - 1) == ":" .. suffix then
      return control
    end
  end
  error ("no control for " .. suffix)
end

local function plugin_insert (session)
  return session:route_by_name ("kova"):nth_plugin (0):to_insert ()
end

AudioEngine:set_backend ("None (Dummy)", "", "")

local session = create_session (folder, "reopen", 48000)
assert (session, "no session")
local tracks = session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                       ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                       false, ARDOUR.PluginInfo (), nil, nil, 1, "kova",
                                       ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local plugin = ARDOUR.LuaAPI.new_plugin (session, uri, ARDOUR.PluginType.LV2, "")
assert (not plugin:isnil (), "Ardour does not find " .. uri)
assert (tracks:front ():add_processor_by_index (plugin, 0, nil, true) == 0, "the plug-in was not inserted")

local control = find_control (plugin:to_insert ())
control:set_value (tonumber (value), PBD.GroupControlDisposition.NoGroup)
-- Ardour hands the value to the plug-in in its next process cycles.
assert (ARDOUR.LuaAPI.wait_for_process_callback (8, 20000), "the engine does not run")
print ("CONTROL_SET " .. control:get_value ())
session:save_state ("", false, false, false, false, false)
-- Ardour's objects held here would outlive the session they belong to.
control, plugin, tracks, session = nil, nil, nil, nil
collectgarbage ()
close_session ()

session = load_session (folder, "reopen")
assert (session, "the session does not reopen")
assert (ARDOUR.LuaAPI.wait_for_process_callback (8, 20000), "the engine does not run")
print ("CONTROL_AFTER_REOPEN " .. find_control (plugin_insert (session)):get_value ())
session:save_state ("", false, false, false, false, false)
session = nil
collectgarbage ()
close_session ()
print ("DONE")
"""


class TestFailure(Exception):
    pass


def decode_juce_base64(text):
    size, _, body = text.partition(".")
    data = bytearray(int(size))
    bit = 0

    for char in body:
        value = JUCE_BASE64.find(char)

        if value < 0:
            continue

        for i in range(6):
            byte, shift = divmod(bit + i, 8)

            if byte < len(data) and (value >> i) & 1:
                data[byte] |= 1 << shift

        bit += 6

    return bytes(data)


def saved_plugin_state(session_folder):
    """The plug-in's state document from the state folder the session file names."""
    session_text = open(os.path.join(session_folder, "reopen.ardour"), encoding="utf-8").read()
    processor = re.search(r'<Processor id="(\d+)"[^>]*unique-id="%s"' % re.escape(PLUGIN_URI), session_text)
    state_dir = re.search(r'<lv2 [^>]*state-dir="([^"]+)"', session_text)

    if processor is None or state_dir is None:
        raise TestFailure("the saved session holds no LV2 state of the plug-in")

    ttl_path = os.path.join(session_folder, "plugins", processor.group(1), state_dir.group(1), "state.ttl")
    ttl = open(ttl_path, encoding="utf-8").read()
    chunk = re.search(r':StateString>\s+"([^"]+)"', ttl)

    if chunk is None:
        raise TestFailure("%s holds no state string" % ttl_path)

    blob = decode_juce_base64(chunk.group(1))
    # JUCE's binary XML: a four-byte magic, a four-byte length, then the text.
    return blob[8:].split(b"\0", 1)[0].decode("utf-8")


def attribute(document, name):
    match = re.search(r'\s%s="([^"]*)"' % re.escape(name), document)
    return float(match.group(1)) if match else None


def run(args):
    lua = shutil.which("ardour7-lua")

    if lua is None:
        print("ardour7-lua not found: skipped")
        return SKIP

    with tempfile.TemporaryDirectory(prefix="kova-ardour-") as scratch:
        home = os.path.join(scratch, "home")
        shutil.copytree(args.bundle, os.path.join(home, ".lv2", os.path.basename(args.bundle)))
        script = os.path.join(scratch, "reopen.lua")

        with open(script, "w", encoding="utf-8") as stream:
            stream.write(LUA_SCRIPT)

        session_folder = os.path.join(scratch, "session")
        # Ardour writes its configuration, caches and plug-in scan results under these.
        environment = dict(os.environ, HOME=home,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_CACHE_HOME=os.path.join(home, ".cache"),
                           XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        environment.pop("LV2_PATH", None)
        result = subprocess.run([lua, script, session_folder, PLUGIN_URI, PARAMETER, str(SET_VALUE)],
                                env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True, timeout=args.timeout)
        output = result.stdout
        print(output)

        if "DONE" not in output:
            raise TestFailure("the Ardour session script stopped early (exit code %d)" % result.returncode)

        control_set = float(re.search(r"CONTROL_SET (\S+)", output).group(1))

        if control_set != SET_VALUE:
            raise TestFailure("Ardour's control reads %g after setting it to %g" % (control_set, SET_VALUE))

        restored = attribute(saved_plugin_state(session_folder), PARAMETER)

        if restored != SET_VALUE:
            raise TestFailure("the reopened plug-in saved %s = %s, not %g (default %g)"
                              % (PARAMETER, restored, SET_VALUE, DEFAULT_VALUE))

    print("passed: the reopened plug-in holds %s = %g" % (PARAMETER, SET_VALUE))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bundle", required=True, help="the built .lv2 bundle folder")
    parser.add_argument("--timeout", type=float, default=120.0)
    args = parser.parse_args()

    try:
        return run(args)
    except (TestFailure, subprocess.TimeoutExpired) as failure:
        print("FAILED: %s" % failure)
        return 1


if __name__ == "__main__":
    sys.exit(main())
