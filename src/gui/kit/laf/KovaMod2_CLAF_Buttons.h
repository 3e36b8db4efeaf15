#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/SpinLockedShared.h"

#include <array>

// The button looks of the modulation editors: preset bars, flat push buttons and toggles, power
// and menu buttons, the step-LFO rate-mode switch and the per-step on/off and lock toggles. One
// shared instance per class. [message thread]

/** Preset-name button and arrows of a preset bar. */
class KovaMod2_CLAF_PresetButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Flat push buttons: "Preset" in a smaller font than other texts. */
class KovaMod2_CLAF_FlatPushButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** Flat toggles: "Sync", "Phi", "Exp" and "Sat" draw icons, other texts words. */
class KovaMod2_CLAF_FlatButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** The probability LFO's power toggle. */
class KovaMod2_CLAF_PowerButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** The step LFO's preset menu button: bold bars stretched over the button. */
class KovaMod2_CLAF_MenuButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};

/** The two-segment rate-mode switch: "1" lit while off, "2" while on. The background pass stores
    the text areas that the text pass of the same paint draws into. */
class KovaMod2_CLAF_StepRateModeButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    std::array<juce::Rectangle<int>, 2> segmentTextAreas;
};

/** The step outline of the per-step toggles: a 200 x 100 box with its lower right corner cut. */
juce::Path makeStepTogglePath();

/** Per-step on/off toggles drawn as the cut-corner step outline. */
class KovaMod2_CLAF_StepOnOffButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** Never rescaled: each paint draws a copy fitted to its button, so a zero-size paint cannot
        collapse the outline for later ones. */
    const juce::Path stepShape = makeStepTogglePath();
};

/** Per-step lock toggles: a padlock over the step outline. */
class KovaMod2_CLAF_StepLockButton : public KovaCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** As the on/off toggle's: drawn as a fitted copy. */
    const juce::Path stepShape = makeStepTogglePath();
};

/** Acquire the shared looks: the returned holder is the reference. */
SpinLockedShared<KovaMod2_CLAF_StepRateModeButton> acquireSharedStepRateModeButtonLaf();
SpinLockedShared<KovaMod2_CLAF_StepOnOffButton> acquireSharedStepOnOffButtonLaf();
SpinLockedShared<KovaMod2_CLAF_StepLockButton> acquireSharedStepLockButtonLaf();
SpinLockedShared<KovaMod2_CLAF_FlatButton> acquireSharedMod2FlatButtonLaf();
