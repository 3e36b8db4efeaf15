#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/sequencers/steps/StepGrid.h"

/** What the 16-step rows share: the owner's column grid, copied in before every layout, and a
    background fill. [message thread] */
class StepRowBase : public KovaStrata2_GuiBase
{
public:
    /** Replaces this row's columns with a copy of the owner's (its own array: no effect). */
    void setColumnRects (const stepgrid::Columns& newColumns)
    {
        if (&newColumns != &columns)
            columns = newColumns;
    }

    const stepgrid::Columns& getColumnRects() const noexcept { return columns; }

    void paint (juce::Graphics& g) override { g.fillAll (getBackgroundColour()); }

protected:
    juce::Rectangle<int> cellFor (int index) const { return stepgrid::cell (columns, index, 0, getHeight()); }

    stepgrid::Columns columns;
};
