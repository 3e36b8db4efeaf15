#pragma once

#include "gui/kit/KovaCLAF_Base.h"

// The label looks of the step, strip and effect panels. Each draws a juce::Label from its colour
// ids, text, justification and properties, ignoring the label's own font and border; one shared
// instance per class. [message thread]

/** Step numbers of the step units: SemiBold at 0.95 h. */
class KovaCLAF_StepLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Captions of the button modulation units: SemiBold at 0.83 h. */
class KovaCLAF_ButtonModLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Captions of the Hexa multi-slider and number boxes: SemiBold at 0.8 h. */
class KovaCLAF_SecLabel3 : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Number read-outs of the control units: SemiBold at 0.62 h. */
class KovaCLAF_NumbLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Two-line captions: SemiBold at 0.49 h; a line break in the text starts the second line. */
class KovaCLAF_TwoLinesLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Captions of the MIDI trigger and map panels: Regular at point height 0.85 h. */
class KovaCLAF_MidiTrigLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Captions beside the snapshot buttons: Medium at point height 0.7 h. */
class KovaCLAF_SnapButtonLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The Euclid track's range caption: always "Mod Range", centred left. */
class KovaCLAF_EuclidModRangeLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Note names over the pitch rows: faded to 0.3 and framed. */
class KovaCLAF_SeqPitchLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The transpose read-out: "+" for a positive value, its floor, then " st". */
class KovaCLAF_TpLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** "0.5" gives "+0 st", "0" gives "0 st", "-0.5" gives "-1 st"; a non-number reads as 0. */
    static juce::String formatValueText (const juce::String& valueText);
};

/** The octave read-out: as the transpose read-out, with " oct". */
class KovaCLAF_OctLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** "2" gives "+2 oct", "abc" gives "0 oct". */
    static juce::String formatValueText (const juce::String& valueText);
};

/** Wrapped help text: face "fontface" (Medium) at "fontsize" (0.9) x h, first baseline at 0.31 h. */
class KovaCLAF_MultilineLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The Hexa step LED: only a dot in the text colour, inset by 0.15 h; no background. */
class KovaCLAF_HexaStepLedLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Hexa multi-slider column captions: with the property "SVG", ">", "<", "=", "?" and "C" draw
    glyphs and any other text draws nothing; without it the text is drawn. */
class KovaCLAF_HexaMsliderLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
