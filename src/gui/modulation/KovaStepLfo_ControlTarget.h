#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** What the step-LFO rows and the control panel ask of the editor frame that holds them. The
    frame derives from this next to its component bases; the rows find it by walking their parent
    chain, and without one their actions do nothing. [message thread] */
class KovaStepLfo_ControlTarget
{
public:
    static constexpr int numSteps = 16;
    using StepCells = std::array<juce::Rectangle<int>, numSteps>;

    virtual ~KovaStepLfo_ControlTarget() = default;

    /** The step row's 16 columns, in the step row's coordinates: the rows below share its x. */
    virtual StepCells getStepCells() const = 0;

    /** Row 0 "Val", 1 "Wave", 2 "OnOff", 3 "Rate"; randomize false clears the row. */
    virtual void randomizeRow (int row, bool randomize, float amount) = 0;

    /** 0 shifts the window's steps one step to the left, anything else one step to the right. */
    virtual void shiftSteps (int direction) = 0;

    /** Opens the step-LFO preset menu. */
    virtual void showPresetMenu() = 0;

    /** Start or Size changed: the window dimming is redone once, 60 ms after the last change. */
    virtual void restartWindowTimer() = 0;

    /** The rate-mode toggle moved: 0 shows the rate menus, 1 the rate number boxes. */
    virtual void setStepRateMode (int mode) = 0;
};
