/*
 * Joins two rows of eight step units into one sixteen-step panel and moves a light along them as
 * the sequencer plays. The position comes in through a juce::Value tied to the engine's; each
 * change lights the new step and darkens the one remembered from before. Parameters and colour
 * schemes travel from the panel to the rows and on to their units. Steps count 0 to 15 in the
 * panel but 0 to 7 within a row.
 */
#include "gui/sequencers/dark/KovaQuilt2_DarkPanel.h"

DarkSeq_UpperBottomPanel::DarkSeq_UpperBottomPanel (bool upper)
    : isUpperRow (upper),
      rndPanel (upper)
{
    for (auto& unit : units)
        addAndMakeVisible (unit);

    addAndMakeVisible (rndPanel);
    setOpaque (true);
}

void DarkSeq_UpperBottomPanel::setStepNumbers()
{
    // Must agree with the mapping in attachParameters, or a unit would show another step's number
    // than it edits. Unit 3 of the lower row is step 11 and reads "12".
    for (int i = 0; i < numUnits; ++i)
        units[(size_t) i].setStepIndex (isUpperRow ? i : i + numUnits);
}

void DarkSeq_UpperBottomPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numUnits; ++i)
        units[(size_t) i].attachParameters (state, isUpperRow ? i : i + numUnits);
}

void DarkSeq_UpperBottomPanel::setDarkStepLed (int index, bool on)
{
    // A negative index darkens the whole row whatever the flag says; an index past the end acts on
    // the last unit.
    if (index >= 0)
    {
        units[(size_t) juce::jmin (index, numUnits - 1)].setLedLit (on);
        return;
    }

    for (auto& unit : units)
        unit.setLedLit (false);
}

void DarkSeq_UpperBottomPanel::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void DarkSeq_UpperBottomPanel::resized()
{
    const auto W = getWidth(), H = getHeight();
    auto r = getLocalBounds().reduced ((int) ((float) W * 0.008f), (int) ((float) H * 0.041f));
    rndPanel.setBounds (r.removeFromLeft ((int) ((float) r.getWidth() * 0.07f)));
    r.removeFromLeft (juce::jmin (r.getWidth(), 1));

    const auto uw = (int) ((float) r.getWidth() * 0.111f);
    const auto gap = (int) ((float) r.getWidth() * 0.013f);
    // Centres the units by sharing out what truncation left over. For 800 pixels, uw is 88 and gap
    // 10, so 800 - 704 - 70 leaves 26 and the offset is 13.
    const auto offset = (int) ((double) (r.getWidth() - 8 * uw - 7 * gap) * 0.5);

    for (int i = 0; i < numUnits; ++i)
        units[(size_t) i].setBounds (r.getX() + offset + i * (uw + gap), r.getY(), juce::jmax (uw, 0), r.getHeight());
}

void DarkSeq_UpperBottomPanel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();

    for (auto* part : std::initializer_list<KovaStrata2_GuiBase*> { &units[0], &units[1], &units[2], &units[3], &units[4],
                                                                     &units[5], &units[6], &units[7], &rndPanel })
    {
        part->schemeIndex = schemeIndex;
        part->applyColourScheme();
    }

    repaint();
}

//==============================================================================
KovaQuilt2_DarkPanel::KovaQuilt2_DarkPanel (juce::Value& enginePosition)
{
    positionValue.referTo (enginePosition);
    positionValue.addListener (this);
    addAndMakeVisible (upperRow);
    addAndMakeVisible (lowerRow);
    upperRow.setStepNumbers();
    lowerRow.setStepNumbers();
    setOpaque (true);
}

KovaQuilt2_DarkPanel::~KovaQuilt2_DarkPanel()
{
    positionValue.removeListener (this);
}

void KovaQuilt2_DarkPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    upperRow.attachParameters (state);
    lowerRow.attachParameters (state);
    attachKnobRange (state);
}

void KovaQuilt2_DarkPanel::attachKnobRange (juce::AudioProcessorValueTreeState& state)
{
    // Dropping the old attachment first keeps two of them from being bound to the slider at once
    // while the new one is made.
    knobRangeAttachment.reset();
    knobRangeAttachment = makeAttachmentIfPresent<KovaSliderAttachment> (state, "darkseq_knobrng", knobRangeSlider);
}

void KovaQuilt2_DarkPanel::valueChanged (juce::Value&)
{
    // lastLitStep is left alone here, so it still names the LED that was lit when the panel was
    // hidden, and the next change on screen can darken it.
    if (! isShowing())
        return;

    const auto p = positionValue.toString().getIntValue();
    // Everything below -1 counts as -1, no step, and everything above 15 as the last step.
    const auto b = p < -1 ? -1 : juce::jmin (p, 15);
    const auto rowOf = [this] (int step) -> DarkSeq_UpperBottomPanel& { return getRow (step < 8); };

    // From step 7 to 8 this lights unit 0 of the lower row and then darkens unit 7 of the upper
    // one. A repeated position touches no LED.
    if (b >= 0 && b != lastLitStep)
    {
        rowOf (b).setDarkStepLed (b % 8, true);

        if (lastLitStep >= 0)
            rowOf (lastLitStep).setDarkStepLed (lastLitStep % 8, false);
    }
    else if (b != lastLitStep)
    {
        // Reached when the position turns to -1 after a lit step; both rows are cleared in full.
        upperRow.setDarkStepLed (-1, false);
        lowerRow.setDarkStepLed (-1, false);
    }

    lastLitStep = b;
}

void KovaQuilt2_DarkPanel::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
    g.setColour (getBackgroundColour().brighter (0.35f));
    g.strokePath (frame, juce::PathStrokeType (1.5f));
}

void KovaQuilt2_DarkPanel::resized()
{
    const auto W = (double) getWidth(), H = (double) getHeight();
    const auto mx = juce::jmax (0.005 * W, 1.0);
    const auto my = juce::jmax (0.025 * H / 2.0, 1.0);
    // At 1000 x 400 both margins are 5, so the upper frame is 990 x 190 at (5, 5), and the lower
    // one is the same shape 200 further down.
    const juce::Rectangle<double> upper (mx, my, juce::jmax (W - 2.0 * mx, 0.0), juce::jmax (H / 2.0 - 2.0 * my, 0.0));
    const auto lower = upper.translated (0.0, H / 2.0);

    // The rows sit 2 pixels inside their frames. The 1.5 pixel stroke reaches only 0.75 inwards,
    // so the opaque rows do not cover it.
    const auto rowBounds = [] (juce::Rectangle<double> f)
    {
        return juce::Rectangle<int> (juce::roundToInt (f.getX() + 2.0), juce::roundToInt (f.getY() + 2.0),
                                     juce::roundToInt (juce::jmax (f.getWidth() - 4.0, 0.0)),
                                     juce::roundToInt (juce::jmax (f.getHeight() - 4.0, 0.0)));
    };

    upperRow.setBounds (rowBounds (upper));
    lowerRow.setBounds (rowBounds (lower));

    // The path is kept for paint, and without the clear each resize would add two more outlines to
    // the old ones.
    frame.clear();
    frame.addRoundedRectangle (upper.toFloat(), 2.0f);
    frame.addRoundedRectangle (lower.toFloat(), 2.0f);
}

void KovaQuilt2_DarkPanel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();

    for (auto* row : { &upperRow, &lowerRow })
    {
        row->schemeIndex = schemeIndex;
        row->applyColourScheme();
    }

    repaint();
}
