/*
 * Keeps a row of radio buttons and a hidden slider on the same choice. A click goes through
 * buttonClicked into selectedIndex and on to the slider; a value set on the slider comes back
 * through handleAsyncUpdate, which switches the button. Both ways compare with selectedIndex
 * first, which ends the loop between them. The two rows at the end differ in names, look and what
 * a choice sets off.
 */
#include "gui/modulation/ModSelectorButtons.h"

#include "gui/modulation/KovaModUnitPanel.h"
#include "gui/modulation/ModPanelSupport.h"

ModSelectorRow::ModSelectorRow (const juce::StringArray& buttonNames, const juce::String& sliderName, float fraction)
    : names (buttonNames), widthFraction (fraction)
{
    const auto& palette = *themePalette;
    const auto last = names.size() - 1;

    for (int i = 0; i < names.size(); ++i)
    {
        auto* button = buttons.add (new juce::TextButton());
        const auto c = palette[94 + i];
        addAndMakeVisible (button);
        // A JUCE radio group covers the buttons of one parent, so several rows can use the same
        // number without switching each other off.
        button->setRadioGroupId (1000);
        button->setClickingTogglesState (true);
        button->setOpaque (true);
        button->setColour (juce::TextButton::buttonOnColourId, modpanel::lightened (c, 0.9090909f));
        button->setColour (juce::TextButton::buttonColourId, palette[111]);
        button->setColour (juce::TextButton::textColourOffId, modpanel::scaled (c, 0.9090909f).withAlpha ((juce::uint8) 0x7f));
        button->setColour (juce::TextButton::textColourOnId, palette[111]);
        button->setButtonText (names[i]);
        button->addListener (this);

        // Inner buttons join on both sides, the end ones on their inner side only; a single button
        // joins nothing.
        auto edges = 0;

        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;

        if (i < last)
            edges |= juce::Button::ConnectedOnRight;

        button->setConnectedEdges (edges);
    }

    hiddenSlider.setName (sliderName);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 20, 20);
    hiddenSlider.addListener (this);
    setOpaque (true);
}

void ModSelectorRow::setButtonLook (juce::LookAndFeel* look)
{
    for (auto* button : buttons)
        button->setLookAndFeel (look);
}

void ModSelectorRow::buttonClicked (juce::Button* button)
{
    // A button that is switched off by its group can report a click too; only the one now on
    // counts.
    if (! button->getToggleState())
        return;

    // The index is found by text, so the names in a row must differ; of two equal ones the second
    // could not be chosen.
    const auto index = names.indexOf (button->getButtonText());

    if (index >= 0 && index != selectedIndex)
    {
        // Set before the slider, so that an update caused by this change finds nothing left to do.
        selectedIndex = index;
        hiddenSlider.setValue (index, juce::sendNotificationSync);
    }

    // Runs on a click on the button already chosen as well, when the slider is not touched.
    selectionChosen();
}

void ModSelectorRow::handleAsyncUpdate()
{
    const auto v = (int) hiddenSlider.getValue();

    if (v >= 0 && v != selectedIndex && v < buttons.size())
    {
        selectedIndex = v;
        // Without notification buttonClicked is not called, so a change from the slider moves the
        // button but does not reach selectionChosen.
        buttons[v]->setToggleState (true, juce::dontSendNotification);
    }
}

void ModSelectorRow::refreshColours()
{
    const auto& palette = *themePalette;

    for (auto* button : buttons)
    {
        // Every button now takes the row's base colour, in place of the separate colours the
        // constructor gave them.
        button->setColour (juce::TextButton::buttonOnColourId, getBaseColour());
        button->setColour (juce::TextButton::buttonColourId, palette[5 + schemeIndex]);
        button->setColour (juce::TextButton::textColourOffId,
                           modpanel::scaled (getBaseColour(), 0.6666667f).withAlpha ((juce::uint8) 0xb3));
        button->setColour (juce::TextButton::textColourOnId, palette[111]);
    }
}

void ModSelectorRow::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void ModSelectorRow::resized()
{
    // Widths are cut to whole pixels and the rest is split between the sides: 203 pixels at 0.25
    // give four buttons of 50, starting at x = 1.
    const auto f = (int) ((float) getWidth() * widthFraction);
    const auto x0 = (int) ((float) (getWidth() - buttons.size() * f) * 0.5f);

    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (x0 + i * f, 0, f, getHeight());
}

//==============================================================================
ModUnitButton::ModUnitButton()
    : ModSelectorRow ({ "1", "2", "3", "4" }, "Mod Unit", 0.25f)
{
    setButtonLook (&*look);
}

ModTypeButton::ModTypeButton()
    : ModSelectorRow ({ "LFO", "EnvF", "Step LFO", "MPE", "S&H" }, "Mod Type", 0.2f)
{
    setButtonLook (&*look);

    for (auto* button : buttons)
        button->setTooltip ("Mod Type  :  sets the running direction of this sequencer block");
}

void ModTypeButton::selectionChosen()
{
    // The row finds its panel through the parent chain; outside such a panel a choice still sets
    // the slider but shows no tab.
    if (auto* unitPanel = findParentComponentOfClass<KovaModUnitPanel>())
        unitPanel->showTab();
}
