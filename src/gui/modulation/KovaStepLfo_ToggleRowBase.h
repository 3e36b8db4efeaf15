#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/modulation/KovaStepLfo_ControlTarget.h"
#include "gui/kit/ParameterAttachments.h"

/** What the step LFO's on/off and lock rows share: 16 toggles in the step row's columns that the
    row itself presses and swipes (the toggles take no clicks), one parameter per toggle, and a
    small state tree of 16 flags for presets and the clipboard. [message thread] */
class KovaStepLfo_ToggleRowBase : public KovaStrata2_GuiBase,
                                  public juce::SettableTooltipClient
{
public:
    static constexpr int numSteps = KovaStepLfo_ControlTarget::numSteps;

    /** The state tree of a row: its type, property base name, the value a missing or unusable
        property reads as, and whether flags are stored as bools (else as ints 0 / 1). */
    struct TreeShape
    {
        juce::Identifier type;
        juce::String key;
        bool fallback = false;
        bool storesBools = false;
    };

    ~KovaStepLfo_ToggleRowBase() override;

    /** Toggle i binds to id + (i + 1); ids the state lacks stay unbound. */
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    /** Refreshes the tree from the toggles (creating it first when invalid). */
    void writeState();
    /** Takes the tree and, when valid, sets every toggle from it with notification. */
    void readState (const juce::ValueTree& tree);
    /** A fresh tree with all 16 flags at their fallback, which becomes the member tree. */
    juce::ValueTree createStateTree();
    juce::ValueTree getStateTree() const { return stateTree; }

    juce::TextButton& getToggle (int step) noexcept { return toggles[(size_t) step]; }

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    KovaStepLfo_ToggleRowBase (TreeShape shape, const juce::String& tooltip);

    /** Gives every toggle the row's look; a row calls it in its constructor and with null in its destructor. */
    void setToggleLook (juce::LookAndFeel* look);
    /** The first toggle whose bounds hold the point (right and bottom edges excluded), else null. */
    juce::TextButton* toggleAt (juce::Point<int> position);
    /** Sets the toggle to the state the swipe's press gave, with notification, as a part of the
        swipe's action. */
    void applySwipeTo (juce::TextButton& toggle);

    std::array<juce::TextButton, numSteps> toggles;
    std::array<juce::Rectangle<int>, numSteps> columns;
    bool laidOut = false;
    juce::TextButton* currentToggle = nullptr;

private:
    const TreeShape shape;
    bool swipeState = false;
    /** A press and the swipe that follows it: one action of the user's, whatever it sets. */
    KovaUserStroke swipe;
    juce::OwnedArray<KovaButtonAttachment> attachments;
    juce::ValueTree stateTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStepLfo_ToggleRowBase)
};
