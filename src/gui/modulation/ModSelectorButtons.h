#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_SelectorButtons.h"

/** A row of radio buttons over a hidden slider that carries the chosen index. The unit editor
    builds a unit selector and a type selector but never gives them bounds. [message thread] */
class ModSelectorRow : public KovaStrata2_GuiBase
{
public:
    ModSelectorRow (const juce::StringArray& names, const juce::String& sliderName, float widthFraction);

    int getSelectedIndex() const noexcept { return selectedIndex; }
    juce::TextButton& getButton (int i) { return *buttons[i]; }
    juce::Slider& getSlider() noexcept { return hiddenSlider; }

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;
    void refreshColours() override;
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** Dresses every button in the subclass's shared look (null: none). The subclass clears it
        in its destructor, as its look goes before this base. */
    void setButtonLook (juce::LookAndFeel* look);

    /** After a click on a button that is on. */
    virtual void selectionChosen() {}

    const juce::StringArray names;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Slider hiddenSlider;
    int selectedIndex = 0;
    const float widthFraction;
};

/** The unit selector "1".."4" (never laid out). */
class ModUnitButton : public ModSelectorRow
{
public:
    ModUnitButton();
    ~ModUnitButton() override { setButtonLook (nullptr); }

private:
    SpinLockedShared<KovaCLAF_ModUnitButton> look;
};

/** The type selector "LFO", "EnvF", "Step LFO", "MPE", "S&H" (never laid out); a click re-applies
    the enclosing unit editor's current tab. */
class ModTypeButton : public ModSelectorRow
{
public:
    ModTypeButton();
    ~ModTypeButton() override { setButtonLook (nullptr); }

protected:
    void selectionChosen() override;

private:
    SpinLockedShared<KovaCLAF_ModTypeButton> look;
};
