#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/controls/KovaModulatableNumbBox.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"

/** A caption over a modulatable percent box with two modulation slots: one of the Hexa panel's
    three probabilities. The owner binds the box. [message thread] */
class HexaSeq_NumbBox : public KovaStrata2_GuiBase
{
public:
    HexaSeq_NumbBox (const juce::String& caption, const juce::String& tooltip);
    ~HexaSeq_NumbBox() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    juce::Label& getCaption() noexcept { return caption; }

private:
    SpinLockedShared<KovaCLAF_SecLabel3> captionLaf;
    juce::Label caption;

public:
    /** A name the box's look does not know ("----") shows the value as whole percent. */
    KovaModulatableNumbBox box { "----", 2 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HexaSeq_NumbBox)
};
