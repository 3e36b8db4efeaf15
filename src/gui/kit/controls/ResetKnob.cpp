/*
 * Replaces dragging on a modulatable knob with typing a number. The main slider lets mouse events
 * through to ResetKnob, which passes hover and movement back to it and answers a press by
 * launching a call-out box. Return in that box's editor sends the text through setResetCount,
 * which clamps it and sets the slider, so the value takes the same route to the parameter as any
 * slider change. The window refers to its knob weakly, because either can go first.
 */
#include "ResetKnob.h"

#include "gui/kit/KitLayout.h"
#include "gui/kit/SeqModeHost.h"
#include "gui/kit/laf/KitButtonDrawing.h"

namespace
{
    using kit::trunc;
}

ResetKnob::ResetKnob()
{
    // Clicks now fall through to this component, whose handlers decide what the slider sees. The
    // modulation slots are separate children and still take their own events.
    getMainKnob().setInterceptsMouseClicks (false, false);
    setTooltip ("Set the clock reset count, after this count the sequencer re-start from the start step");
}

bool ResetKnob::isInsideKnob (const juce::MouseEvent& e) const
{
    return getKnobArea().contains (e.getPosition());
}

void ResetKnob::mouseMove (const juce::MouseEvent& e)
{
    // The event is passed on unconverted: each layout puts the knob area at the origin, so
    // positions mean the same in both components.
    getMainKnob().mouseMove (e);
}

void ResetKnob::mouseEnter (const juce::MouseEvent& e)
{
    if (isInsideKnob (e))
    {
        getMainKnob().mouseEnter (e);
        getMainKnob().repaint();
    }
}

void ResetKnob::mouseExit (const juce::MouseEvent& e)
{
    // Forwarded wherever the pointer leaves, so a highlight begun over the knob also ends when the
    // exit is across the slots.
    getMainKnob().mouseExit (e);
    getMainKnob().repaint();
}

void ResetKnob::mouseDown (const juce::MouseEvent& e)
{
    if (isInsideKnob (e) && ! e.mods.isRightButtonDown())
        showResetCountWindow();
}

void ResetKnob::mouseDrag (const juce::MouseEvent& e)
{
    // The slider never saw the press, so it has no drag to continue: the value stays.
    if (! e.mods.isRightButtonDown())
        getMainKnob().mouseDrag (e);
}

void ResetKnob::mouseUp (const juce::MouseEvent& e)
{
    getMainKnob().mouseUp (e);
}

juce::CallOutBox* ResetKnob::showResetCountWindow()
{
    // Find the panel first, so that no window is made that nothing would own.
    auto* host = findParentComponentOfClass<SeqModeHost>();

    if (host == nullptr)
        return nullptr;

    auto& panel = host->getResetCountArea();

    auto window = std::make_unique<KovaResetCountWndw> ("Enter the reset count (0~1024)", (*themePalette)[5 + schemeIndex],
                                                        juce::Colour (0xffdddddd), this);
    const auto h = (float) panel.getHeight();
    // Sized before launch because the call-out box fits itself around its content. A panel 500
    // high gives about 175 by 90.
    window->setSize (trunc (0.35f * h), trunc (0.18f * h));

    // The knob's bounds are relative to this component, but a box with a parent expects its target
    // in that parent's coordinates.
    const auto target = panel.getLocalArea (this, getMainKnob().getBounds());
    // The call takes ownership of the window and returns at once; the box deletes itself after
    // dismissal, so callers must not keep the returned pointer.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), target, &panel);
    box.setColour (juce::BubbleComponent::backgroundColourId, (*themePalette)[5]);
    return &box;
}

void ResetKnob::setResetCount (double v)
{
    if (std::isnan (v))
        return;

    // 2000 becomes 1024 and -5 becomes 0. The synchronous notification reaches the slider's
    // listeners before this returns.
    getMainKnob().setValue (juce::jlimit (0.0, 1024.0, v), juce::sendNotificationSync);
}

//==============================================================================
KovaResetCountWndw::KovaResetCountWndw (const juce::String& prompt, juce::Colour background, juce::Colour text, ResetKnob* owner)
    : promptText (prompt), windowBackgroundColour (background.getARGB()), windowTextColour (text.getARGB()), ownerKnob (owner)
{
    addAndMakeVisible (countEditor);
    countEditor.setColour (juce::TextEditor::textColourId, text);
    countEditor.setColour (juce::TextEditor::backgroundColourId, background.brighter (0.1f));
    countEditor.setColour (juce::TextEditor::highlightColourId, background.brighter (0.15f));
    // Capturing this is fine for the lambda's lifetime, as the editor holding it is a member of
    // this window.
    countEditor.onReturnKey = [this] { applyResetCountEntry(); };
    setOpaque (true);
}

void KovaResetCountWndw::resized()
{
    const auto w = (float) getWidth(), hh = (float) getHeight();
    // Prompt above, editor below, each inset by shares of what remains. Taking trunc as dropping
    // the fraction, a 210 by 108 window gives a prompt 198 by 26 at (6, 11) and an editor 120 by
    // 38 at (45, 56).
    const auto x = trunc (0.03f * w), y = trunc (0.11f * hh);
    const auto width = juce::jmax (0, getWidth() - 2 * x);
    const auto h = juce::jmax (0, getHeight() - 2 * y);

    const auto d = juce::jmin (h, trunc (0.38f * (float) h));
    promptArea = { x, y, width, d - juce::jmin (d, trunc (0.2f * (float) d)) };

    const auto rest = h - d;
    const auto e = juce::jmin (rest, trunc (0.95f * (float) rest));
    const auto drop = juce::jmin (e, trunc (0.15f * (float) e));
    const juce::Rectangle<int> slot (x, y + h - e + drop, width, e - drop);
    const auto dx = trunc (0.2f * (float) slot.getWidth()), dy = trunc (0.09f * (float) slot.getHeight());
    editorArea = { slot.getX() + dx, slot.getY() + dy, juce::jmax (0, slot.getWidth() - 2 * dx),
                   juce::jmax (0, slot.getHeight() - 2 * dy) };
    countEditor.setBounds (editorArea);
}

void KovaResetCountWndw::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (windowBackgroundColour));
    // The font height follows promptArea, so resized must have run first.
    g.setFont (kit::faceAtHeight ("SemiBold", 0.85f * (float) promptArea.getHeight()));
    g.setColour (juce::Colour (windowTextColour).withAlpha ((juce::uint8) 204));
    // One line, squeezed to no less than half its width before JUCE shortens the text.
    g.drawFittedText (promptText, promptArea, juce::Justification::centred, 1, 0.5f);
}

void KovaResetCountWndw::applyResetCountEntry()
{
    const auto text = countEditor.getText();

    // JUCE reads "nan" and "inf" as numbers: NaN would pass the clamp into "seq_reset", so it
    // changes nothing, while an infinity clamps like any other count out of range.
    if (text.isNotEmpty() && ownerKnob != nullptr)
        ownerKnob->setResetCount ((double) (float) text.getDoubleValue());

    // Reached for an empty entry or a deleted knob too, so Return closes the box either way. JUCE
    // dismisses through a posted message, so the editor still exists while its callback returns.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}
