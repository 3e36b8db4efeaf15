#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/laf/RingKnobGeometry.h"
#include "gui/kit/resources/BipolarKnobNames.h"
#include "gui/kit/resources/KnobShapePaths.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "engine/KnobEasingTables.h"

/** The editor's characteristic knob: a thin track with a bipolar centre mark, two modulation
    rings from the slider's "Mod1"/"Mod2" properties (coloured by textBoxHighlightColourId and
    trackColourId), a dark face with a shaded inner disc, a light pointer, the hover frame, a
    caption band and, on bipolar knobs, "-" and "+". A knob named "----" or disabled is drawn
    inactive: dimmed, with no pointer, rings or shading. The looks of this family differ only in
    the options below. [message thread] */
class KovaCLAF_RingKnob : public KovaCLAF_Base
{
public:
    struct Options
    {
        RingKnobStyle style;
        bool centreMarkNeedsActive = false;
        bool rimLine = false;
        bool sideLabelsNeedActive = false;
        float captionPointFactor = 0.99f;
        float sideInset = 0.05f;
    };

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    static constexpr double arcStartInPi = 1.2;
    static constexpr double arcEndInPi = 2.8;

protected:
    explicit KovaCLAF_RingKnob (Options);

    /** What one paint knows about the slider it draws. */
    struct Knob
    {
        int W = 0, H = 0;
        RingKnobGeometry geometry;
        juce::String name;
        bool bipolar = false, enabled = false, hovered = false, active = false;
        float angle = 0.0f;
    };

    /** Whether the hover frame may show; every hovered, active knob by default. */
    virtual bool showsHoverFrame (const Knob&) const { return true; }
    /** Step 9: the caption under the knob. */
    virtual void drawCaption (juce::Graphics&, const juce::Slider&, const Knob&) const;

    void drawCaptionText (juce::Graphics&, const juce::Slider&, const Knob&, const juce::String& text,
                          juce::Rectangle<int> band, float minimumScale) const;

    /** Step 2: the track arc. */
    virtual void drawTrack (juce::Graphics&, const juce::Slider&, const Knob&) const;
    /** Step 5: the face. */
    virtual void drawFace (juce::Graphics&, const juce::Slider&, const Knob&) const;
    /** Step 6: a value read-out on the knob; none by default. */
    virtual void drawValueText (juce::Graphics&, juce::Slider&, const Knob&) const {}
    /** Step 7: the pointer. */
    virtual void drawPointer (juce::Graphics&, const Knob&) const;
    /** Step 8: the hover frame. */
    virtual void drawHoverFrame (juce::Graphics&, const juce::Slider&, const Knob&) const;
    /** Step 10: "-" and "+" of a bipolar knob. */
    virtual void drawSideLabels (juce::Graphics&, const juce::Slider&, const Knob&) const;

    SpinLockedShared<BipolarKnobNames> bipolarKnobNames;
    const Options options;
    const KnobShapePaths shapePaths;

private:
    void drawRings (juce::Graphics&, const juce::Slider&, const Knob&) const;
};

/** The main knob of a modulatable knob: face with rim line, caption at 0.92 of its band. */
class KovaCLAF_FxKnobFlat : public KovaCLAF_RingKnob
{
public:
    KovaCLAF_FxKnobFlat();

private:
    SpinLockedShared<KnobEasingTables> easingTables;
};

/** The effect-knob variant: short captions ("AmpVol" reads "Vol") and, for "Type", the filter
    mix readout "LP q|BP 100-q" or "HP q|BP 100-q". */
class KovaCLAF_FxKnob4 : public KovaCLAF_RingKnob
{
public:
    KovaCLAF_FxKnob4();

    /** The caption for a component name. */
    static juce::String captionFor (const juce::String& name);
    /** The filter-type readout for a value 0..1. */
    static juce::String filterTypeText (double value);

protected:
    bool showsHoverFrame (const Knob&) const override;
    void drawCaption (juce::Graphics&, const juce::Slider&, const Knob&) const override;

private:
    SpinLockedShared<KnobEasingTables> easingTables;
};
