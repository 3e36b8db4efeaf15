/*
 * Builds and lays out the scale unit: a map grid on the left and, beside it, a root knob with its
 * note name, a shift button and two preset arrows. The constructor only dresses the controls;
 * attachScalerUnit then binds them to parameters and brings the label, the map and the enabled
 * state in line. A root change runs through sliderValueChanged and showRoot into the map editor,
 * which then publishes the scale to the main panel. Clicking the shift button or switching the
 * unit on or off publishes it too.
 */
#include "gui/midifx/KovaMidiFX_Scaler.h"

#include "gui/kit/MidiFxPresetIO.h"
#include "gui/midifx/MidiFxColours.h"
#include "midifx/MidiFxScaleData.h"

namespace
{
    // Indexed by semitones above C, 0 to 11; showRoot clamps the knob value to that range before
    // reading here.
    const char* const noteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
}

KovaMidiFX_Scaler::KovaMidiFX_Scaler (juce::ValueTree scaleTree, MidiFxScaleData& data)
    : mapEditor (std::move (scaleTree), data)
{
    setUnitIdentity (MidiFxUnitType::Scale, "Scale", 0.295, &data);
    const auto& p = *themePalette;
    const auto w111 = p[111];

    for (auto* c : std::initializer_list<juce::Component*> { &mapEditor, &rootLabel, &rootKnob, &shiftButton,
                                                             &previousButton, &nextButton })
        addAndMakeVisible (*c);

    rootLabel.setLookAndFeel (&numbLabelLaf.get());
    rootLabel.setText ("C", juce::dontSendNotification);
    rootLabel.setJustificationType (juce::Justification::centredRight);
    rootLabel.setColour (juce::Label::textColourId, p[90]);
    rootLabel.setColour (juce::Label::backgroundColourId, p[112]);
    rootLabel.setOpaque (true);

    rootKnob.setKnobName ("Root");
    rootKnob.setBackgroundColour (p[112]);
    rootKnob.setModKnobOutlineColour (p[119]);
    rootKnob.getMainKnob().setColour (juce::Slider::thumbColourId, p[118]);
    rootKnob.setKnobTooltip ("Sets the root key");
    rootKnob.getMainKnob().addListener (this);

    shiftButton.setTooltip ("Transpose the incoming notes with root value then applys the scale filter");
    shiftButton.setLookAndFeel (&rootShiftLaf.get());
    shiftButton.setClickingTogglesState (true);
    shiftButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                   | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    shiftButton.setColour (juce::TextButton::buttonOnColourId, MidiFxColours::lightened (w111, 0.33333334f));
    shiftButton.setColour (juce::TextButton::textColourOnId, MidiFxColours::darkened (w111, 0.6666667f));
    shiftButton.setColour (juce::TextButton::buttonColourId, MidiFxColours::darkened (w111, 0.4f));
    shiftButton.setColour (juce::TextButton::textColourOffId, MidiFxColours::lightened (w111, 0.7692308f));
    shiftButton.setOpaque (true);
    // JUCE calls onClick after the toggle has flipped, so the button already holds its new state
    // when the map editor publishes.
    shiftButton.onClick = [this] { mapEditor.publishScaleToMainPanel(); };

    for (auto* b : { &previousButton, &nextButton })
    {
        b->setTooltip ("Cycle through scale preset files");
        b->setLookAndFeel (&arrowLaf.get());
        b->setOpaque (true);
        b->setColour (juce::TextButton::buttonOnColourId, MidiFxColours::lightened (w111, 0.58823526f));
        b->setColour (juce::TextButton::buttonColourId, p[112]);
        b->setColour (juce::TextButton::textColourOffId, MidiFxColours::lightened (w111, 0.5f));
        b->setColour (juce::TextButton::textColourOnId, MidiFxColours::darkened (w111, 0.5f));
    }

    previousButton.onClick = [this] { stepScalePreset (false); };
    nextButton.onClick = [this] { stepScalePreset (true); };

    setOpaque (true);
}

KovaMidiFX_Scaler::~KovaMidiFX_Scaler()
{
    rootKnob.getMainKnob().removeListener (this);
    shiftAttachment.reset();

    // setLookAndFeel does not take ownership, so each control lets go of its look-and-feel while
    // that object still exists.
    for (auto* c : std::initializer_list<juce::Component*> { &rootLabel, &shiftButton, &previousButton, &nextButton })
        c->setLookAndFeel (nullptr);
}

void KovaMidiFX_Scaler::attachScalerUnit (juce::AudioProcessorValueTreeState& state)
{
    attachPower (state, "fx_scale_onoff");
    rootKnob.attachModulatableKnob (state, "fx_scale_root");
    // Dropping the old attachment first keeps the button from being bound twice when this is
    // called again. Without the parameter the button stays unbound but still publishes on a click.
    shiftAttachment.reset();

    if (state.getParameter ("fx_scale_rootshft") != nullptr)
        shiftAttachment = std::make_unique<KovaButtonAttachment> (state, "fx_scale_rootshft",
                                                                                                  shiftButton);
    // Called directly because attaching may leave the knob at the value it had, and then no slider
    // callback would refresh the label and the map's root key.
    showRoot();
    setUnitEnabled (powerButton.getToggleState());
}

void KovaMidiFX_Scaler::showRoot()
{
    // The cast drops the fraction, so 7.9 gives 7 and shows "G".
    const auto k = juce::jlimit (0, 11, (int) rootKnob.getMainKnob().getValue());
    rootLabel.setText (noteNames[k], juce::dontSendNotification);
    mapEditor.setRootKey (k);
}

void KovaMidiFX_Scaler::sliderValueChanged (juce::Slider*)
{
    // The map editor must have the new root key before it publishes, hence this order.
    showRoot();
    mapEditor.publishScaleToMainPanel();
}

void KovaMidiFX_Scaler::stepScalePreset (bool forward)
{
    // The arrows follow the folder the user set, also before the unit menu was ever opened.
    if (auto* host = findHost())
        presetFolder = MidiFxPresetIO::readPresetFolder (host, (int) MidiFxUnitType::Scale);

    // When no host is found, presetFolder keeps the value it had before the call.
    stepUnitPreset (forward, currentPresetFile, presetFolder);
}

void KovaMidiFX_Scaler::resetUnit()
{
    resetHeader();
    // Loading a preset puts its name in the title, so a reset has to restore the plain one.
    titleLabel.setText ("Scale", juce::dontSendNotification);
    rootKnob.resetModulation (0.0);
    // With a synchronous notification, a button that was on runs its onClick here, before the map
    // is reset below.
    shiftButton.setToggleState (false, juce::sendNotificationSync);
    mapEditor.resetScaleMap();
}

// A tree without "fx_scale_table" leaves the current map untouched, so partial presets are
// accepted.
void KovaMidiFX_Scaler::readUnitState (const juce::ValueTree& unitTree)
{
    applyHeaderState (unitTree);

    if (unitTree.hasProperty ("fx_scale_table"))
        mapEditor.applyScaleMapText (unitTree.getProperty ("fx_scale_table").toString());
}

// The arrows are not disabled here, so presets can still be stepped while the unit is off.
// Publishing comes last, once the map editor has its new enabled state.
void KovaMidiFX_Scaler::setUnitEnabled (bool on)
{
    mapEditor.setEnabled (on);
    mapEditor.repaint();
    rootKnob.setEnabled (on);
    rootLabel.setVisible (on);
    shiftButton.setEnabled (on);
    mapEditor.publishScaleToMainPanel();
}

void KovaMidiFX_Scaler::paint (juce::Graphics& g)
{
    paintWithPlate (g, backdropPath);
}

void KovaMidiFX_Scaler::resized()
{
    layoutHeader();
    // Cleared before the early return so that a minimised unit does not keep the plate of its full
    // size.
    backdropPath.clear();

    if (isMinimised())
        return;

    const auto x = bodyArea.getX(), y = bodyArea.getY(), w = bodyArea.getWidth(), h = bodyArea.getHeight();
    const auto W = getWidth(), H = getHeight();

    // The map's width follows the shorter side of the body. For w = 300 and h = 200, g is 7, the
    // map is 186 by 186, q is 3 and the map ends at Er = x + 196, leaving a column of 104.
    const auto S = juce::jmin (w, h);
    const auto g = juce::jmax (2, (int) (0.038 * h));
    const juce::Rectangle<int> L (x + g, y + g, juce::jmax (S - 2 * g, 0), juce::jmax (h - 2 * g, 0));
    const auto q = juce::jmax (1, (int) (0.02 * L.getWidth()));
    mapEditor.setBounds (L.getX() + q, L.getY(), L.getWidth(), L.getHeight());
    const auto Er = L.getX() + q + L.getWidth();

    // In a very small body the minimum margins can push Er past the right edge; the clamps then
    // give an empty column instead of a negative width.
    const auto rightLeft = juce::jmin (Er, x + w);
    const auto RW = juce::jmax (x + w - Er, 0);
    const auto t1 = (int) (0.1 * RW);
    const auto ty = (int) (0.03 * h);
    const juce::Rectangle<int> R (rightLeft + t1, y + ty, juce::jmax (RW - 2 * t1, 0), juce::jmax (h - 2 * ty, 0));

    const auto TH = juce::jmin (R.getHeight(), (int) (0.18 * R.getHeight()));
    const auto RW2 = R.getWidth() - juce::jmin (R.getWidth(), (int) (0.05 * R.getWidth()));
    const auto P1 = juce::jmin (RW2, (int) (0.6 * RW2));
    const auto RW3 = RW2 - P1;

    const auto t3 = (int) (0.1 * P1), t2 = (int) (0.15 * TH);
    const auto AW = juce::jmax (P1 - 2 * t3, 0), AH = juce::jmax (TH - 2 * t2, 0);
    // Each arrow takes 45% of the width, one from each end: with AW = 40 both are 18 wide with a
    // gap of 4 between them.
    const auto a1 = juce::jmin (AW, (int) (0.45 * AW));
    const auto a2 = juce::jmin (AW - a1, a1);
    previousButton.setBounds (R.getX() + t3, R.getY() + t2, a1, AH);
    nextButton.setBounds (R.getX() + t3 + AW - a2, R.getY() + t2, a2, AH);

    const auto TL = TH - juce::jmin (TH, (int) (0.1 * TH));
    rootLabel.setBounds (R.getX() + P1 - 1, R.getY(), RW3, TL);

    const auto KH = juce::jmax ((int) (0.515 * h), 0);
    const auto KW = (int) (0.69 * KH);
    rootKnob.setBounds (R.getX() + R.getWidth() / 2 - KW / 2, R.getY() + TL + (int) (0.07 * TL), KW, KH);

    const auto knobBottom = rootKnob.getBottom();
    // The shift button gets what is left under the knob, so rootKnob needs its bounds first. A
    // knob reaching the body's bottom leaves it no height.
    const auto top = juce::jmin (knobBottom, y + h);
    const auto BH = juce::jmax (y + h - knobBottom, 0);
    const auto t5 = (int) (0.15 * BH);
    const auto SH = juce::jmax (BH - 2 * t5, 0);
    shiftButton.setBounds (rootKnob.getX() + 2, top + t5, juce::jmax (juce::jmax (KW - 2, 0) - 2, 0),
                           SH - juce::jmin (SH, (int) (0.15 * SH)));

    // The plate covers the column right of the map, measured to the edge of the whole component,
    // with 7% free on either side.
    const auto rw = (float) juce::jmax (W - Er, 0);
    backdropPath.addRoundedRectangle ((float) juce::jmin (W, Er) + 0.07f * rw, 0.025f * (float) H, rw * 0.86f,
                                      (float) H * 0.95f, 2.0f);
}
