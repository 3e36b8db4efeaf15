#pragma once

#include "gui/midifx/KovaMidiFxPanelBase.h"

/** An effect unit that the rack builds but never places: its header and identity, no controls
    and no bindings (the state has none of its parameters). [message thread] */
class MidiFxLeastUnit : public KovaMidiFxPanelBase
{
public:
    MidiFxLeastUnit (MidiFxUnitType type, const juce::String& title, double width)
    {
        setUnitIdentity (type, title, width);
        setOpaque (true);
    }

    void resetUnit() override
    {
        resetHeader();
    }

    void paint (juce::Graphics& g) override { paintWithPlate (g, {}); }

    void resized() override { layoutHeader(); }
};

struct KovaMidiFX_Harmonizer final : MidiFxLeastUnit
{
    KovaMidiFX_Harmonizer() : MidiFxLeastUnit (MidiFxUnitType::Harmonizer, "Harmonizer", 0.3) {}
};

struct KovaMidiFX_TrigChance final : MidiFxLeastUnit
{
    KovaMidiFX_TrigChance() : MidiFxLeastUnit (MidiFxUnitType::Chance, "Chance", 0.2) {}
};

struct KovaMidiFX_CC final : MidiFxLeastUnit
{
    KovaMidiFX_CC() : MidiFxLeastUnit (MidiFxUnitType::MidiCC, "CC", 0.28) {}
};

struct KovaMidiFX_MidiCtrl final : MidiFxLeastUnit
{
    KovaMidiFX_MidiCtrl() : MidiFxLeastUnit (MidiFxUnitType::MidiCtrl, "Midi Ctrl", 0.25) {}
};

struct KovaMidiFX_NoteEcho final : MidiFxLeastUnit
{
    KovaMidiFX_NoteEcho() : MidiFxLeastUnit (MidiFxUnitType::NoteEcho, "Note Echo", 0.43) {}
};
