/*
 * Joins the rows of a sixteen-step editor into one panel that binds, shifts, colours and places
 * them together. The rows share one set of column rectangles, computed in layoutChildren and
 * handed out before the rows are sized, so that a step lines up from top to bottom. The strip at
 * the left finds this panel as its parent and calls shiftSteps, which moves the rows in turn under
 * the panel lock.
 */
#include "gui/sequencers/m5816/KovaQuilt2_M5816Panel.h"

#include "gui/kit/KitHost.h"
#include "gui/sequencers/steps/StepColumns.h"

KovaQuilt2_M5816Panel::KovaQuilt2_M5816Panel (juce::Value& enginePosition)
    : StepLockOwner (ownerKind),
      stepLed (enginePosition)
{
    for (auto* child : std::initializer_list<juce::Component*> { &pitchRow, &octRow, &skipRow, &veloRow, &gateRow, &stepActRow,
                                                                 &slideRow, &onOffRow, &lockRow, &probRow, &stepLed, &rndPanel })
        addAndMakeVisible (child);

    setOpaque (true);
}

void KovaQuilt2_M5816Panel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    pitchRow.attachParameters (state);
    slideRow.attachParameters (state, "m5816_sld");
    skipRow.attachParameters (state, "m5816_skip");
    onOffRow.attachParameters (state, "m5816_on");
    lockRow.attachParameters (state, "m5816_lock");
    octRow.attachParameters (state, "m5816_oct", 0.0);
    veloRow.attachParameters (state, "m5816_velo", 0.625);
    gateRow.attachParameters (state, "m5816_gate", 0.5);
    probRow.attachParameters (state, "m5816_prob", 1.0);

    // The step actions have no single id prefix here; each unit binds its own parameters from its
    // zero-based step index.
    for (int i = 0; i < stepgrid::numSteps; ++i)
        stepActRow.getUnit (i).attachParameters (state, i);
}

void KovaQuilt2_M5816Panel::shiftSteps (int direction)
{
    // Re-entrant: the lock row's buttons write their flags under the same lock during the shift.
    const juce::ScopedLock sl (panelLock);

    // The pitch knobs are rotated through a separate set of records. Reading is finished before
    // writing starts, so no knob takes a value that has already been moved.
    auto records = pitchrow::readRecords (pitchRow.getKnobs());
    stepgrid::rotate (records, direction);
    pitchrow::writeRecords (pitchRow.getKnobs(), records);

    // The other rows rotate themselves by the same direction. A row added to the panel must be
    // added here too, or its values would stay behind while the rest of the step moves.
    octRow.shiftSteps (direction);
    veloRow.shiftSteps (direction);
    gateRow.shiftSteps (direction);
    stepActRow.shiftSteps (direction);
    skipRow.shiftSteps (direction);
    slideRow.shiftSteps (direction);
    onOffRow.shiftSteps (direction);
    probRow.shiftSteps (direction);
    lockRow.shiftSteps (direction);
}

void KovaQuilt2_M5816Panel::randomiseSteps()
{
    juce::ignoreUnused (findParentComponentOfClass<KitHost>());
}

void KovaQuilt2_M5816Panel::initialiseSteps()
{
    juce::ignoreUnused (findParentComponentOfClass<KitHost>());
}

void KovaQuilt2_M5816Panel::visibilityChanged()
{
    probRow.enableValuePopups();
}

void KovaQuilt2_M5816Panel::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void KovaQuilt2_M5816Panel::applyColourScheme()
{
    for (auto* part : std::initializer_list<KovaStrata2_GuiBase*> { &stepLed, &rndPanel, &pitchRow, &skipRow, &slideRow, &onOffRow,
                                                                     &lockRow, &octRow, &veloRow, &gateRow, &stepActRow, &probRow })
    {
        // The index goes in first because a part looks up its colours with its own schemeIndex
        // when applyColourScheme runs.
        part->schemeIndex = schemeIndex;
        part->applyColourScheme();
    }

    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();
    repaint();
}

void KovaQuilt2_M5816Panel::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    // x, y, w and h are the space still free, and each part taken moves y or x on and shrinks h or
    // w. The jmin and jmax calls keep the sizes from going negative in a tiny panel. At 1000 by
    // 500 the free area starts as 993 by 493.
    auto x = 1, y = 1, w = juce::jmax (0, W - 2), h = juce::jmax (0, H - 2);
    w -= juce::jmin (w, (int) ((float) w * 0.006f));
    h -= juce::jmin (h, juce::jmax (1, (int) ((float) H * 0.01f)));

    const auto s = juce::jmin (w, (int) ((float) w * 0.038f));
    rndArea = { x, y, s, h };
    x += s;
    w -= s;

    const auto l = juce::jmin (h, (int) ((float) h * 0.053f));
    ledArea = juce::Rectangle<int> (x, y, w, l).withTrimmedTop (1);
    y += l;
    h -= l;

    columns = stepgrid::layoutColumns (rndArea, ledArea, w, y, h);

    // The rows need the columns before the setBounds calls here and in resized(), since sizing a
    // row can run its own resized(), which reads them.
    for (auto* row : std::initializer_list<StepRowBase*> { &pitchRow, &octRow, &veloRow, &gateRow, &stepActRow, &slideRow,
                                                            &skipRow, &onOffRow, &probRow, &lockRow, &stepLed })
        row->setColumnRects (columns);

    const auto p = juce::jmin (h, (int) ((float) h * 0.32f));
    pitchArea = { x, y, w, p };
    y += p;
    h -= p;

    // r and g are fixed before the loop, so the octave, velocity and gate rows come out equal
    // although h shrinks. With h 318 and H 500 they take 34 each, of which the top 8 are gap.
    const auto r = juce::jmax (0, (int) ((float) h * 0.11f));
    const auto g = juce::jmax (2, (int) ((float) H * 0.017f));

    for (auto* row : { &octRow, &veloRow, &gateRow })
    {
        const auto t = juce::jmin (r, h);
        row->setBounds (x, y + g, w, juce::jmax (0, t - g));
        y += t;
        h -= t;
    }

    {
        const auto t = juce::jmin ((int) ((float) r * 1.76f), h);
        // The step actions get a margin above and below instead of the gap g. For r 34, t is 59, k
        // is 5 and b is 49; the row drops one more pixel and loses it in height, so it is 48 high.
        const auto k = (int) ((float) t * 0.09f);
        const auto b = juce::jmax (0, t - 2 * k);
        stepActRow.setBounds (x, y + k + juce::jmin (1, b), juce::jmax (0, w), b - juce::jmin (1, b));
        y += t;
        h -= t;
    }

    const auto takeRow = [&] (int height)
    {
        const auto t = juce::jmin (height, h);
        const auto area = juce::Rectangle<int> (x, y, w, t).withTrimmedTop (juce::jmin (g, t));
        y += t;
        h -= t;
        return area;
    };

    // q is taken once, before takeRow lowers h, to give three equal toggle rows. With h 157 it is
    // 36, which leaves 28 visible under a gap of 8. The probability row is sized from that visible
    // 28 and takes 19, and the lock row gets the remaining 30 less its gap.
    const auto q = (int) ((float) h * 0.23f);
    slideArea = takeRow (q);
    skipArea = takeRow (q);
    onOffArea = takeRow (q);
    probArea = takeRow ((int) ((float) onOffArea.getHeight() * 0.69f));
    lockArea = juce::Rectangle<int> (x, y, w, h).withTrimmedTop (juce::jmin (g, h));
}

void KovaQuilt2_M5816Panel::resized()
{
    layoutChildren();
    pitchRow.setBounds (pitchArea);
    skipRow.setBounds (skipArea);
    slideRow.setBounds (slideArea);
    onOffRow.setBounds (onOffArea);
    lockRow.setBounds (lockArea);
    stepLed.setBounds (ledArea);
    rndPanel.setBounds (rndArea);
    probRow.setBounds (probArea);
}
