#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/controls/ResetKnob.h"
#include "gui/kit/controls/SelectorRows.h"
#include "gui/kit/laf/KovaCLAF_StepKnobs.h"

/** What the control strips of the further sequencers share: knobs set up like the Hexa strip's,
    found by caption, bound to the sequencer-control ids they match with the same value texts, and
    the strip's fill. Knobs and selector rows whose id the parameter table lacks bind nothing.
    [message thread] */
class SeqCtrlStripBase : public KovaStrata2_GuiBase
{
public:
    ~SeqCtrlStripBase() override;

    /** Binds every knob whose caption has an id, then the selector rows of the strip. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;

    /** The knob with this caption; every strip has "Clk Mul", "Shuffle", "Velo", "Gate", "Reset"
        and "P-Shift". */
    KovaModulatableKnob& getKnob (const juce::String& caption);
    int getNumKnobs() const noexcept { return knobs.size(); }

    /** "Start" and "Size" read the step number: the value + 1. */
    static juce::String stepNumberText (double v);
    /** The Dark knob range 0..4 as the range buttons name it: "1oct" .. "5oct". */
    static juce::String octaveRangeText (double v);

    /** trunc (x * f) when that is at least 2, else 1. */
    static int gapOf (int x, float f);
    static int trunc (float x) { return (int) x; }

    /** The set-up every control-strip knob gets, the Hexa strip's included: visible child,
        caption as the dial's name, layout mode, cursor, look, palette colours and tooltip. */
    static void setUpCtrlKnob (KovaStrata2_GuiBase& strip, KovaModulatableKnob& knob, juce::LookAndFeel& knobLook,
                               const juce::String& caption, const juce::String& tooltip, int layoutMode);

    static constexpr auto resetTooltip = "Sets the reset step count. After reset count the sequencer will restart from the start step.";

protected:
    /** The strip's size, its height less the top band, and its two column halves. */
    struct Frame
    {
        int W, H, H2, half, rest;
    };

    Frame frame() const;

    /** Knob layout mode 0 (slots under the dial) or 1 (beside it). */
    explicit SeqCtrlStripBase (int knobLayoutMode);

    /** Adds a knob (a ResetKnob for "Reset") as the next child. */
    KovaModulatableKnob& addKnob (const juce::String& caption, const juce::String& tooltip);

    /** The strip's selector rows and their ids, bound after the knobs. */
    virtual void attachSelectors (juce::AudioProcessorValueTreeState&) {}

private:
    SpinLockedShared<KovaCLAF_SeqCtrlKnob> seqCtrlKnobLaf;
    const int knobLayoutMode;
    juce::OwnedArray<KovaModulatableKnob> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqCtrlStripBase)
};
