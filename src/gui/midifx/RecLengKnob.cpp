/*
 * Lets a recording length be typed: a press opens a call-out box over the host component, and
 * Return hands the text back to the knob, which checks and sets it. The window holds the knob
 * through a safe pointer, as either may go first.
 */
#include "gui/midifx/RecLengKnob.h"

#include "gui/kit/KitHost.h"

#include <cmath>

namespace
{
    constexpr double maxBars = 128.0;
    constexpr int hoverCheckMs = 300;
    constexpr float windowWidthFactor = 0.25f;  // of the editor's height
    constexpr float windowHeightFactor = 0.13f;
    const juce::Colour windowTextColour (0xffdddddd);
}

RecLengKnob::RecLengKnob()
{
    setTooltip ("Sets the recording length. 0~128");
}

RecLengKnob::~RecLengKnob()
{
    stopTimer();
}

void RecLengKnob::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    showCountWindow();
    startTimer (hoverCheckMs);
}

juce::CallOutBox* RecLengKnob::showCountWindow()
{
    auto* host = findHostComponent (*this);

    if (host == nullptr)
        return nullptr;

    const auto background = (*themePalette)[5];
    auto window = std::make_unique<KovaRecLengCountWndw> ("Enter the record length (0~128)", background,
                                                          windowTextColour, this);
    const auto h = (float) host->getHeight();
    // A host 750 pixels high gives a window of 187 x 97.
    window->setSize ((int) (h * windowWidthFactor), (int) (h * windowHeightFactor));

    // The call returns at once and the box owns the window. It deletes itself once dismissed, so
    // the returned pointer must not be kept beyond that.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), host->getLocalArea (this, getLocalBounds()),
                                                        host);
    box.setColour (juce::BubbleComponent::backgroundColourId, background);
    return &box;
}

// 200 becomes 128 and -5 becomes 0. Text that does not start with a number reads as 0 and so sets
// the length to 0.
void RecLengKnob::applyTypedLength (const juce::String& text)
{
    // JUCE reads "nan" and "inf" as numbers; neither is a length, and NaN would pass any clamp.
    const auto typed = text.getDoubleValue();

    if (std::isfinite (typed))
        setValue (juce::jlimit (0.0, maxBars, typed), juce::sendNotificationSync);
}

// Ticks from the press until the pointer is found off the knob, then stops after one last repaint,
// so the hover look is refreshed even if no mouseExit arrives.
void RecLengKnob::timerCallback()
{
    if (isMouseOver())
        return;

    stopTimer();
    repaint();
}

//==============================================================================
KovaRecLengCountWndw::KovaRecLengCountWndw (const juce::String& prompt, juce::Colour background, juce::Colour text,
                                            RecLengKnob* knob)
    : KovaResetCountWndw (prompt, background, text, nullptr), lengthKnob (knob)
{
    getEditor().setColour (juce::TextEditor::outlineColourId, background.brighter (0.15f));
    // Replaces any handler that the base constructor put there.
    getEditor().onReturnKey = [this] { applyRecLengEntry(); };
}

void KovaRecLengCountWndw::applyRecLengEntry()
{
    const auto text = getEditor().getText();

    if (text.isNotEmpty() && lengthKnob != nullptr)
        lengthKnob->applyTypedLength (text);

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}
