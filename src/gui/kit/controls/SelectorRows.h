#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/controls/KovaModulatableNumbBox.h"
#include "gui/kit/laf/KovaCLAF_SelectorButtons.h"
#include "gui/kit/controls/KitSlider.h"
#include "gui/kit/ParameterAttachments.h"

/** A block of joined radio buttons that stores its choice, the button index, in one parameter
    through a hidden slider; a change of the parameter lights the matching button later (timer or
    asynchronous update), never inside the parameter callback. Most rows also carry the
    parameter's two modulation slots. The four rows below differ in texts, edges and layout.
    [message thread] */
class SelectorRowBase : public KovaStrata2_GuiBase
{
public:
    static constexpr int selectorRadioGroupId = 1000;

    ~SelectorRowBase() override;

    /** Binds the hidden slider, and the modulation pair where there is one, to the parameter. */
    void attachSelectorRow (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    KovaPairOfModKnobs* getModKnobs() noexcept { return modKnobs.get(); }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    juce::TextButton* getButton (int index) noexcept { return buttons[index]; }
    int getNumButtons() const noexcept { return buttons.size(); }
    juce::Slider& getHiddenSlider() noexcept { return hiddenSlider; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerID) override;
    void handleAsyncUpdate() override;

protected:
    struct Settings
    {
        juce::StringArray texts;
        juce::String sliderName { "Seq Dir" };
        juce::String tooltip;
        std::vector<int> connectedEdges;
        bool indexProperty = true;
        double fontSizeFactor = 0.0; // 0: no property
        enum class Pair { none, stacked, sideBySide } pair = Pair::stacked;
        bool pairOutline = true;
        bool asyncUpdate = false; // lights after an asynchronous update instead of the 100 ms timer
    };

    explicit SelectorRowBase (const Settings&);

    /** The index a clicked button stands for. */
    virtual int indexOfButton (juce::Button&) const;

    /** Lays out buttons in lines of three, centred left of the pair (f_e <= 0: full height). */
    void layoutBlock (float fk, float fb, float fe);

    void setTexts (const juce::StringArray& texts, const juce::String& tooltip);

    SpinLockedShared<KovaCLAF_SeqDirButton> seqDirButtonLaf;
    juce::Array<juce::Rectangle<int>> buttonBounds;
    juce::Rectangle<int> modKnobArea;
    int selectedIndex = 0;
    KitSlider hiddenSlider;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::StringArray buttonTexts;
    std::unique_ptr<KovaPairOfModKnobs> modKnobs;
    std::vector<std::unique_ptr<KovaSliderAttachment>> attachmentHolders;

private:
    void updateFromSlider();

    const bool asyncUpdate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectorRowBase)
};

/** "Global" over "Step". */
class GlobalStepButton : public SelectorRowBase
{
public:
    GlobalStepButton();
    void layoutChildren() override;
};

/** "1oct".."5oct" in two lines, with the modulation pair stacked. */
class KnobRangeButton : public SelectorRowBase
{
public:
    KnobRangeButton();
    void layoutChildren() override;

protected:
    int indexOfButton (juce::Button&) const override;
};

/** Direction (">", "<", "?") or row octave ("-1", "0", "+1"), with the pair side by side. */
class DarkSeqDirTpButton : public SelectorRowBase
{
public:
    DarkSeqDirTpButton();
    void buildDarkSeqDirTpButton (bool isDirection);
    void layoutChildren() override;

    bool isDirection = true;
};

/** ">", "<", "><1" over "><2", "R1", "R2", with the pair stacked. */
class SeqDirButton : public SelectorRowBase
{
public:
    SeqDirButton();
    void layoutChildren() override;
};
