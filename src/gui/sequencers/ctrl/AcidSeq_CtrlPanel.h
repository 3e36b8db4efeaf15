#pragma once

#include "gui/sequencers/ctrl/SeqCtrlStripBase.h"

/** The Acid sequencer's control strip: the direction selector over four rows of knobs
    (shuffle and pitch shift, start and size, velocity and gate, accent and reset). [message thread] */
class AcidSeq_CtrlPanel : public SeqCtrlStripBase
{
public:
    AcidSeq_CtrlPanel();

    void resized() override;

    SeqDirButton& getDirectionButton() noexcept { return directionButton; }

private:
    void attachSelectors (juce::AudioProcessorValueTreeState&) override;

    SeqDirButton directionButton;
};
