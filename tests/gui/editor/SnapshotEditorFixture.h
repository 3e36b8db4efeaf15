#pragma once

#include "ParametersInSnapshots.h"
#include "PresetEditorFixture.h"
#include "../kit/KitMouse.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"

#include <cmath>
#include <string>
#include <vector>

/** The open editor with snapshots 2, 3 and 6 made to differ from each other and from the rest,
    snapshot 6 selected and the undo history starting there; the user's snapshot buttons, Hexa
    knobs and Undo and Redo driven through their mouse handlers. */
class SnapshotEditorFixture : public PresetEditorFixture
{
public:
    /** Knobs of the Hexa strip (see HexaSeq_CtrlPanel::getKnob). */
    static constexpr int veloKnob = 2, gateKnob = 3;

protected:
    const ParameterTable& table = processor.getParameterTable();
    const int gateIndex = table.indexOf ("seq_gate");
    const std::vector<int> inSnapshots = parametersInSnapshots (processor);
    KovaQuilt2_SeqModeMainPanel& panel = *editor.getMainPanel()->getSeqModePanel();
    juce::UndoManager& undoManager = processor.getUndoManager();

    SnapshotEditorFixture()
    {
        const std::pair<const char*, std::array<float, 3>> values[] {
            { "seq_gate", { 0.2f, 0.35f, 0.8f } }, { "seq_velo", { 0.1f, 0.6f, 0.9f } },  { "seq_dir", { 1.0f, 2.0f, 4.0f } },
            { "hexa_pitch1", { 3.0f, 7.0f, 11.0f } }, { "hexa_trigprob", { 0.25f, 0.5f, 0.75f } },
        };

        const std::array<int, 3> prepared { 1, 2, 5 };   // snapshots 2, 3 and 6

        for (const auto& [id, inPrepared] : values)
        {
            for (size_t k = 0; k < prepared.size(); ++k)
            {
                const auto stored = processor.seqCtrlParams.setParameterIfOwned (id, inPrepared[k], prepared[k])
                                    || processor.hexaParams.setParameterIfOwned (id, inPrepared[k], prepared[k]);
                EXPECT_TRUE (stored) << id;
            }
        }

        processor.setParameterByIndex (table.indexOf ("snapshot_snap"), 5.0f);
        panel.selectLowerTab (1);
        settle ("preparing");
        undoManager.clearUndoHistory();
    }

    static bool same (double a, double b) { return std::abs (a - b) < 1.0e-4; }

    juce::Button& snapshotButton (int number) { return panel.getSnapshotPanel().getSnapshotButtons().getButton (number - 1); }

    /** A click of the left mouse button on the middle of c. */
    static void click (juce::Component& c)
    {
        const auto middle = c.getLocalBounds().getCentre().toFloat();
        c.mouseDown (kitMouseEvent (c, middle));
        c.mouseUp (kitMouseEvent (c, middle, {}));
    }

    void select (int number)
    {
        click (snapshotButton (number));

        // The button's hidden slider hands the selection to its attachment through the message queue.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return processor.getCurrentSnapshot() == number - 1; }))
            << "snapshot " << number << " is not selected";
    }

    /** Drags the Hexa strip's knob from its middle by the given distance: up and to the right
        turns it up. */
    void dragHexaKnob (int knobIndex, juce::Point<float> by)
    {
        auto& knob = panel.getCtrlPanel().getHexaStrip().getKnob (knobIndex).getMainKnob();
        const auto from = knob.getLocalBounds().getCentre().toFloat();
        const auto to = from + by;
        knob.mouseDown (kitMouseEvent (knob, from));
        knob.mouseDrag (kitMouseEvent (knob, to, juce::ModifierKeys::leftButtonModifier, from));
        knob.mouseUp (kitMouseEvent (knob, to, {}, from));
    }

    /** Drags the gate knob up and to the right; returns the value it set. */
    float dragGateKnob()
    {
        dragHexaKnob (gateKnob, { 30.0f, -30.0f });
        return processor.getParameterByIndex (gateIndex);
    }

    void undo() { click (barButton (KovaStrata2_MenuPanel::undo)); }
    void redo() { click (barButton (KovaStrata2_MenuPanel::redo)); }

    /** Lets the timers run, as they do while the user moves on, until the value-tree state has
        taken in every value, the host has heard of each, and the parameters show the selected
        snapshot's values. */
    void settle (const std::string& after)
    {
        runMessageLoopUntil ([this] { return allRecorded() && parametersOffTheSelection().isEmpty(); });
        const auto off = parametersOffTheSelection();
        EXPECT_TRUE (off.isEmpty()) << after << ": parameters that do not show snapshot " << processor.getCurrentSnapshot() + 1
                                    << "'s values: " << off.joinIntoString (", ");
    }

    /** The ids whose parameters differ from what the selected snapshot stores. */
    juce::StringArray parametersOffTheSelection() const
    {
        juce::StringArray off;
        const auto s = processor.getCurrentSnapshot();

        for (const auto index : inSnapshots)
        {
            const auto route = processor.getParameterRoute (index);

            if (! same (processor.getParameterByIndex (index), route.owner->load (route.position, s)))
                off.add (table.getId (index));
        }

        return off;
    }

private:
    /** Whether the value-tree state's tree holds every parameter's value and the host has heard of
        every value: every timer has had its turn at what has changed. */
    bool allRecorded() const
    {
        for (const auto& child : state.state)
        {
            const auto index = table.indexOf (child.getProperty ("id").toString());

            if (index >= 0 && ! same (processor.getParameterByIndex (index), (double) child.getProperty ("value")))
                return false;
        }

        return ! processor.hasUntoldValues();
    }
};
