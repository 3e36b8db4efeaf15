#!/usr/bin/env python3
"""Follows the README's steps for Ardour in fresh home folders and adds each built format to a
MIDI track there.

Each format is installed where the README says: the VST 2.4 in ~/.vst, the VST3 in ~/.vst3, the LV2
in ~/.lv2. Ardour indexes LV2 by itself; VST 2.4 and VST3 plug-ins it only lists once its scanners
have indexed them (the GUI runs them on "Scan for Plugins"), so the test runs Ardour's own
scanners on the two files. Then ardour7-lua (Ardour's engine, headless on its Dummy backend):

1. as installed, with Ardour's own preferences: the LV2 and the VST3 are listed and each is added
   to a track; the VST 2.4 is not listed, as Ardour does not search ~/.vst;
2. with ~/.vst added to the Linux VST path in Ardour's preferences (Preferences > Plugins > VST >
   "Linux VST2 Path", the option plugin-path-lxvst): the VST 2.4 is listed and added to a track;
3. with LXVST_PATH=~/.vst on a first start (no preferences saved yet): the VST 2.4 is listed;
4. with LXVST_PATH=~/.vst once the preferences hold a Linux VST path (Ardour saves its preferences
   when it quits): LXVST_PATH is ignored, and the VST 2.4 is not listed.

It also reads Ardour's "Conceal VST2 Plugin if matching VST3 exists" option
(conceal-vst2-if-vst3-exists), which the README names: it must be on by default. Its effect, a
VST 2.4 left out of the plug-in selector while the VST3 is installed, is a matter of Ardour's GUI
and is not seen here.

Exit codes: 0 passed, 1 failed, 77 skipped (ardour7-lua missing).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
NAME = "KOVA-Strata2_free"

LUA_SCRIPT = r"""
local folder, wanted = arg[1], arg[2]
AudioEngine:set_backend ("None (Dummy)", "", "")
print ("CONCEAL " .. tostring (ARDOUR.config ():get_conceal_vst2_if_vst3_exists ()))
print ("LINUX_VST_PATH " .. ARDOUR.config ():get_plugin_path_lxvst ())

local session = create_session (folder, "formats", 48000)
assert (session, "no session")
local types = { LV2 = ARDOUR.PluginType.LV2, VST3 = ARDOUR.PluginType.VST3, VST2 = ARDOUR.PluginType.LXVST }

for p in ARDOUR.LuaAPI.list_plugins ():iter () do
  for format, t in pairs (types) do
    if p.type == t and p.name == "KOVA-Strata2_free" then
      print ("LISTED " .. format .. " " .. p.path)
    end
  end
end

for format in string.gmatch (wanted, "[^,]+") do
  local tracks = session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                         ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                         false, ARDOUR.PluginInfo (), nil, nil, 1, "kova " .. format,
                                         ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  local plugin = ARDOUR.LuaAPI.new_plugin (session, "KOVA-Strata2_free", types[format], "")

  if plugin:isnil () then
    print ("NOT_FOUND " .. format)
  elseif tracks:front ():add_processor_by_index (plugin, 0, nil, true) ~= 0 then
    print ("NOT_ADDED " .. format)
  else
    local insert = plugin:to_insert ()
    print ("ADDED " .. format .. " active=" .. tostring (insert:active ())
           .. " midi_outputs=" .. insert:output_streams ():n_midi ())
  end
  tracks = nil
end

-- The plug-ins run some process cycles on their tracks.
assert (ARDOUR.LuaAPI.wait_for_process_callback (8, 20000), "the engine does not run")
session = nil
collectgarbage ()
close_session ()
print ("DONE")
"""


class TestFailure(Exception):
    pass


def ardour_library(lua):
    """The folder of Ardour's programs, from the exec line of the ardour7-lua wrapper."""
    text = open(lua, encoding="utf-8", errors="replace").read()
    match = re.search(r"exec\s+(\S+)/luasession", text)

    if match is None:
        raise TestFailure("%s does not name Ardour's program folder" % lua)

    return match.group(1)


def config_with_linux_vst_path(path):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Ardour>\n  <Config>\n'
            '    <Option name="plugin-path-lxvst" value="%s"/>\n  </Config>\n</Ardour>\n' % path)


class FreshHome:
    """A home folder with the three formats where the README puts them, indexed by Ardour's
    scanners, and Ardour's preferences, caches and plug-in index under it."""

    def __init__(self, root, name, args, library):
        self.path = os.path.join(root, name)
        self.environment = dict(os.environ, HOME=self.path,
                                XDG_CONFIG_HOME=os.path.join(self.path, ".config"),
                                XDG_CACHE_HOME=os.path.join(self.path, ".cache"),
                                XDG_DATA_HOME=os.path.join(self.path, ".local", "share"))

        for variable in ("LV2_PATH", "VST3_PATH", "LXVST_PATH", "LXVST_PLUGINS", "VST_PATH"):
            self.environment.pop(variable, None)

        self.vst2_folder = os.path.join(self.path, ".vst")
        os.makedirs(self.vst2_folder)
        self.vst2 = os.path.join(self.vst2_folder, os.path.basename(args.vst2))
        shutil.copy(args.vst2, self.vst2)
        self.vst3 = os.path.join(self.path, ".vst3", os.path.basename(args.vst3))
        shutil.copytree(args.vst3, self.vst3)
        shutil.copytree(args.lv2, os.path.join(self.path, ".lv2", os.path.basename(args.lv2)))

        # Ardour takes a scan for current only when its index file is newer than the plug-in, to
        # the second: the files are dated a minute back, as if installed before the scan.
        installed = time.time() - 60

        for root, _, files in os.walk(self.path):
            for name in files:
                os.utime(os.path.join(root, name), (installed, installed))

        scanner_environment = dict(self.environment, LD_LIBRARY_PATH=library)

        for scanner, plugin in (("ardour-vst-scanner", self.vst2), ("ardour-vst3-scanner", self.vst3)):
            result = subprocess.run([os.path.join(library, scanner), "--quiet", plugin], env=scanner_environment,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)

            if result.returncode != 0:
                raise TestFailure("%s %s failed (%d): %s" % (scanner, plugin, result.returncode, result.stdout))

    def save_preferences(self, linux_vst_path):
        folder = os.path.join(self.path, ".config", "ardour7")
        os.makedirs(folder, exist_ok=True)

        with open(os.path.join(folder, "config"), "w", encoding="utf-8") as stream:
            stream.write(config_with_linux_vst_path(linux_vst_path))


def run_ardour(lua, script, home, formats, timeout, extra_environment=None):
    session_folder = tempfile.mkdtemp(prefix="session-", dir=home.path)
    os.rmdir(session_folder)
    environment = dict(home.environment, **(extra_environment or {}))
    result = subprocess.run([lua, script, session_folder, ",".join(formats)], env=environment,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=timeout)
    print(result.stdout)

    if "DONE" not in result.stdout:
        raise TestFailure("the Ardour session script stopped early (exit code %d)" % result.returncode)

    lines = result.stdout.splitlines()
    listed = {line.split()[1] for line in lines if line.startswith("LISTED ")}
    added = {line.split()[1]: line for line in lines if line.startswith("ADDED ")}
    conceal = [line.split()[1] for line in lines if line.startswith("CONCEAL ")]
    return listed, added, conceal


def expect_added(step, formats, listed, added):
    for format in formats:
        if format not in listed:
            raise TestFailure("%s: Ardour does not list the %s" % (step, format))

        line = added.get(format)

        if line is None or "active=true" not in line or "midi_outputs=1" not in line:
            raise TestFailure("%s: the %s was not added to a track as an active plug-in with a MIDI output (%s)"
                              % (step, format, line))


def run(args):
    lua = shutil.which("ardour7-lua")

    if lua is None:
        print("ardour7-lua not found: skipped")
        return SKIP

    library = ardour_library(lua)

    with tempfile.TemporaryDirectory(prefix="kova-ardour-formats-") as scratch:
        script = os.path.join(scratch, "formats.lua")

        with open(script, "w", encoding="utf-8") as stream:
            stream.write(LUA_SCRIPT)

        step = "1. as the README installs them"
        print("== " + step)
        home = FreshHome(scratch, "home1", args, library)
        listed, added, conceal = run_ardour(lua, script, home, ["LV2", "VST3"], args.timeout)
        expect_added(step, ["LV2", "VST3"], listed, added)

        if "VST2" in listed:
            raise TestFailure("%s: Ardour lists the VST 2.4 in ~/.vst without a Linux VST path: "
                              "the README says it does not" % step)

        if conceal != ["true"]:
            raise TestFailure("Ardour's conceal-vst2-if-vst3-exists reads %s, not true as the README says" % conceal)

        step = "2. ~/.vst added to the Linux VST path in Ardour's preferences"
        print("== " + step)
        home.save_preferences(args.default_linux_vst_path + ":" + home.vst2_folder)
        listed, added, _ = run_ardour(lua, script, home, ["VST2"], args.timeout)
        expect_added(step, ["VST2"], listed, added)

        step = "3. LXVST_PATH on a first start"
        print("== " + step)
        home = FreshHome(scratch, "home3", args, library)
        listed, added, _ = run_ardour(lua, script, home, ["VST2"], args.timeout, {"LXVST_PATH": home.vst2_folder})
        expect_added(step, ["VST2"], listed, added)

        step = "4. LXVST_PATH once Ardour's preferences hold a Linux VST path"
        print("== " + step)
        home.save_preferences(args.default_linux_vst_path)
        listed, _, _ = run_ardour(lua, script, home, [], args.timeout, {"LXVST_PATH": home.vst2_folder})

        if "VST2" in listed:
            raise TestFailure("%s: Ardour took LXVST_PATH over its preferences: the README says it does not" % step)

    print("passed: each format was added to a track as the README says")
    return 0


def add_format_arguments(parser):
    """The built formats, as FreshHome takes them, and the time an Ardour run may take."""
    parser.add_argument("--vst2", required=True, help="the built VST 2.4 library")
    parser.add_argument("--vst3", required=True, help="the built .vst3 bundle folder")
    parser.add_argument("--lv2", required=True, help="the built .lv2 bundle folder")
    parser.add_argument("--timeout", type=float, default=120.0, help="seconds for each Ardour run")


def exit_code(run, args):
    """run(args)'s exit code, or 1 with the failure printed."""
    try:
        return run(args)
    except (TestFailure, subprocess.TimeoutExpired) as failure:
        print("FAILED: %s" % failure)
        return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_format_arguments(parser)
    # Ardour 7's own Linux VST path, which its preferences start with.
    parser.add_argument("--default-linux-vst-path",
                        default="/usr/local/lib64/lxvst:/usr/local/lib/lxvst:/usr/lib64/lxvst:/usr/lib/lxvst:"
                                "/usr/local/lib64/linux_vst:/usr/local/lib/linux_vst:/usr/lib64/linux_vst:"
                                "/usr/lib/linux_vst:/usr/lib/vst:/usr/local/lib/vst")
    return exit_code(run, parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
