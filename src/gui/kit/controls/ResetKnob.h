#pragma once

#include "gui/kit/controls/KovaModulatableKnob.h"

/** The clock reset-count knob: a modulatable knob whose main knob takes no drag; a left click on
    it opens a small window in a call-out box on the sequencer-mode main panel, where the count
    is typed. [message thread] */
class ResetKnob : public KovaModulatableKnob,
                  public juce::SettableTooltipClient
{
public:
    ResetKnob();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Opens the entry window; shows nothing outside a sequencer-mode main panel. Returns the box. */
    juce::CallOutBox* showResetCountWindow();

    /** Sets the main knob to v clamped to 0..1024, notifying its attachment; NaN changes nothing. */
    void setResetCount (double v);

private:
    bool isInsideKnob (const juce::MouseEvent&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetKnob)
};

/** The reset-count entry window: a prompt over a text editor; Return applies the count to the
    knob that opened it, if that knob still exists, and dismisses the box. */
class KovaResetCountWndw : public juce::Component
{
public:
    KovaResetCountWndw (const juce::String& prompt, juce::Colour background, juce::Colour text, ResetKnob* owner);

    void resized() override;
    void paint (juce::Graphics&) override;

    /** Return in the editor: applies a non-empty entry, then dismisses the enclosing box. */
    void applyResetCountEntry();

    juce::TextEditor& getEditor() noexcept { return countEditor; }
    juce::Rectangle<int> getPromptArea() const noexcept { return promptArea; }

private:
    juce::Rectangle<int> promptArea, editorArea;
    juce::String promptText;
    juce::uint32 windowBackgroundColour, windowTextColour;
    juce::TextEditor countEditor;
    // The box hangs on the main panel and can outlive the knob (a mode change deletes the strip).
    juce::Component::SafePointer<ResetKnob> ownerKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaResetCountWndw)
};
