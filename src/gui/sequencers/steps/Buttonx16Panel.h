#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/ParameterAttachments.h"
#include "gui/kit/laf/KovaCLAF_SequencerButtons.h"
#include "gui/sequencers/steps/StepRowBase.h"

/** A row of sixteen step toggles. The row takes the mouse: a press toggles the button under the
    pointer, and a drag paints that state onto every button it crosses, reading only the
    horizontal position. With the caption "Lock" each button also writes the lock flag of its
    step into the first ancestor panel of the owner kind (0 Acid, 2 M5816, 3 Step16). [message thread] */
class Buttonx16Panel : public StepRowBase,
                       public juce::SettableTooltipClient
{
public:
    Buttonx16Panel (int ownerKind, const juce::String& caption, const juce::String& tooltip);
    ~Buttonx16Panel() override;

    /** Binds button n to baseId + n, replacing any earlier binding. */
    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& baseId);

    /** One place left (0) or right (any other value); each changed button sends its click. */
    void shiftSteps (int direction);

    void resized() override;
    void applyColourScheme() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::TextButton& getButton (int index) { return buttons[(size_t) index]; }

    const int ownerKind;

private:
    juce::TextButton* buttonAt (juce::Point<int> p);
    void writeLockFlag (int step);

    SpinLockedShared<KovaCLAF_StepButton> stepButtonLaf;
    std::array<juce::TextButton, stepgrid::numSteps> buttons;
    std::vector<std::unique_ptr<KovaButtonAttachment>> attachments;
    juce::TextButton* current = nullptr;
    bool dragState = false;
    int centreY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Buttonx16Panel)
};
