/*
 * Assembles the Step16 editor from its rows and passes parameters, shifts, colours and sizes on to
 * them. On a resize, layoutRows cuts the panel into areas and gives the rows one common set of
 * columns, so that the controls of a step line up; some rows are placed there and the others in
 * resized from the stored areas. A shift sends one direction to the rows that take part, under the
 * panel's lock, so their values for a step move together.
 */
#include "gui/sequencers/step16/KovaQuilt2_Step16Panel.h"

#include "gui/kit/KitHost.h"
#include "gui/sequencers/steps/StepColumns.h"

KovaQuilt2_Step16Panel::KovaQuilt2_Step16Panel (juce::Value& enginePosition)
    : StepLockOwner (ownerKind),
      stepLed (enginePosition)
{
    for (auto* child : std::initializer_list<juce::Component*> { &pitchRow, &octRow, &veloRow, &gateRow, &stepActRow,
                                                                 &lockRow, &probRow, &stepLed, &rndPanel })
        addAndMakeVisible (child);

    setOpaque (true);
}

void KovaQuilt2_Step16Panel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    pitchRow.attachParameters (state);
    lockRow.attachParameters (state, "step16_lock");
    octRow.attachParameters (state, "step16_oct", 0.0);
    veloRow.attachParameters (state, "step16_velo", 0.625);
    gateRow.attachParameters (state, "step16_gate", 0.5);
    probRow.attachParameters (state, "step16_prob", 1.0);

    // Unlike the other rows, the step actions are bound unit by unit, with a zero-based index.
    for (int i = 0; i < stepgrid::numSteps; ++i)
        stepActRow.getUnit (i).attach (state, i);
}

void KovaQuilt2_Step16Panel::shiftSteps (int direction)
{
    // Re-entrant: the lock row's buttons write their flags under the same lock during the shift.
    const juce::ScopedLock sl (panelLock);

    // The pitch row is rotated from here: its records are copied out, rotated as a whole and
    // written back, so no knob is overwritten before it has been read.
    auto records = pitchrow::readRecords (pitchRow.getKnobs());
    stepgrid::rotate (records, direction);
    pitchrow::writeRecords (pitchRow.getKnobs(), records);

    octRow.shiftSteps (direction);
    veloRow.shiftSteps (direction);
    gateRow.shiftSteps (direction);

    {
        // The step actions stay where they are.
        const juce::ScopedLock rowLock (stepActRow.getLock());
    }

    lockRow.shiftSteps (direction);
    probRow.shiftSteps (direction);
}

void KovaQuilt2_Step16Panel::randomiseSteps()
{
    juce::ignoreUnused (findParentComponentOfClass<KitHost>());
}

void KovaQuilt2_Step16Panel::initialiseSteps()
{
    juce::ignoreUnused (findParentComponentOfClass<KitHost>());
}

void KovaQuilt2_Step16Panel::visibilityChanged()
{
    // Runs when the panel is hidden as well as when it is shown.
    probRow.enableValuePopups();
}

void KovaQuilt2_Step16Panel::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void KovaQuilt2_Step16Panel::applyColourScheme()
{
    for (auto* part : std::initializer_list<KovaStrata2_GuiBase*> { &stepLed, &rndPanel, &pitchRow, &lockRow, &octRow,
                                                                     &veloRow, &gateRow, &stepActRow, &probRow })
    {
        // The index goes first, because a part picks its colours by it in the call that follows.
        part->schemeIndex = schemeIndex;
        part->applyColourScheme();
    }

    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();
    repaint();
}

// Works from the top down, each slice taken from what the previous ones left, so the order of the
// cuts determines the sizes. For 1000 x 450 the rnd strip is 37 px wide, the LEDs take 23 px, the
// pitch row 155, the three box rows 33 each and the step actions 131. All sizes are clamped at
// zero for a panel too small to hold them.
void KovaQuilt2_Step16Panel::layoutRows()
{
    const auto W = getWidth(), H = getHeight();
    auto area = juce::Rectangle<int> (1, 1, juce::jmax (0, W - 2), juce::jmax (0, H - 2));
    area.removeFromRight ((int) ((float) area.getWidth() * 0.006f));
    area.removeFromBottom (juce::jmax (1, (int) ((float) H * 0.01f)));

    rndArea = area.removeFromLeft ((int) ((float) area.getWidth() * 0.038f));
    const auto contentX = area.getX(), contentW = area.getWidth();
    ledArea = area.removeFromTop ((int) ((float) area.getHeight() * 0.053f));
    ledArea.removeFromTop (1);

    columns = stepgrid::layoutColumns (rndArea, ledArea, contentW, area.getY(), area.getHeight());

    // The columns must be set before any row gets its bounds, since rows read them when they are
    // resized.
    for (auto* row : std::initializer_list<StepRowBase*> { &pitchRow, &octRow, &veloRow, &gateRow, &stepActRow, &probRow, &lockRow, &stepLed })
        row->setColumnRects (columns);

    pitchArea = area.removeFromTop ((int) ((float) area.getHeight() * 0.37f)).withX (contentX).withWidth (contentW);

    // Measured once, before the box rows are cut, so that all three get the same height.
    const auto rowH = (int) ((float) area.getHeight() * 0.125f);
    const auto gap = juce::jmax (2, (int) ((float) H * 0.014f));

    for (auto* row : { &octRow, &veloRow, &gateRow })
    {
        const auto slice = area.removeFromTop (juce::jmin (rowH, area.getHeight()));
        row->setBounds (contentX, slice.getY() + gap, contentW, juce::jmax (0, slice.getHeight() - gap));
    }

    auto actSlice = area.removeFromTop ((int) ((float) area.getHeight() * 0.79f));
    const auto actBottom = actSlice.getBottom();
    actSlice.removeFromTop (juce::jmin (gap, actSlice.getHeight()));
    stepActRow.setBounds (actSlice);

    // Reads the height octRow received in the loop above, so the box rows must be placed first. In
    // the 450 px example that is 27 px, which gives 16 px here.
    const auto probHeight = juce::jmin (area.getHeight(), juce::roundToInt ((float) octRow.getHeight() * 0.6f));
    probArea = { contentX, actBottom, contentW, juce::jmax (0, probHeight) };
    // The lock row starts where the probability row ends and runs down to H - 1, taking in the
    // strip cut off the bottom earlier. In the example it starts at 425 and, after a 6 px gap,
    // keeps 18 px.
    const auto lockTop = juce::jmin (probArea.getBottom(), H - 1);
    probArea.removeFromTop (juce::jmin (gap, probArea.getHeight()));

    lockArea = { contentX, lockTop, contentW, juce::jmax (0, H - 1 - lockTop) };
    lockArea.removeFromTop (juce::jmin (gap, lockArea.getHeight()));
}

void KovaQuilt2_Step16Panel::resized()
{
    layoutRows();
    pitchRow.setBounds (pitchArea);
    lockRow.setBounds (lockArea);
    stepLed.setBounds (ledArea);
    rndPanel.setBounds (rndArea);
    probRow.setBounds (probArea);
}
