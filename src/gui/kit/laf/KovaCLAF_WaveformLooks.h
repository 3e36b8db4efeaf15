#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/resources/WaveIconSet.h"

// Looks that draw a waveform icon, chosen by the widget's text, instead of the text. One shared
// instance per class. [message thread]

/** The LFO editor's waveform buttons. The background pass stores the stroke width that the text
    pass of the same paint uses. */
class KovaCLAF_WaveformButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    SpinLockedShared<WaveIconSet> iconSet;
    float strokeWidth = 1.0f;
    const juce::StringArray waveNames { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };
};

/** Waveform captions over the probability sliders, framed. */
class KovaMod2_CLAF_WaveformLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

    SpinLockedShared<WaveIconSet> iconSet;
    float strokeWidth = 1.0f;
    const juce::StringArray waveNames { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };
};

/** The step LFO's wave palette: the wave in the left part and a move glyph on the right, since
    the waves are dragged onto steps. "Lock" and unknown texts draw no wave. */
class KovaMod2_CLAF_SLfoButton2 : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** Where the wave of this text goes on a button of the size given. */
    static juce::Rectangle<int> iconAreaFor (const juce::String& text, int width, int height);

    /** Where the move glyph is fitted. */
    static juce::Rectangle<float> moveGlyphBoxFor (int width, int height);

    SpinLockedShared<WaveIconSet> iconSet;
    const juce::StringArray waveNames { "Sin",    "SinRev", "Tri",    "TriRev", "Up",     "Down",     "UpC1",
                                        "DownC1", "UpC2",   "DownC2", "RectUp", "RectDown", "Bias", "Lock" };
};
