/*
 * Builds two controls around the same kind of modulation slot: a slider used as a number box with
 * slots at its right, and a bare pair of slots. Both bind their slots to parameter ids formed from
 * a base id plus fixed suffixes. In both, resized first lets layoutChildren refill slotAreas, then
 * hands those rectangles to the slots by index. The slot count or orientation is fixed at
 * construction and decides the layout.
 */
#include "gui/kit/controls/KovaModulatableNumbBox.h"
#include "gui/kit/ParameterAttachments.h"

KovaModulatableNumbBox::KovaModulatableNumbBox (juce::String name, int slots)
    : boxName (std::move (name)), slotCount (slots)
{
    addAndMakeVisible (numberBox);

    if (&numberBox.getLookAndFeel() != &numbBoxLaf.get())
        numberBox.setLookAndFeel (&numbBoxLaf.get());

    // Uses the member because the constructor's argument has already been moved from.
    numberBox.setName (boxName);
    numberBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    numberBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // JUCE measures these angles clockwise from the top, so the sweep runs from 234 to 486
    // degrees, 252 in all, and a drag stops at either end.
    numberBox.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    numberBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    numberBox.setPopupMenuEnabled (true);
    numberBox.setOpaque (true);
    numberBox.setColour (juce::Slider::backgroundColourId, (*themePalette)[5 + schemeIndex]);

    // The cap keeps the index inside the two-element array. A slot passed over here is still built
    // but never becomes a visible child.
    for (int i = 0; i < juce::jmin (slotCount, 2); ++i)
    {
        addAndMakeVisible (modSlots[(size_t) i]);
        modSlots[(size_t) i].setBackgroundColour ((*themePalette)[5 + schemeIndex]);
    }

    setOpaque (true);
}

KovaModulatableNumbBox::~KovaModulatableNumbBox()
{
    knobAttachment.reset();
    numberBox.setLookAndFeel (nullptr);
}

void KovaModulatableNumbBox::attachModulatableNumbBox (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // The old attachment must let go of the slider before another is bound to it; assigning alone
    // would let the two overlap.
    knobAttachment.reset();
    knobAttachment = makeAttachmentIfPresent<KovaSliderAttachment> (state, id, numberBox);
    modSlots[0].attachModSlot (state, id + "_modsrc1", id + "_moddep1");

    // A box with one slot leaves the second pair of companion parameters unbound.
    if (slotCount == 2)
        modSlots[1].attachModSlot (state, id + "_modsrc2", id + "_moddep2");
}

void KovaModulatableNumbBox::applyLookAndFeel()
{
    // Replaces the look set by the constructor; calling it again changes nothing, and no method
    // here switches back.
    if (&numberBox.getLookAndFeel() != &minMaxNumbBoxLaf.get())
        numberBox.setLookAndFeel (&minMaxNumbBoxLaf.get());
}

void KovaModulatableNumbBox::setBackgroundColour (juce::Colour c)
{
    knobBackgroundColour = c;
    numberBox.setColour (juce::Slider::backgroundColourId, c);

    // Covers both built slots, including one that is not shown.
    for (auto& slot : modSlots)
        slot.setBackgroundColour (c);

    repaint();
}

void KovaModulatableNumbBox::setModKnobOutlineColour (juce::Colour c)
{
    for (auto& slot : modSlots)
        slot.setOutlineColour (c);
}

void KovaModulatableNumbBox::resetModulation (double value)
{
    numberBox.setValue (value, juce::sendNotificationSync);

    for (auto& slot : modSlots)
    {
        slot.setDepth (0.0);
        slot.setSource (0.0);
    }
}

void KovaModulatableNumbBox::setPartValue (int part, double value)
{
    // Depths are set whether or not the slot has a source, unlike in
    // KovaModulatableKnob::setPartValue, and the sources have part numbers of their own here.
    switch (part)
    {
        case 0: numberBox.setValue (value, juce::sendNotificationSync); break;
        case 1: modSlots[0].setDepth (value); break;
        case 2: modSlots[1].setDepth (value); break;
        case 3: modSlots[0].setSource (value); break; // setSource refreshes the slot
        case 4: modSlots[1].setSource (value); break;
        default: break;
    }
}

void KovaModulatableNumbBox::paint (juce::Graphics& g)
{
    g.fillAll (knobBackgroundColour);
}

void KovaModulatableNumbBox::resized()
{
    layoutChildren();
    numberBox.setBounds (boxArea);

    // Bounded by the areas the layout produced, so a slot without one keeps its old bounds.
    for (int i = 0; i < slotAreas.size(); ++i)
        modSlots[(size_t) i].setBounds (slotAreas[i]);
}

void KovaModulatableNumbBox::layoutChildren()
{
    const auto W = getWidth();
    const auto H = getHeight();
    layoutBounds = { 0, 0, W, H };
    layoutWidth = W;
    layoutHeight = H;
    boxArea = { 0, 0, W, H };
    slotAreas.clear();

    if (slotCount == 2)
    {
        // The slots claim their share first and the box gets what is left, down to nothing when W
        // is small. For W 100 and H 22: q 41, box 59 wide, slots 17 by 20 at x 61 and 79.
        const auto q = juce::jmin (W, (int) (1.9 * H));
        boxArea = { 0, 0, W - q, H };
        const auto w = juce::jmax (0, (int) (0.45 * juce::jmax (0, q - 2)));
        const auto h = juce::jmax (0, H - 2);
        slotAreas.add ({ W - q + 2, 1, w, h });
        slotAreas.add ({ W - q + 2 + w + 1, 1, w, h });
    }
    else if (slotCount == 1)
    {
        // One nearly square slot. For W 100 and H 22: q 22, r 77, of which 3 pixels become a gap,
        // so the box is 74 wide and the slot is 20 by 20 at x 78.
        const auto q = juce::jmin (W - 1, H);
        const auto r = W - 1 - q;
        boxArea = { 0, 0, r - juce::jmin (r, (int) (0.05 * r)), H };
        slotAreas.add ({ W - q, 1, juce::jmax (0, q - 2), juce::jmax (0, H - 2) });
    }
}

//==============================================================================
KovaPairOfModKnobs::KovaPairOfModKnobs (bool sideBySideLayout) : sideBySide (sideBySideLayout)
{
    for (auto& slot : modSlots)
    {
        addAndMakeVisible (slot);
        slot.setBackgroundColour ((*themePalette)[5 + schemeIndex]);
    }

    // An opaque component must cover its whole area; paint does so by filling it, which holds as
    // long as the background colour has no transparency.
    setOpaque (true);
}

void KovaPairOfModKnobs::attachPairOfModKnobs (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    modSlots[0].attachModSlot (state, id + "_modsrc1", id + "_moddep1");
    modSlots[1].attachModSlot (state, id + "_modsrc2", id + "_moddep2");
}

void KovaPairOfModKnobs::setModKnobOutlineColour (juce::Colour c)
{
    for (auto& slot : modSlots)
        slot.setOutlineColour (c);

    repaint();
}

void KovaPairOfModKnobs::setBackgroundColour (juce::Colour c)
{
    knobBackgroundColour = c;

    for (auto& slot : modSlots)
        slot.setBackgroundColour (c);

    repaint();
}

void KovaPairOfModKnobs::paint (juce::Graphics& g)
{
    g.fillAll (knobBackgroundColour);
}

void KovaPairOfModKnobs::resized()
{
    layoutChildren();

    for (int i = 0; i < slotAreas.size(); ++i)
        modSlots[(size_t) i].setBounds (slotAreas[i]);
}

void KovaPairOfModKnobs::layoutChildren()
{
    const auto W = getWidth();
    const auto H = getHeight();
    layoutBounds = { 0, 0, W, H };
    layoutWidth = W;
    layoutHeight = H;
    slotAreas.clear();

    if (sideBySide)
    {
        // The margin comes from the height and surrounds each half. For W 100 and H 50: m 2, slots
        // 46 by 46 at x 2 and 52.
        const auto m = (int) (0.05 * H);
        const auto w = juce::jmax (0, W / 2 - 2 * m);
        const auto h = juce::jmax (0, H - 2 * m);
        slotAreas.add ({ m, m, w, h });
        slotAreas.add ({ W / 2 + m, m, w, h });
    }
    else
    {
        // Here the margin is taken from half the height. For W 100 and H 50: m 1, slots 98 by 23
        // at y 1 and 26. The jmax calls keep tiny sizes from going negative.
        const auto m = (int) (0.05 * (H / 2));
        const auto w = juce::jmax (0, W - 2 * m);
        const auto h = juce::jmax (0, H / 2 - 2 * m);
        slotAreas.add ({ m, m, w, h });
        slotAreas.add ({ m, H / 2 + m, w, h });
    }
}
