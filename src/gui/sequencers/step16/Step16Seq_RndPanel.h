#pragma once

#include "gui/sequencers/steps/RndStripBase.h"
#include "gui/sequencers/steps/StepLedStrip.h"

/** The Step16 panel's step LEDs: the shared numbered strip. */
class Step16Seq_StepLedPanel : public StepLedStrip
{
public:
    using StepLedStrip::StepLedStrip;
};

/** The strip on the Step16 panel's left edge: eight "R" buttons (six placed) that ask the panel to
    randomise (left) or initialise (right), and the shift arrows. [message thread] */
class Step16Seq_RndPanel : public RndStripBase
{
public:
    static constexpr int numRndButtons = 8;

    Step16Seq_RndPanel();

    void resized() override;

private:
    void shiftOwner (int direction) override;
    void rndPressed (bool rightButton) override;
};
