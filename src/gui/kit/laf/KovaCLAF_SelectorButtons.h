#pragma once

#include "gui/kit/KovaCLAF_Base.h"

/** Segmented selector buttons: joined outlines filled when on, a thin outline when off, a ring
    while highlighted; ">" and "<" draw thick chevrons, other texts a SemiBold word at the
    "fontsizefactor" property times the height (0.6 without it). Shared. [message thread] */
class KovaCLAF_SeqDirButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** The sequencer-mode buttons: a raised plate with a rim and a shaded face. Shared. */
class KovaCLAF_SeqModeButton2 : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Modulation-type selector buttons: outlined, filled at alpha 204 when selected. Shared. */
class KovaCLAF_ModTypeButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Modulation-unit selector buttons: filled at alpha 230 when selected, faintly (25) when not. Shared. */
class KovaCLAF_ModUnitButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
