#pragma once

#include "gui/modulation/KovaStepLfo_ControlTarget.h"

#include <vector>

/** Stands where the step-LFO frame will: it hands out step cells of 29 x 88 every 31 pixels
    (from x 10) and records what the rows and the control panel ask of it. */
struct StepLfoFakeFrame : public juce::Component, public KovaStepLfo_ControlTarget
{
    struct RowCall
    {
        int row;
        bool randomize;
        float amount;
    };

    StepCells getStepCells() const override
    {
        StepCells cells;

        for (int i = 0; i < numSteps; ++i)
            cells[(size_t) i] = { 10 + 31 * i, 0, 29, 88 };

        return cells;
    }

    void randomizeRow (int row, bool randomize, float amount) override { rowCalls.push_back ({ row, randomize, amount }); }
    void shiftSteps (int direction) override { shifts.push_back (direction); }
    void showPresetMenu() override { ++presetMenus; }
    void restartWindowTimer() override { ++windowTimerStarts; }
    void setStepRateMode (int mode) override { rateModes.push_back (mode); }

    std::vector<RowCall> rowCalls;
    std::vector<int> shifts, rateModes;
    int presetMenus = 0, windowTimerStarts = 0;
};
