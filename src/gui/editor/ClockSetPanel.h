#pragma once

#include "gui/editor/ClockTypeButton.h"
#include "gui/kit/KovaComboBox.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_EditorButtons.h"
#include "gui/kit/laf/KovaCLAF_MenuStyles.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/controls/KitSlider.h"
#include "gui/kit/ParameterAttachments.h"

/** The clock bar of the sequencer area: the "Clock" caption, the step length "8/1".."1/64", the
    clock type, the output MIDI channel and the host start-position tick box, bound to "seq_clock",
    "seq_clktype", "seq_midich" and "seq_clkstrthostsync". [message thread] */
class ClockSetPanel : public juce::Component
{
public:
    ClockSetPanel();
    ~ClockSetPanel() override;

    /** Binds (or rebinds) the four controls and installs the clock's value texts. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The clock's text for a parameter value: the step length name, the index clamped to 0..9. */
    static juce::String clockText (double value);

    juce::Label& getCaption() noexcept { return caption; }
    juce::Slider& getClockControl() noexcept { return clockControl; }
    ClockTypeButton& getClockTypeSelector() noexcept { return clockType; }
    juce::ToggleButton& getHostSyncBox() noexcept { return hostSync; }
    KovaComboBox& getChannelBox() noexcept { return channelBox; }

private:
    SpinLockedShared<ThemePalette> palette;
    SpinLockedShared<KovaCLAF_NumbBoxSliderNoLabel> numbBoxLook;
    SpinLockedShared<KovaCLAF_MacroButtonLabel> captionLook;
    SpinLockedShared<KovaCLAF_TickButton> tickLook;
    SpinLockedShared<KovaCLAF_SeqStepMenu> menuLook;

    juce::Label caption;
    KitSlider clockControl;
    ClockTypeButton clockType;
    juce::ToggleButton hostSync;
    KovaComboBox channelBox { "Sets the output midi channel" };

    std::unique_ptr<KovaSliderAttachment> clockAttachment;
    std::unique_ptr<KovaButtonAttachment> hostSyncAttachment;
    std::unique_ptr<KovaComboBoxAttachment> channelAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClockSetPanel)
};
