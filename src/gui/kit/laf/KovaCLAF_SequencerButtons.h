#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/SpinLockedShared.h"

// The button looks of the sequencer panels. Each draws a TextButton from its colour ids, text,
// toggle state and properties; one shared instance per class. [message thread]

/** One cell of a 16-step row: power, accent, slide, "Skip" and lock glyphs. */
class KovaCLAF_StepButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Dark step-state buttons: joined outline, the text in SemiBold. */
class KovaCLAF_StepButton2 : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** The Step16 step-action choices "x1", "<", "S<", "M<", "R<" as glyphs. */
class KovaCLAF_Step16StepActButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** The divide/repeat toggle: "DIV" and "MUL", the active one lit. */
class KovaCLAF_MulDivButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Sub-step buttons of the step-action popup: power or plugs. */
class KovaCLAF_StepActButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Close button of the step-action popup: a circled cross. */
class KovaCLAF_CloseButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Lock toggles: padlock in a box reduced by the "reduce" property. */
class KovaCLAF_LockButton2 : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Shift buttons of the random panels: only "<" points left. */
class KovaCLAF_FxArrowButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Randomise and clear buttons: only "R" shows the die. */
class KovaCLAF_RcButton2 : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** The Euclid relative-mode toggle, always reading "Relative". */
class KovaCLAF_PitchRelativeButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Acquire the shared instance: the returned holder is the reference, kept by the panel for as
    long as its buttons wear the look. */
SpinLockedShared<KovaCLAF_FxArrowButton> acquireSharedFxArrowButtonLaf();
SpinLockedShared<KovaCLAF_RcButton2> acquireSharedRcButton2Laf();
SpinLockedShared<KovaCLAF_CloseButton> acquireSharedCloseButtonLaf();
