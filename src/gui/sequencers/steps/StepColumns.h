#pragma once

#include "gui/sequencers/steps/StepGrid.h"

namespace stepgrid
{
    /** The sixteen columns of a 16-step panel, width int (contentWidth x 0.0615) with 1-pixel gaps,
        centred in contentWidth right of the random strip, from top for height. The LED strip is
        made to span them exactly (one pixel shorter at the bottom); a strip they overlap is cut to
        end one pixel before them. Returned relative to the strip's right edge and top. */
    inline Columns layoutColumns (juce::Rectangle<int>& stripArea, juce::Rectangle<int>& ledArea, int contentWidth, int top, int height)
    {
        const auto cw = juce::jmax (0, (int) ((float) contentWidth * 0.0615f));
        const auto offset = (int) ((double) (contentWidth - 16 * cw - 15) / 2.0);
        juce::Rectangle<int> column (stripArea.getRight() + offset, top, cw, height);
        Columns columns;

        for (int k = 0; k < numSteps; ++k, column.setX (column.getRight() + 1))
            columns.add (column);

        ledArea = ledArea.withLeft (columns.getFirst().getX()).withRight (columns.getLast().getRight());
        ledArea.removeFromBottom (1);

        if (columns.getFirst().getX() <= stripArea.getRight())
            stripArea.setRight (columns.getFirst().getX() - 1);

        const juce::Point<int> origin (stripArea.getRight(), columns.getFirst().getY());

        for (auto& c : columns)
            c -= origin;

        return columns;
    }
}
