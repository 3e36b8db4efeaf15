/*
 * Makes a page for one MIDI effect unit in one of three views. makeUnit picks the panel class for
 * the type and attaches it to the processor's parameter state; the page then resets the unit,
 * switches it off if asked and sizes it for the view. The unit itself is the page's component,
 * with no stage around it.
 */
#include "GalleryPage.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/midifx/KovaMidiFX_CC.h"
#include "gui/midifx/KovaMidiFX_Harmonizer.h"
#include "gui/midifx/KovaMidiFX_MidiCtrl.h"
#include "gui/midifx/KovaMidiFX_NoteEcho.h"
#include "gui/midifx/KovaMidiFX_TrigChance.h"
#include "gui/midifx/KovaMidiFX_Velo.h"
#include "harness/HostHarness.h"

namespace
{
    /** The unit of the type, built and attached on the harness processor as the rack does it. */
    std::unique_ptr<KovaMidiFxPanelBase> makeUnit (Kovastrata2_freeAudioProcessor& p, MidiFxUnitType type)
    {
        auto& state = p.getValueTreeState();

        // Each case makes its panel with the data it needs and calls that panel's own attach
        // method, so a new unit type needs a case here; without one it falls to the harmonizer.
        switch (type)
        {
            case MidiFxUnitType::Velocity:
            {
                auto unit = std::make_unique<KovaMidiFX_Velo> (p.getVeloCurveTree(), &p.getUndoManager(), p.veloData);
                unit->attachVeloUnit (state);
                return unit;
            }
            case MidiFxUnitType::Chance:
            {
                auto unit = std::make_unique<KovaMidiFX_TrigChance> (p.noteChanceData);
                unit->attachTrigChanceUnit (state);
                return unit;
            }
            case MidiFxUnitType::MidiCtrl:
            {
                auto unit = std::make_unique<KovaMidiFX_MidiCtrl> (p.midiCtrlData);
                unit->attachMidiCtrlUnit (state);
                return unit;
            }
            case MidiFxUnitType::MidiCC:
            {
                auto unit = std::make_unique<KovaMidiFX_CC> (p.ccData);
                unit->attachCcUnit (state);
                return unit;
            }
            case MidiFxUnitType::NoteEcho:
            {
                auto unit = std::make_unique<KovaMidiFX_NoteEcho> (p.noteEchoData);
                unit->attachNoteEchoUnit (state);
                return unit;
            }
            // The harmonizer panel stands in for the octave, transpose and scale types too, and
            // default takes the rest, so the result is never null.
            case MidiFxUnitType::Harmonizer:
            case MidiFxUnitType::Octave:
            case MidiFxUnitType::Transpose:
            case MidiFxUnitType::Scale:
            default:
            {
                auto unit = std::make_unique<KovaMidiFX_Harmonizer> (p.harmonizerData);
                unit->attachHarmonizerUnit (state);
                return unit;
            }
        }
    }
}

GalleryPage makeEffectUnitPage (MidiFxUnitType type, EffectUnitView view)
{
    // The name becomes the file name of the pictures, so each view needs its own suffix; the alone
    // view has none.
    juce::String name (MidiFxUnitInfo::treeType (type));

    if (view == EffectUnitView::off)
        name << "-off";
    else if (view == EffectUnitView::rackSize)
        name << "-rack";

    return { name, [type, view] (GalleryContext& context)
    {
        auto& processor = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        auto unit = makeUnit (processor, type);
        unit->unitType = (int) type;
        unit->resetUnit();

        // Comes after the reset, so that the off state is the last one set. The notification lets
        // the button's listeners act on the change as they would for a click.
        if (view == EffectUnitView::off)
            unit->getPowerButton().setToggleState (false, juce::sendNotification);

        // At rack size a unit is as wide as the rack's layout width gives it: 840 x its factor.
        const auto width = view == EffectUnitView::rackSize ? (int) (840.0 * unit->widthFactor) : 400;
        // The type matters only outside the rack size: a note echo is 180 high both alone and off,
        // while at rack size each unit is 160 high.
        const auto height = view == EffectUnitView::rackSize ? 160 : (type == MidiFxUnitType::NoteEcho ? 180 : 200);
        unit->setSize (width, height);
        return std::unique_ptr<juce::Component> (std::move (unit));
    }, {} };
}
