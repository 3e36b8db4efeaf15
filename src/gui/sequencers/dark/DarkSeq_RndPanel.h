#pragma once

#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/sequencers/steps/RndStripBase.h"

/** The strip on the left of a Dark row: labelled "R" buttons for "Pitch", "Button1", "Button2"
    (and "All" in the upper row), a "Range" slider under "Pitch", and the shift arrows in the
    lower row. None of them acts on the steps yet: the buttons only find the editor and the slider
    is bound to nothing. [message thread] */
class DarkSeq_RndPanel : public RndStripBase
{
public:
    static constexpr int numRows = 4;

    explicit DarkSeq_RndPanel (bool isUpperRow);
    ~DarkSeq_RndPanel() override;

    void resized() override;
    void applyColourScheme() override;

    juce::Label& getLabel (int i) noexcept { return labels[(size_t) i]; }
    juce::Slider& getRangeSlider() noexcept { return rangeSlider; }

    const bool isUpperRow;

private:
    void shiftOwner (int direction) override;
    void rndPressed (bool rightButton) override;

    SpinLockedShared<KovaCLAF_NumbBoxSliderNoLabel> numbBoxLaf;
    SpinLockedShared<KovaCLAF_ParamLabel> paramLabelLaf;
    std::array<juce::Label, numRows> labels;
    juce::Slider rangeSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DarkSeq_RndPanel)
};
