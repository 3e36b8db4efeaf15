/*
 * Joins a main slider and two modulation slots into one control and computes where they sit.
 * Attaching binds the three to one parameter and its companions by id. A slot's depth reaches the
 * main knob by two paths: a shared Value it listens to, and the eased property that
 * publishModDepth sets for drawing. On each resize, layoutChildren picks one of the layouts and
 * refills knobArea and slotAreas, which resized then applies to the children.
 */
#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/ParameterAttachments.h"

KovaModulatableKnob::KovaModulatableKnob()
{
    setupKnob (mainKnob, *fxKnobFlatLaf, "----", "FX Knob  :  ");

    mainKnob.setColour (juce::Slider::thumbColourId, juce::Colour (0xffb4b4b4));
    mainKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    mainKnob.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0x0000a1e9));
    mainKnob.setColour (juce::Slider::trackColourId, juce::Colour (0x00e4007f));
    mainKnob.setColour (juce::TooltipWindow::textColourId, (*themePalette)[5 + schemeIndex]);

    for (int i = 0; i < 2; ++i)
    {
        auto& slot = modSlots[(size_t) i];
        addAndMakeVisible (slot);
        slot.slotIndex = i;
        // After referTo both Values share one source, so a depth changed in the slot notifies the
        // main knob as listener without the slot calling it.
        mainKnob.depthValues[(size_t) i].referTo (slot.getDepthKnob().getValueObject());
        mainKnob.depthValues[(size_t) i].addListener (&mainKnob);
    }

    setOpaque (true);
}

KovaModulatableKnob::~KovaModulatableKnob()
{
    // The attachment goes while the slider it is bound to still exists; then the slider drops its
    // pointer to the shared look.
    knobAttachment.reset();
    mainKnob.setLookAndFeel (nullptr);
}

void KovaModulatableKnob::attachModulatableKnob (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // Freed before the new one is built: a plain assignment would create the second attachment
    // while the first was still bound to the same slider.
    knobAttachment.reset();
    knobAttachment = makeAttachmentIfPresent<KovaSliderAttachment> (state, id, mainKnob);
    modSlots[0].attachModSlot (state, id + "_modsrc1", id + "_moddep1");
    modSlots[1].attachModSlot (state, id + "_modsrc2", id + "_moddep2");
}

void KovaModulatableKnob::publishModDepth (int slot, double d)
{
    if (slot != 0 && slot != 1)
        return;

    // The curve sees only the magnitude and the sign is put back afterwards, so depths of -0.5 and
    // 0.5 give mirrored values. Zero bypasses the curve and stays exactly 0.
    const auto eased = easingTables->process (0, std::abs (d));
    const auto m = d == 0.0 ? 0.0 : (d > 0.0 ? eased : -eased);
    mainKnob.getProperties().set ("Mod" + juce::String (slot + 1), m);
    mainKnob.repaint();
}

void KovaModulatableKnob::setBackgroundColour (juce::Colour c)
{
    knobBackgroundColour = c;
    mainKnob.setColour (juce::Slider::backgroundColourId, c);

    for (auto& slot : modSlots)
        slot.setBackgroundColour (c);

    repaint();
}

void KovaModulatableKnob::setModKnobOutlineColour (juce::Colour c)
{
    for (auto& slot : modSlots)
        slot.setOutlineColour (c);
}

void KovaModulatableKnob::setKnobColour (int which, juce::Colour c)
{
    if (which == 0)
        mainKnob.setColour (juce::Slider::textBoxHighlightColourId, c);
    else if (which == 1)
        mainKnob.setColour (juce::Slider::trackColourId, c);
}

void KovaModulatableKnob::setCompactLayout()
{
    compactLayout = true;
    // The bounds have not changed, so JUCE would not call resized by itself. With a non-zero
    // layoutMode the flag has no effect, since layoutChildren tests that first.
    resized();
}

//==============================================================================
void KovaModulatableKnob::resetModulation (double value)
{
    mainKnob.setValue (value, juce::sendNotificationSync);

    for (auto& slot : modSlots)
    {
        slot.setDepth (0.0);
        slot.setSource (0.0);
    }
}

void KovaModulatableKnob::setPartValue (int part, double value)
{
    // The range test comes before the index, so part - 1 is 0 or 1 whenever a slot is read.
    if (part == 0)
        mainKnob.setValue (value, juce::sendNotificationSync);
    else if ((part == 1 || part == 2) && modSlots[(size_t) part - 1].hasSource())
        modSlots[(size_t) part - 1].setDepth (value);
}

void KovaModulatableKnob::getAllValues (double values[5]) const
{
    values[0] = modSlots[1].getDepth();
    values[1] = modSlots[1].getSource();
    values[2] = modSlots[0].getDepth();
    values[3] = modSlots[0].getSource();
    values[4] = mainKnob.getValue();
}

void KovaModulatableKnob::setAllValues (const double values[5])
{
    // Reads the order getAllValues writes, so an array filled there restores the same state. The
    // array needs five elements; its length is not checked.
    mainKnob.setValue (values[4], juce::sendNotificationSync);
    modSlots[0].setSource (values[3]);
    modSlots[0].setDepth (values[2]);
    modSlots[1].setSource (values[1]);
    modSlots[1].setDepth (values[0]);
}

//==============================================================================
void KovaModulatableKnob::paint (juce::Graphics& g)
{
    g.fillAll (knobBackgroundColour);
}

void KovaModulatableKnob::resized()
{
    layoutChildren();
    mainKnob.setBounds (knobArea);

    for (int i = 0; i < 2; ++i)
        modSlots[(size_t) i].setBounds (i < slotAreas.size() ? slotAreas[i] : juce::Rectangle<int>());
}

void KovaModulatableKnob::enablementChanged()
{
    for (auto& slot : modSlots)
        slot.setEnabled (isEnabled());
}

void KovaModulatableKnob::layoutChildren()
{
    const auto W = getWidth();
    const auto H = getHeight();
    layoutBounds = { 0, 0, W, H };
    layoutWidth = W;
    layoutHeight = H;
    knobArea = { 0, 0, W, H };
    slotAreas.clear();

    if (layoutMode != 0)
        layoutBeside (W, H);
    else if (compactLayout)
        layoutUnder (W, H, mainKnob.getSliderStyle() == juce::Slider::LinearBarVertical ? (int) (0.78f * (float) H) : W, 0.0f, 0.05f);
    else
        layoutUnder (W, H, (int) (1.13f * (float) W), 0.275f, 0.1f);
}

// Centres two square slots in the band below the knob. Normal layout, W 60 and H 100: knobHeight
// 67, band 32, strip 27, margin 2, size 23, y 72. If the knob reaches past 0.99 H, the band and
// both slots shrink to 0.
void KovaModulatableKnob::layoutUnder (int W, int H, int knobHeight, float stripShare, float marginShare)
{
    knobArea = { 0, 0, W, knobHeight };

    const auto h99 = (int) (0.99f * (float) H);
    const auto top = juce::jmin (knobHeight, h99);
    const auto band = juce::jmax (0, h99 - knobHeight);
    // The normal layout caps the strip at 0.275 H; the compact one takes the whole band.
    const auto strip = stripShare > 0.0f ? juce::jmin (band, (int) (stripShare * (float) H)) : band;
    const auto margin = (int) (marginShare * (float) strip);

    auto size = juce::jmax (0, strip - 2 * margin);

    // Shrinks the squares until the pair leaves at least 3 pixels of the width: W 40 allows 18 at
    // most.
    while (size > 0 && 2 * size >= W - 2)
        --size;

    const auto y = top + band / 2 - size / 2;
    const auto gap = W - 2 * size;
    // About a quarter of the gap goes to each side and the rest between the slots: a gap of 14
    // gives 3, 8 and 3.
    const auto inset = (int) (0.5f * (float) (gap - (int) (0.5f * (float) gap)));

    slotAreas.add ({ inset, y, size, size });
    slotAreas.add ({ W - size - inset, y, size, size });
}

void KovaModulatableKnob::layoutBeside (int W, int H)
{
    // The right 32% holds the slots. For W 110: column 35, left 4, usable 30, pad 1, so the slots
    // are 28 wide at x 80.
    const auto column = juce::jmin ((int) (0.32f * (float) W), W);
    knobArea = { 0, 0, W - column, H };

    const auto left = juce::jmin ((int) (0.13f * (float) column), column);
    auto usable = column - left;
    usable -= juce::jmin (1, usable);
    const auto pad = juce::jmax (1, (int) (0.05f * (float) usable));
    const auto w = juce::jmax (0, usable - 2 * pad);
    const auto x = (W - column) + left + pad;

    const auto v = (int) (0.07f * (float) H);
    const auto usableHeight = juce::jmax (0, H - 2 * v);

    auto s = w;

    // Only the height shrinks, so slots in a low control are wider than tall: with H 50,
    // usableHeight is 44 and s falls from 28 to 20.
    while (s > 0 && 2 * s >= usableHeight - 2)
        --s;

    const auto rest = H - 2 * s;
    const auto r = (int) (0.5f * (float) (rest - (int) (0.333333f * (float) rest)));

    slotAreas.add ({ x, v + r, w, s });
    slotAreas.add ({ x, H - s - r, w, s });
}
