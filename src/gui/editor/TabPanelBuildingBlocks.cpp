/*
 * Brings the labels, toggles and number boxes of the pages to a common appearance, and finds the
 * processor behind a component. Each set-up function adds the child to its panel, gives it a look
 * and then stores colours read from the shared palette. The colours are stored on the child as
 * values, so a later change of the panel's schemeIndex shows on labels and toggles only once they
 * are set up again.
 */
#include "TabPanelBuildingBlocks.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

namespace
{
    juce::Colour schemeBackground (const KovaStrata2_GuiBase& panel)
    {
        // The palette is held just for this call; the colour is returned by value and outlives it.
        // Scheme 0 reads entry 5, scheme 2 entry 7.
        const SpinLockedShared<ThemePalette> palette;
        return (*palette)[5 + panel.schemeIndex];
    }

    juce::Colour lightText()
    {
        const SpinLockedShared<ThemePalette> palette;
        return (*palette)[111].brighter (1.3f);
    }
}

void setUpPanelLabel (KovaStrata2_GuiBase& panel, juce::Label& label, juce::LookAndFeel& look, const juce::String& text)
{
    panel.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    // The label already has its parent here, so the comparison sees the look it inherits. If the
    // panel uses the same look, the label gets none of its own and goes on following the panel.
    setLookIfDifferent (label, look);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::backgroundColourId, schemeBackground (panel));
    label.setColour (juce::Label::textColourId, lightText());
    label.setOpaque (true);
}

void setUpPanelLabelCentred (KovaStrata2_GuiBase& panel, juce::Label& label, juce::LookAndFeel& look,
                             const juce::String& text)
{
    // Must run first, since it sets the left justification that the next line replaces.
    setUpPanelLabel (panel, label, look, text);
    label.setJustificationType (juce::Justification::centred);
}

void setUpPanelToggleButton (KovaStrata2_GuiBase& panel, juce::TextButton& button, juce::LookAndFeel& look,
                             const juce::String& text, const juce::String& tooltip)
{
    panel.addAndMakeVisible (button);
    button.setButtonText (text);
    setLookIfDifferent (button, look);
    button.setClickingTogglesState (true);
    button.setTooltip (tooltip);

    const auto background = schemeBackground (panel);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    button.setColour (juce::TextButton::buttonColourId, background);
    // Derived from the background, so the text of a switched-off toggle stays close to the panel's
    // colour in whatever scheme is set.
    button.setColour (juce::TextButton::textColourOffId, background.brighter (0.2f));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    button.setOpaque (true);
}

void setUpPanelNumberBox (KovaStrata2_GuiBase& panel, juce::Slider& box, juce::LookAndFeel& look, const juce::String& name)
{
    panel.addAndMakeVisible (box);
    setLookIfDifferent (box, look);
    box.setName (name);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Angles run clockwise from the top, so 1.3 pi to 2.7 pi is a sweep of 252 degrees,
    // symmetrical about the top at 2 pi. The final true stops a drag at either end instead of
    // wrapping round.
    box.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    const SpinLockedShared<ThemePalette> palette;
    box.setColour (juce::Slider::backgroundColourId, (*palette)[5]);
    box.setColour (juce::Slider::textBoxTextColourId, (*palette)[111].brighter (1.3f));
    box.setColour (juce::Slider::textBoxOutlineColourId, (*palette)[111].brighter (0.1f));
    box.setOpaque (true);
}

void setUpPanelStepBox (KovaStrata2_GuiBase& panel, juce::Slider& box, juce::LookAndFeel& look, const juce::String& name)
{
    setUpPanelNumberBox (panel, box, look, name);
    box.setTooltip ("Set the snapshot of this step");
}

Kovastrata2_freeAudioProcessor* findEditorProcessor (const juce::Component& c)
{
    // The result is null in two cases: no editor among the ancestors, as for a component not yet
    // added to one, or an editor whose processor is of another type. Callers have to check it.
    if (auto* editor = c.findParentComponentOfClass<Kovastrata2_freeAudioProcessorEditor>())
        return dynamic_cast<Kovastrata2_freeAudioProcessor*> (editor->getAudioProcessor());

    return nullptr;
}
