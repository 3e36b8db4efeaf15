#pragma once

#include "gui/kit/controls/ResetKnob.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/resources/ThemePalette.h"
#include "gui/kit/controls/KitSlider.h"

/** The recorder's length box on "record_leng": dragging and right presses change nothing, the
    wheel steps by whole bars, and a press opens a window in which the length is typed.
    [message thread] */
class RecLengKnob : public KitSlider, // already a SettableTooltipClient
                    private juce::Timer
{
public:
    RecLengKnob();
    ~RecLengKnob() override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

    /** Any button but the right one opens the entry window, when the knob sits in the editor. */
    void mouseDown (const juce::MouseEvent&) override;

    /** Opens the entry window in a call-out box on the editor; null outside an editor. */
    juce::CallOutBox* showCountWindow();

    /** Typed text: a finite number is clamped to 0..128 and set, notifying the attachment;
        anything that reads as no finite number ("nan", "inf") changes nothing. */
    void applyTypedLength (const juce::String& text);

private:
    void timerCallback() override;

    SpinLockedShared<ThemePalette> themePalette;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecLengKnob)
};

/** The length entry window: the reset-count window's prompt and text box, with Return applying
    the text to the length knob that opened it, if that still exists. */
class KovaRecLengCountWndw : public KovaResetCountWndw
{
public:
    KovaRecLengCountWndw (const juce::String& prompt, juce::Colour background, juce::Colour text, RecLengKnob* knob);

    /** Return: a non-empty entry goes to the knob; the box closes either way. */
    void applyRecLengEntry();

private:
    juce::Component::SafePointer<RecLengKnob> lengthKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaRecLengCountWndw)
};
