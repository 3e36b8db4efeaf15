#pragma once

#include "gui/kit/KovaComboBox.h"
#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/laf/KovaCLAF_MenuStyles.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/kit/laf/KovaCLAF_TabbedComp.h"
#include "gui/midifx/KovaMidiFxPanelBase.h"
#include "gui/kit/ParameterAttachments.h"

class MidiFxCcData;

/** One of the eight controller slots: the value knob (its text is the value it sends), the target
    controller menu, and the "Rng" and "Min" boxes. Control n (1..8) binds "fx_ccctrl_val" + n,
    its "max" and "min", and "fx_ccctrl_target" + n. [message thread] */
class CcCtrlUnit : public KovaStrata2_GuiBase
{
public:
    CcCtrlUnit();
    ~CcCtrlUnit() override;

    void setControlIndex (int index);
    void attach (juce::AudioProcessorValueTreeState& state);
    void readState (const juce::ValueTree& unitTree);
    void resetControl();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The target menu: "----------" (id 1), then "CC a - a+15" sub-menus of "CC m" (id m + 2). */
    static void fillTargetMenu (juce::ComboBox& box);

    KovaModulatableKnob& getKnob() noexcept { return valueKnob; }
    KovaComboBox& getTargetBox() noexcept { return targetBox; }
    juce::Slider& getRangeBox() noexcept { return rangeBox; }
    juce::Slider& getMinBox() noexcept { return minBox; }
    const juce::StringArray& getIds() const noexcept { return ids; }

private:
    void installTexts();

    SpinLockedShared<KovaCLAF_NumbLabel> numbLabelLaf;
    SpinLockedShared<KovaCLAF_CcMenu> menuLaf;
    SpinLockedShared<KovaCLAF_MinMaxNumbBoxSlider> numbBoxLaf;
    int controlIndex = 0;
    KovaComboBox targetBox;
    juce::Slider rangeBox, minBox;
    KovaModulatableKnob valueKnob;
    juce::StringArray ids;
    std::vector<std::unique_ptr<KovaSliderAttachment>> sliderAttachments;
    std::unique_ptr<KovaComboBoxAttachment> targetAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CcCtrlUnit)
};

/** Four controller slots side by side: page p holds controls 4p + 1 to 4p + 4. [message thread] */
class CcPageUnit : public KovaStrata2_GuiBase
{
public:
    CcPageUnit();

    void setPageIndex (int page);
    void attach (juce::AudioProcessorValueTreeState& state);
    void readState (const juce::ValueTree& unitTree);
    void resetControls();

    void paint (juce::Graphics&) override;
    void resized() override;

    CcCtrlUnit& getControl (int i) noexcept { return controls[(size_t) juce::jlimit (0, 3, i)]; }

private:
    int pageIndex = 0;
    std::array<CcCtrlUnit, 4> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CcPageUnit)
};

/** The page bar: buttons "1" and "2" over a hidden slider "CC Page" that carries the page to its
    parameter. A page set from outside lights its button without switching the page shown.
    [message thread] */
class CcPageButton : public KovaStrata2_GuiBase
{
public:
    CcPageButton();
    ~CcPageButton() override;

    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;

    int getCurrentPage() const noexcept { return currentPage; }
    juce::TextButton& getButton (int i) noexcept { return buttons[(size_t) juce::jlimit (0, 1, i)]; }
    juce::Slider& getPageSlider() noexcept { return pageSlider; }

private:
    SpinLockedShared<KovaCLAF_PageButton> pageLaf;
    int currentPage = 0;
    juce::Slider pageSlider;
    std::array<juce::TextButton, 2> buttons;
    juce::StringArray labels { "1", "2", "3", "4" };
    std::vector<std::unique_ptr<KovaSliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CcPageButton)
};

/** The MIDI CC unit: eight controller slots on two pages of a tabbed view without tabs, switched
    by the page bar. [message thread] */
class KovaMidiFX_CC : public KovaMidiFxPanelBase
{
public:
    explicit KovaMidiFX_CC (MidiFxCcData& data);
    ~KovaMidiFX_CC() override;

    void attachCcUnit (juce::AudioProcessorValueTreeState& state);
    /** Shows the page when there is a tab for it. */
    void showPage (int index);

    void resetUnit() override;
    void readUnitState (const juce::ValueTree& unitTree) override;
    void setUnitEnabled (bool on) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    CcPageButton& getPageBar() noexcept { return pageBar; }
    CcPageUnit& getPage (int i) noexcept { return pages[(size_t) juce::jlimit (0, 1, i)]; }
    juce::TabbedComponent& getTabs() noexcept { return tabs; }
    /** Control 0..7. */
    CcCtrlUnit& getControl (int i) noexcept { return getPage (i / 4).getControl (i % 4); }

private:
    SpinLockedShared<KovaCLAF_TabbedComp> tabbedLaf;
    CcPageButton pageBar;
    std::array<CcPageUnit, 2> pages;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtBottom };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_CC)
};
