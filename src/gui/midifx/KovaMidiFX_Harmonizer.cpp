/*
 * Binds the harmonizer panel's rows of number boxes to plug-in parameters and places them. A row
 * builds its parameter ids from its index in setRowIndex, and attach and readState pick ids from
 * that list by position, so the index has to be set before either runs. The panel sets it in its
 * constructor; attaching, resetting and state reading then go to the shared header first and to
 * every row after it. Sizes are fractions of the space available and are worked out again on each
 * resized.
 */
#include "gui/midifx/KovaMidiFX_Harmonizer.h"

#include "gui/midifx/MidiFxUnitControls.h"
#include "midifx/MidiFxHarmonizerData.h"

namespace Controls = MidiFxUnitControls;

HarmCtrlUnit2::HarmCtrlUnit2()
{
    const auto& p = *themePalette;

    for (auto* label : { &indexLabel, &pLabel, &vLabel })
    {
        addAndMakeVisible (*label);
        const auto isIndex = label == &indexLabel;
        Controls::styleLabel (*label, numbLabelLaf.get(), isIndex ? "1" : (label == &pLabel ? "P" : "V"),
                              isIndex ? juce::Justification::centredLeft : juce::Justification::centred, p[112], p[90]);
    }

    for (auto* box : { &pitchBox, &ratioBox })
    {
        addAndMakeVisible (*box);
        Controls::styleNumbBox (*box, p);
    }

    Controls::setFreeRange (pitchBox.getNumberBox(), -36.0, 36.0, 1.0, 0.0);
    Controls::setFreeRange (ratioBox.getNumberBox(), 0.0, 2.0, 0.0, 1.0);
    ratioBox.getNumberBox().setValue (1.0, juce::dontSendNotification);
    pitchBox.getNumberBox().textFromValueFunction = [] (double x) { return Controls::semitoneText (x); };
    // Rounds down to a whole percent, so 0.756 shows as "75%" and 1.0 as "100%".
    ratioBox.getNumberBox().textFromValueFunction = [] (double x) { return juce::String ((int) std::floor (x * 100.0)) + "%"; };
    // Fills ids for voice 1, so the list has its entries before a caller sets another index, and
    // replaces the index text "1" with "1:".
    setRowIndex (0);
    setOpaque (true);
}

HarmCtrlUnit2::~HarmCtrlUnit2()
{
    for (auto* label : { &indexLabel, &pLabel, &vLabel })
        label->setLookAndFeel (nullptr);
}

// Rebuilds ids as two blocks of five, pitch before velocity: the parameter, two modulation depths,
// two modulation sources. Index 2 puts "fx_harm_pshift3" at position 0 and "fx_harm_vel3" at
// position 5, the positions attach and readState use, so a change of order or block size has to be
// made there too. Boxes already attached are not attached again.
void HarmCtrlUnit2::setRowIndex (int index)
{
    rowIndex = index;
    indexLabel.setText (juce::String (index + 1) + ":", juce::dontSendNotification);
    ids.clear();

    for (const auto* base : { "fx_harm_pshift", "fx_harm_vel" })
    {
        const auto id = base + juce::String (index + 1);
        ids.addArray ({ id, id + "_moddep1", id + "_moddep2", id + "_modsrc1", id + "_modsrc2" });
    }
}

void HarmCtrlUnit2::attach (juce::AudioProcessorValueTreeState& state)
{
    pitchBox.attachModulatableNumbBox (state, ids[0]);
    ratioBox.attachModulatableNumbBox (state, ids[5]);
    // The texts go on after the attachments, which install their own.
    pitchBox.getNumberBox().textFromValueFunction = [] (double x) { return Controls::semitoneText (x); };
    ratioBox.getNumberBox().textFromValueFunction = [] (double x) { return juce::String ((int) std::floor (x * 100.0)) + "%"; };
}

void HarmCtrlUnit2::readState (const juce::ValueTree& unitTree)
{
    Controls::readNumbBox (pitchBox, unitTree, ids[0]);
    Controls::readNumbBox (ratioBox, unitTree, ids[5]);
}

void HarmCtrlUnit2::resetRow()
{
    pitchBox.resetModulation (0.0);
    ratioBox.resetModulation (1.0);
}

void HarmCtrlUnit2::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[112]);
}

void HarmCtrlUnit2::resized()
{
    // With W = 300 the index takes d = 21 and leaves r = 279, split into 140 for pitch and 139 for
    // velocity. Each part gives 2 pixels to the gaps and 21 to its letter: the pitch box spans 43
    // to 160, the "V" starts at 162 and the ratio box ends at 299. The limits keep widths from
    // going negative in a tiny row.
    const auto W = getWidth(), H = juce::jmax (0, getHeight());
    const auto d = juce::jmin (W, (int) (0.07f * (float) W));
    const auto r = W - d;
    const auto half = juce::jmin (r, (int) (0.5f * (float) r));
    const auto l = (int) ((float) (r - half) * 0.15f);
    const auto w1 = juce::jmax (0, r - half - 2), w2 = juce::jmax (0, half - 2);
    const auto a = juce::jmin (w1, l), b = juce::jmin (w2, l);
    const auto x2 = W + 1 - half;

    indexLabel.setBounds (juce::jmin (d, 2), 0, d - juce::jmin (d, 2), getHeight());
    pLabel.setBounds (d + 1, 0, a, H);
    pitchBox.setBounds (d + 1 + a, 0, w1 - a, H);
    vLabel.setBounds (x2, 0, b, H);
    ratioBox.setBounds (x2 + b, 0, w2 - b, H);
}

//==============================================================================
KovaMidiFX_Harmonizer::KovaMidiFX_Harmonizer (MidiFxHarmonizerData& data)
{
    setUnitIdentity (MidiFxUnitType::Harmonizer, "Harmonizer", 0.3, &data);

    for (int i = 0; i < numRows; ++i)
    {
        addAndMakeVisible (rows[(size_t) i]);
        rows[(size_t) i].setRowIndex (i);
    }

    setOpaque (true);
}

void KovaMidiFX_Harmonizer::attachHarmonizerUnit (juce::AudioProcessorValueTreeState& state)
{
    attachPower (state, "fx_harm_onoff");

    for (auto& row : rows)
        row.attach (state);

    // Read only after attachPower, so the rows start out matching the power button as the
    // attachment left it.
    setUnitEnabled (powerButton.getToggleState());
}

void KovaMidiFX_Harmonizer::resetUnit()
{
    resetHeader();

    for (auto& row : rows)
        row.resetRow();
}

void KovaMidiFX_Harmonizer::readUnitState (const juce::ValueTree& unitTree)
{
    applyHeaderState (unitTree);

    for (auto& row : rows)
        row.readState (unitTree);
}

void KovaMidiFX_Harmonizer::setUnitEnabled (bool on)
{
    for (auto& row : rows)
        row.setEnabled (on);
}

void KovaMidiFX_Harmonizer::paint (juce::Graphics& g)
{
    paintWithPlate (g, platePath);
}

void KovaMidiFX_Harmonizer::resized()
{
    layoutHeader();
    platePath.clear();

    // A minimised unit keeps an empty plate path, and its rows keep their last bounds.
    if (isMinimised())
        return;

    const auto R = bodyArea;
    const auto d = (int) (0.131f * (float) R.getHeight());
    const auto f = juce::jmax (1, (int) (0.026f * (float) R.getHeight()));
    const auto g = (int) (0.029f * (float) R.getWidth());
    // Half of what six rows and five gaps leave over goes above the first row. A body 300 high
    // gives d = 39, f = 7 and t = 15, so rows start every 46 pixels and the last ends at 284.
    const auto t = (int) ((double) (R.getHeight() - 6 * d - 5 * f) * 0.5);
    auto y = R.getY() + t;

    for (auto& row : rows)
    {
        row.setBounds (R.getX() + g, y, juce::jmax (0, R.getWidth() - 2 * g), juce::jmax (0, d));
        y += juce::jmax (0, d) + f;
    }

    platePath.addRoundedRectangle ((float) (R.getX() + 0.02 * R.getWidth()), (float) (R.getY() + 0.015 * R.getHeight()),
                                   (float) juce::jmax (0.0, 0.96 * R.getWidth()),
                                   (float) juce::jmax (0.0, 0.97 * R.getHeight()), 2.0f);
}
