/*
 * Puts three controller columns on one panel, each a modulatable knob over small range and minimum
 * boxes. The panel passes binding, reset, state reading and enabling on to its columns, and a
 * column does the work on its own sliders. What a knob displays is computed from the knob together
 * with its boxes, so a change in a box has to repaint the knob. Layout runs from the panel, which
 * places the columns and collects their plates in a path, down to the column, which splits its
 * height between knob and boxes; painting then uses the stored path.
 */
#include "gui/midifx/KovaMidiFX_MidiCtrl.h"

#include "gui/kit/ParameterAttachments.h"
#include "gui/midifx/MidiFxUnitControls.h"
#include "midifx/MidiFxMidiCtrlData.h"

namespace Controls = MidiFxUnitControls;

MidiCtrlUnit::MidiCtrlUnit (const juce::String& name) : rowName (name)
{
    const auto& p = *themePalette;

    addAndMakeVisible (valueKnob);
    valueKnob.setKnobName (rowName);
    valueKnob.setBackgroundColour (p[112]);
    valueKnob.getMainKnob().setColour (juce::Slider::thumbColourId, p[118]);
    valueKnob.setModKnobOutlineColour (p[119]);
    valueKnob.setKnobTooltip ("CC Ctrl: Sets the value to send assigned cc");
    valueKnob.getMainKnob().setPopupDisplayEnabled (true, true, nullptr, 2000);
    // Without a minimum box the knob is bipolar, -1 to 1 around a centre of 0; the other columns
    // run from 0 to 1.
    Controls::setFreeRange (valueKnob.getMainKnob(), hasMinBox() ? 0.0 : -1.0, 1.0, 0.0, 0.0);
    valueKnob.getMainKnob().setValue (0.0, juce::dontSendNotification);

    for (auto* box : { &rangeBox, &minBox })
    {
        // A column without a minimum box never adds it as a child, so the box stays unseen
        // although it still gets a range and bounds.
        if (box == &minBox && ! hasMinBox())
            continue;

        addAndMakeVisible (*box);
        Controls::styleBoxSlider (*box, numbBoxLaf.get(), box == &rangeBox ? "Rng" : "Min", p[112], p);
        box->setPopupMenuEnabled (false);
        // The knob's text is the value these two give it.
        box->onValueChange = [this] { valueKnob.getMainKnob().repaint(); };
    }

    Controls::setFreeRange (rangeBox, 0.0, 1.0, 0.0, 1.0);
    rangeBox.setValue (1.0, juce::dontSendNotification);
    Controls::setFreeRange (minBox, 0.0, 1.0, 0.0, 0.0);
    installTexts();
    setOpaque (true);
}

// Bindings go first, while the sliders they are tied to still exist. The boxes then let go of the
// look-and-feel, which they point to but do not own.
MidiCtrlUnit::~MidiCtrlUnit()
{
    sliderAttachments.clear();
    rangeBox.setLookAndFeel (nullptr);
    minBox.setLookAndFeel (nullptr);
}

// The row name makes the id: "MW" gives "fx_midictrl_mw". The id that the panel passes to attach()
// is written out separately and has to match this one, or binding and state reading would use
// different keys.
juce::String MidiCtrlUnit::baseId() const
{
    return "fx_midictrl_" + rowName.toLowerCase();
}

// The knob's formatters read the boxes at the moment the text is made, so they hold no copy of the
// range. They capture this, which holds because the knob is a member of the same object.
void MidiCtrlUnit::installTexts()
{
    rangeBox.textFromValueFunction = [] (double x) { return Controls::rangeText (x); };

    if (hasMinBox())
    {
        minBox.textFromValueFunction = [] (double x) { return Controls::minimumText (x); };
        valueKnob.getMainKnob().textFromValueFunction = [this] (double x)
        { return juce::String (Controls::sentControllerValue (x, rangeBox.getValue(), minBox.getValue())); };
    }
    else
    {
        valueKnob.getMainKnob().textFromValueFunction = [this] (double x)
        {
            // Floor rounds towards minus infinity: with a range of 0.5, a knob at 0.5 gives
            // "+2048" and one at -0.5 gives "-2048", while at full range a knob at -0.0001 already
            // gives "-1". The sign is added by hand for positive values only.
            const auto bend = (int) std::floor (rangeBox.getValue() * 8192.0 * x);
            return x > 0.0 ? "+" + juce::String (bend) : (x < 0.0 ? juce::String (bend) : juce::String ("0"));
        };
    }
}

void MidiCtrlUnit::attach (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    valueKnob.attachModulatableKnob (state, id);
    // Earlier box bindings are dropped before new ones are made, so a second attach does not leave
    // two on one slider.
    sliderAttachments.clear();

    if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, id + "max", rangeBox))
        sliderAttachments.push_back (std::move (a));

    if (hasMinBox())
        if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, id + "min", minBox))
            sliderAttachments.push_back (std::move (a));

    // Set again after binding, so that these formatters are the ones in force whatever an
    // attachment may have installed.
    installTexts();
}

void MidiCtrlUnit::readState (const juce::ValueTree& unitTree)
{
    const auto id = baseId();
    Controls::readKnob (valueKnob, unitTree, id);
    Controls::readSlider (rangeBox, unitTree, id + "max");

    if (hasMinBox())
        Controls::readSlider (minBox, unitTree, id + "min");
}

void MidiCtrlUnit::resetControl()
{
    valueKnob.resetModulation (0.0);
    // Sent synchronously, so listeners on the box have the reset value before this call returns.
    rangeBox.setValue (1.0, juce::sendNotificationSync);

    if (hasMinBox())
        minBox.setValue (0.0, juce::sendNotificationSync);
}

void MidiCtrlUnit::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[112]);
}

void MidiCtrlUnit::resized()
{
    // The knob takes about 60% of the height and the boxes share the rest. With H = 100: kh = 60,
    // r = 40, g = 4, f = 2, r2 = 38 and h2 = 19, so the areas span y 66 to 81 and 85 to 100. The
    // inset then takes a pixel off each side.
    const auto W = getWidth(), H = getHeight();
    const auto kh = juce::jmin (H, (int) (0.605f * (float) H));
    const auto r = H - kh;
    const auto g = juce::jmax (1, (int) (0.11f * (float) r));
    const auto f = juce::jmin (r, (int) (0.05f * (float) r));
    const auto r2 = r - f;
    const auto h2 = juce::jmin (r2, (int) (0.5f * (float) r2));
    const juce::Rectangle<int> a (0, kh + g + f, W, juce::jmax (0, h2 - g));
    const juce::Rectangle<int> b (0, kh + f + h2 + g, W, juce::jmax (0, r2 - g - h2));
    auto inset = [] (juce::Rectangle<int> area)
    {
        // An area under 3 pixels wide or high gets size 0 there, never a negative one.
        return juce::Rectangle<int> (area.getX() + 1, area.getY() + 1, area.getWidth() < 3 ? 0 : area.getWidth() - 2,
                                     area.getHeight() < 3 ? 0 : area.getHeight() - 2);
    };

    valueKnob.setBounds (0, 0, W, kh);
    rangeBox.setBounds (inset (a));
    minBox.setBounds (inset (b));
}

//==============================================================================
KovaMidiFX_MidiCtrl::KovaMidiFX_MidiCtrl (MidiFxMidiCtrlData& data)
{
    setUnitIdentity (MidiFxUnitType::MidiCtrl, "Midi Ctrl", 0.25, &data);

    for (auto* row : { &mwRow, &pbRow, &atRow })
        addAndMakeVisible (*row);

    setOpaque (true);
}

void KovaMidiFX_MidiCtrl::attachMidiCtrlUnit (juce::AudioProcessorValueTreeState& state)
{
    attachPower (state, "fx_midictrl_onoff");
    mwRow.attach (state, "fx_midictrl_mw");
    pbRow.attach (state, "fx_midictrl_pb");
    atRow.attach (state, "fx_midictrl_at");
    // The columns take on the power state explicitly once everything is bound.
    setUnitEnabled (powerButton.getToggleState());
}

void KovaMidiFX_MidiCtrl::resetUnit()
{
    resetHeader();

    for (auto* row : { &mwRow, &pbRow, &atRow })
        row->resetControl();
}

void KovaMidiFX_MidiCtrl::readUnitState (const juce::ValueTree& unitTree)
{
    applyHeaderState (unitTree);

    for (auto* row : { &mwRow, &pbRow, &atRow })
        row->readState (unitTree);
}

void KovaMidiFX_MidiCtrl::setUnitEnabled (bool on)
{
    for (auto* row : { &mwRow, &pbRow, &atRow })
        row->setEnabled (on);
}

void KovaMidiFX_MidiCtrl::paint (juce::Graphics& g)
{
    paintWithPlate (g, framePath);
}

void KovaMidiFX_MidiCtrl::resized()
{
    layoutHeader();
    // Cleared before the early return, so a minimised panel keeps no plates from its last full
    // layout.
    framePath.clear();

    if (isMinimised())
        return;

    const auto R = bodyArea;
    const auto e = (int) (0.085f * (float) getHeight());
    // Three columns and two gaps are centred in the body. With b = 310: cw = 82 and gp = 18, which
    // leaves 28, so the columns start 14, 114 and 214 pixels in and 14 remain on the right.
    const auto b = juce::jmax (0, R.getWidth());
    const auto cw = juce::jmax (0, (int) (0.265f * (float) b));
    const auto gp = (int) (0.06f * (float) b);
    const auto x0 = R.getX() + (int) (0.5 * (double) (b - 3 * cw - 2 * gp));
    const auto h = juce::jmax (0, R.getHeight() - 2 * e);
    auto x = x0;

    for (auto* row : { &mwRow, &pbRow, &atRow })
    {
        row->setBounds (x, R.getY() + e, cw, h);
        const auto r = row->getBounds().toFloat();
        // The plate reaches 6% of the column width beyond each side. For a column of 82 that is
        // about 5 pixels, well inside a gap of 18, so neighbouring plates stay apart.
        const auto frame = juce::Rectangle<float> (1.12f * r.getWidth(), 1.15f * r.getHeight()).withCentre (r.getCentre());
        framePath.addRoundedRectangle (frame, 2.0f);
        x += cw + gp;
    }
}
