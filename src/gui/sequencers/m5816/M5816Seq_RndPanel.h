#pragma once

#include "gui/sequencers/steps/RndStripBase.h"

/** The strip on the M5816 panel's left edge: nine "R" buttons that ask the panel to randomise
    (left) or initialise (right), and the shift arrows on top. [message thread] */
class M5816Seq_RndPanel : public RndStripBase
{
public:
    static constexpr int numRndButtons = 9;

    M5816Seq_RndPanel();

    void resized() override;

private:
    void shiftOwner (int direction) override;
    void rndPressed (bool rightButton) override;
};
