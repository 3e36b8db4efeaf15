#pragma once

#include "gui/kit/laf/KovaCLAF_RingKnob.h"

/** The ring knob of the step rows: no caption, the knob area at full height, the rim line on its
    face; "-" and "+" on bipolar knobs. Shared. [message thread] */
class KovaCLAF_NoLabelKnob : public KovaCLAF_RingKnob
{
public:
    KovaCLAF_NoLabelKnob();

protected:
    void drawCaption (juce::Graphics&, const juce::Slider&, const Knob&) const override {}
};

/** The knob of the sequencer control strips: no face; the slider's own value text in the middle,
    a tick on the rim as pointer (none on a knob named "Reset"), the hover brackets in the
    slider's corners. Shared. [message thread] */
class KovaCLAF_SeqCtrlKnob : public KovaCLAF_RingKnob
{
public:
    KovaCLAF_SeqCtrlKnob();

    /** Where the value text goes for a knob area K. */
    static juce::Rectangle<int> valueArea (juce::Rectangle<float> knobArea);
    /** The caption band, below the face bottom cy + 0.62 r. */
    static juce::Rectangle<int> captionBand (const RingKnobGeometry&, int W, int H);
    /** The band of "-" and "+", from one pixel above the bottom of the rim square. */
    static juce::Rectangle<int> sideLabelBand (const RingKnobGeometry&, int W, int H);

protected:
    void drawTrack (juce::Graphics&, const juce::Slider&, const Knob&) const override;
    void drawFace (juce::Graphics&, const juce::Slider&, const Knob&) const override {}
    void drawValueText (juce::Graphics&, juce::Slider&, const Knob&) const override;
    void drawPointer (juce::Graphics&, const Knob&) const override;
    void drawHoverFrame (juce::Graphics&, const juce::Slider&, const Knob&) const override;
    void drawCaption (juce::Graphics&, const juce::Slider&, const Knob&) const override;
    void drawSideLabels (juce::Graphics&, const juce::Slider&, const Knob&) const override;

private:
    SpinLockedShared<KnobEasingTables> easingTables;
};
