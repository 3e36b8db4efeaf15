#include "core/PluginSettingState.h"

PluginSettingState::PluginSettingState()
    : midiMapStateTree ("MidiMapState")
{
    midiMapStateTree.setProperty ("midimap_tp", 60, nullptr);
    midiMapStateTree.setProperty ("midimap_snap", 36, nullptr);
    midiMapStateTree.setProperty ("midimap_trig", 48, nullptr);
}
