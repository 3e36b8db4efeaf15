/*
 * Assembles the Acid rows and keeps them in step by sending binding, shifting, colours and layout
 * from one place. On a resize, layoutAreas() first cuts the panel into areas and computes the step
 * columns, then resized() hands the same columns to the rows and the LED strip, so a step lines up
 * from top to bottom. The rows hold their own values; a shift is a call to six of them with the
 * same direction.
 */
#include "gui/sequencers/acid/KovaQuilt2_AcidPanel.h"

KovaQuilt2_AcidPanel::KovaQuilt2_AcidPanel (juce::Value& enginePosition)
    : StepLockOwner (ownerKind),
      stepLed (enginePosition)
{
    for (auto* child : std::initializer_list<juce::Component*> { &pitchOct, &accentRow, &slideRow, &onOffRow, &lockRow, &probRow, &modRow })
        addAndMakeVisible (child);

    addAndMakeVisible (stepLed);
    stepLed.toBack();
    addAndMakeVisible (rndPanel);
    setOpaque (true);
}

void KovaQuilt2_AcidPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    pitchOct.attachParameters (state);
    accentRow.attachParameters (state, "seq_acc");
    slideRow.attachParameters (state, "seq_sld");
    onOffRow.attachParameters (state, "seq_on");
    lockRow.attachParameters (state, "seq_lock");
    probRow.attachParameters (state, "seq_prob", 1.0);
    modRow.attachParameters (state);
}

void KovaQuilt2_AcidPanel::shiftSteps (int direction)
{
    pitchOct.shiftSteps (direction);
    accentRow.shiftSteps (direction);
    slideRow.shiftSteps (direction);
    onOffRow.shiftSteps (direction);
    lockRow.shiftSteps (direction);
    probRow.shiftSteps (direction);
}

void KovaQuilt2_AcidPanel::visibilityChanged()
{
    probRow.enableValuePopups();
}

void KovaQuilt2_AcidPanel::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void KovaQuilt2_AcidPanel::applyColourScheme()
{
    for (auto* part : std::initializer_list<KovaStrata2_GuiBase*> { &stepLed, &rndPanel, &pitchOct, &accentRow, &slideRow,
                                                                     &onOffRow, &lockRow, &probRow, &modRow })
    {
        // The index goes in first, because a part looks up its colours with its own schemeIndex
        // when applyColourScheme() runs.
        part->schemeIndex = schemeIndex;
        part->applyColourScheme();
    }

    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();
    repaint();
}

void KovaQuilt2_AcidPanel::layoutAreas()
{
    const auto W = getWidth(), H = getHeight();
    // The order of the cuts matters, since each fraction applies to what is left. For 1000 x 550:
    // the area shrinks to 993 x 543, the left strip takes 37, the LED row 32, and 956 x 511
    // remains from x = 38, y = 33.
    auto area = juce::Rectangle<int> (1, 1, juce::jmax (W - 2, 0), juce::jmax (H - 2, 0));
    area.removeFromRight (juce::jmin ((int) ((float) area.getWidth() * 0.006f), area.getWidth()));
    area.removeFromBottom (juce::jmin (juce::jmax (1, (int) ((float) H * 0.01f)), area.getHeight()));

    leftStrip = area.removeFromLeft (juce::jmin ((int) ((float) area.getWidth() * 0.038f), area.getWidth()));
    ledArea = area.removeFromTop (juce::jmin ((int) ((float) area.getHeight() * 0.059f), area.getHeight()));
    ledArea.removeFromTop (1);

    const auto restW = area.getWidth();
    const auto c = (int) ((float) restW * 0.0615f);
    // Sixteen columns with fifteen one-pixel gaps are centred in the rest: restW = 956 gives c =
    // 58 and m = (956 - 928 - 15) / 2 = 6, so the first column starts at x = 44.
    const auto m = (restW - 16 * c - 15) / 2;

    columns.clearQuick();
    juce::Rectangle<int> column (area.getX() + m, area.getY(), juce::jmax (c, 0), area.getHeight());

    for (int k = 0; k < stepgrid::numSteps; ++k)
    {
        columns.add (column);
        column.setX (column.getRight() + 1);
    }

    ledArea = ledArea.withLeft (columns.getFirst().getX()).withRight (columns.getLast().getRight());
    ledArea.removeFromBottom (1);

    // m can be negative: restW = 700 gives c = 43 and m = -3 / 2 = -1, which puts the first column
    // inside the strip. The strip is then cut to end one pixel before it.
    if (leftStrip.getRight() >= columns.getFirst().getX())
        leftStrip.setRight (columns.getFirst().getX() - 1);

    const auto origin = juce::Point<int> (leftStrip.getRight(), columns.getFirst().getY());

    // Rows place their controls in local coordinates, so the columns are moved from panel to row
    // space; in the example above x = 44 becomes 6, as the row areas start at 38.
    for (auto& col : columns)
        col -= origin;

    pitchOctArea = area.removeFromTop (juce::jmin ((int) ((float) area.getHeight() * 0.41f), area.getHeight()));

    const auto G = juce::jmax (2, (int) ((float) H * 0.016f));
    // Measured once, before the toggle rows are cut, so the three get equal slices. Continuing the
    // example, 302 pixels remain below the pitch row: B = 40 and G = 8, which makes each toggle
    // row 32 high.
    const auto B = (int) ((float) area.getHeight() * 0.133f);
    const auto toggleRow = [&]
    {
        auto row = area.removeFromTop (juce::jmin (B, area.getHeight()));
        row.removeFromTop (juce::jmin (G, row.getHeight()));
        return row;
    };

    accentArea = toggleRow();
    slideArea = toggleRow();
    onOffArea = toggleRow();

    // Depends on onOffArea, so it has to follow the toggle rows. In the example the probability
    // row is 21 - 8 = 13 high, the modulation row 134 - 2 = 132, and the lock row gets the
    // remaining 27 less 1.
    probArea = area.removeFromTop (juce::jmin ((int) ((float) onOffArea.getHeight() * 0.68f), area.getHeight()));
    probArea.removeFromTop (juce::jmin (G, probArea.getHeight()));
    modArea = area.removeFromTop (juce::jmin ((int) ((float) area.getHeight() * 0.835f), area.getHeight()));
    modArea.removeFromTop (juce::jmin (2, modArea.getHeight()));
    lockArea = area;
    lockArea.removeFromTop (juce::jmin (1, lockArea.getHeight()));
}

void KovaQuilt2_AcidPanel::resized()
{
    layoutAreas();

    const std::pair<StepRowBase*, juce::Rectangle<int>> rows[] = {
        { &pitchOct, pitchOctArea }, { &accentRow, accentArea }, { &slideRow, slideArea }, { &onOffRow, onOffArea },
        { &probRow, probArea },      { &modRow, modArea },       { &lockRow, lockArea },   { &stepLed, ledArea }
    };

    for (const auto& [row, bounds] : rows)
    {
        // Columns go in before the bounds: a size change makes setBounds() call the row's
        // resized() at once, and that reads them.
        row->setColumnRects (columns);
        row->setBounds (bounds);
    }

    rndPanel.setBounds (leftStrip);
}
