/*
 * Draws and runs the panel of the note chance effect: a chance box, two boxes for the upper and
 * lower pitch limit, and one octave of toggle keys. Attaching binds the controls to parameters,
 * and reading a unit tree sets the same controls under the same ids. The keys are stored white
 * first, then black, so loops over them pair keyAt with keySemitones to get from storage index to
 * pitch. Layout also builds the frame outlines that paint uses later.
 */
#include "gui/midifx/KovaMidiFX_TrigChance.h"

#include "gui/kit/ParameterAttachments.h"
#include "gui/midifx/MidiFxColours.h"
#include "gui/midifx/MidiFxUnitControls.h"
#include "midifx/MidiFxNoteChanceData.h"

namespace Controls = MidiFxUnitControls;

namespace
{
    juce::String keyId (int semitone)
    {
        return "fx_chance_tarkey" + juce::String (semitone + 1);
    }
}

// A black key is inset by 1 pixel on each side, so keyBackground stays visible as its outline. The
// enabled state plays no part here, which is why setUnitEnabled dims the whole keyboard by alpha.
void myMidiKeyComp::keyButton::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    g.fillAll (keyBackground);
    auto colour = getToggleState() ? onColour : offColour;

    if (isMouseOver)
        colour = MidiFxColours::darkened (colour, 1.0f / 1.18f);

    const auto e = isWhite ? 0.0f : 1.0f;
    g.setColour (colour);
    g.fillRoundedRectangle (e, e, juce::jmax (0.0f, (float) getWidth() - 2.0f * e),
                            juce::jmax (0.0f, (float) getHeight() - 2.0f * e), 1.0f);
}

myMidiKeyComp::myMidiKeyComp()
{
    const auto w111 = (*palette)[111];

    // The order of adding sets the depth: the white keys come first, so the black keys at index 7
    // to 11 lie in front and get the clicks where they overlap.
    for (int i = 0; i < numKeys; ++i)
    {
        auto& key = keyAt (i);
        addAndMakeVisible (key);
        key.isWhite = i < 7;
        key.semitone = keySemitones[(size_t) i];
        key.offColour = key.isWhite ? MidiFxColours::lightened (w111, 0.25f) : MidiFxColours::darkened (w111, 0.58823526f);
        key.onColour = juce::Colour (0xffe4dd43);
        key.keyBackground = MidiFxColours::darkened (w111, 0.5f);
        key.setClickingTogglesState (true);
        key.setToggleState (true, juce::dontSendNotification);
    }
}

myMidiKeyComp::~myMidiKeyComp()
{
    keyAttachments.clear();
}

myMidiKeyComp::keyButton& myMidiKeyComp::getKey (int semitone)
{
    // Turns a semitone into a storage index: semitone 1 is found at index 7, the first black key.
    // A value outside 0..11 matches nothing and yields the white C.
    for (int i = 0; i < numKeys; ++i)
        if (keySemitones[(size_t) i] == semitone)
            return keyAt (i);

    return keyAt (0);
}

void myMidiKeyComp::attachKeys (juce::AudioProcessorValueTreeState& state)
{
    // A second attach must not leave the first set of bindings pulling on the keys.
    keyAttachments.clear();

    // The id follows the semitone, not the index: index 1 is the white D, semitone 2, and uses
    // "fx_chance_tarkey3". A key without an attachment is skipped, so positions in keyAttachments
    // need not match key indices.
    for (int i = 0; i < numKeys; ++i)
        if (auto a = makeAttachmentIfPresent<KovaButtonAttachment> (state, keyId (keySemitones[(size_t) i]), keyAt (i)))
            keyAttachments.push_back (std::move (a));
}

void myMidiKeyComp::readKeys (const juce::ValueTree& unitTree)
{
    for (int i = 0; i < numKeys; ++i)
        Controls::readToggle (keyAt (i), unitTree, keyId (keySemitones[(size_t) i]));
}

void myMidiKeyComp::switchAllOn()
{
    for (int i = 0; i < 7; ++i)
    {
        whiteKeys[(size_t) i].setToggleState (true, juce::sendNotification);

        if (i < 5)
            blackKeys[(size_t) i].setToggleState (true, juce::sendNotification);
    }
}

void myMidiKeyComp::setBackgroundColour (juce::Colour c)
{
    backgroundColour = c;
    repaint();
}

void myMidiKeyComp::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void myMidiKeyComp::resized()
{
    whiteKeyBounds.clearQuick();
    blackKeyBounds.clearQuick();
    const auto W = getWidth(), H = getHeight();
    // At 100 by 60 pixels a is 98 and b is 58, which gives white keys of width c = 13 and an
    // offset d of 0. They start at x 1, 15, 29 and so on, 1 pixel apart.
    const auto a = W >= 3 ? W - 2 : 0, b = H >= 3 ? H - 2 : 0;
    const auto c = (int) (0.14f * (float) a);
    const auto d = (int) (0.5f * (float) (a - 7 * c - 6));

    for (int i = 0; i < 7; ++i)
        whiteKeyBounds.add ({ d + 1 + i * (c + 1), 1, juce::jmax (0, c), b });

    const auto bw = juce::jmax (0, c - 2 * (int) (0.15f * (float) c));
    const auto bh = juce::jmax (0, b - juce::jmin (b, (int) (0.39f * (float) b)));

    // Black keys sit over the gaps after C, D, F, G and A; E (2) and B (6) have none. At width 100
    // bw is 11 and the first gap starts at 14, so C# covers 9 to 20. The order must match black
    // keys 0..4.
    for (const auto k : { 0, 1, 3, 4, 5 })
        blackKeyBounds.add ({ whiteKeyBounds[k].getRight() - bw / 2, 1, bw, bh });

    for (int i = 0; i < numKeys; ++i)
        keyAt (i).setBounds (i < 7 ? whiteKeyBounds[i] : blackKeyBounds[i - 7]);
}

//==============================================================================
KovaMidiFX_TrigChance::KovaMidiFX_TrigChance (MidiFxNoteChanceData& data)
{
    setUnitIdentity (MidiFxUnitType::Chance, "Chance", 0.2, &data);
    const auto& p = *themePalette;

    addAndMakeVisible (keyboard);
    keyboard.setBackgroundColour (p[111]);

    for (auto* box : { &chanceBox, &rangeBoxes[0], &rangeBoxes[1] })
    {
        addAndMakeVisible (*box);
        Controls::styleNumbBox (*box, p);
    }

    Controls::setFreeRange (chanceBox.getNumberBox(), 0.0, 1.0, 0.0, 1.0);
    Controls::setFreeRange (rangeBoxes[0].getNumberBox(), 0.0, 1.0, 0.0, 1.0);
    Controls::setFreeRange (rangeBoxes[1].getNumberBox(), 0.0, 1.0, 0.0, 0.0);
    chanceBox.getNumberBox().setValue (1.0, juce::dontSendNotification);
    rangeBoxes[0].getNumberBox().setValue (1.0, juce::dontSendNotification);

    const auto left = juce::Justification::centredLeft, centred = juce::Justification::centred;
    addAndMakeVisible (chanceLabel);
    Controls::styleLabel (chanceLabel, *labelLaf, "Chance", centred, p[112], MidiFxColours::lightened (p[111], 0.43478262f));
    addAndMakeVisible (targetKeysLabel);
    Controls::styleLabel (targetKeysLabel, *labelLaf, "Target Keys", left, p[111], MidiFxColours::darkened (p[90], 0.769231f));
    addAndMakeVisible (pitchRangeLabel);
    Controls::styleLabel (pitchRangeLabel, *labelLaf, "Target Pitch Range:", left, p[112],
                          MidiFxColours::darkened (p[90], 0.7407407f));

    for (int i = 0; i < 2; ++i)
    {
        addAndMakeVisible (rangeLabels[(size_t) i]);
        Controls::styleLabel (rangeLabels[(size_t) i], *labelLaf, i == 0 ? "Hi" : "Lo", centred, p[112], p[90]);
    }

    installTexts();
    setOpaque (true);
}

KovaMidiFX_TrigChance::~KovaMidiFX_TrigChance()
{
    for (auto* label : { &chanceLabel, &targetKeysLabel, &pitchRangeLabel, &rangeLabels[0], &rangeLabels[1] })
        label->setLookAndFeel (nullptr);
}

void KovaMidiFX_TrigChance::installTexts()
{
    chanceBox.getNumberBox().textFromValueFunction = [] (double x) { return juce::String ((int) std::floor (x * 100.0)) + "%"; };

    // With 127.9 and floor, 127 is reached just below the top: 0.995 gives 127.26 and reads 127,
    // while 0.5 gives 63.95 and reads 63.
    for (auto& box : rangeBoxes)
        box.getNumberBox().textFromValueFunction = [] (double x) { return juce::String ((int) std::floor (x * 127.9)); };
}

void KovaMidiFX_TrigChance::attachTrigChanceUnit (juce::AudioProcessorValueTreeState& state)
{
    attachPower (state, "fx_chance_onoff");
    chanceBox.attachModulatableNumbBox (state, "fx_chance_ch");
    rangeBoxes[0].attachModulatableNumbBox (state, "fx_chance_tarhi");
    rangeBoxes[1].attachModulatableNumbBox (state, "fx_chance_tarlo");
    // Runs again after attaching, so these texts hold even if attaching put other functions into
    // the boxes.
    installTexts();
    setUnitEnabled (powerButton.getToggleState());
    keyboard.attachKeys (state);
}

void KovaMidiFX_TrigChance::resetUnit()
{
    resetHeader();
    chanceBox.resetModulation (1.0);
    rangeBoxes[0].resetModulation (1.0);
    rangeBoxes[1].resetModulation (0.0);
    keyboard.switchAllOn();
}

// The ids must stay the same as in attachTrigChanceUnit, or a stored value would no longer reach
// the control bound to that parameter.
void KovaMidiFX_TrigChance::readUnitState (const juce::ValueTree& unitTree)
{
    applyHeaderState (unitTree);
    Controls::readNumbBox (chanceBox, unitTree, "fx_chance_ch");
    Controls::readNumbBox (rangeBoxes[0], unitTree, "fx_chance_tarhi");
    Controls::readNumbBox (rangeBoxes[1], unitTree, "fx_chance_tarlo");
    keyboard.readKeys (unitTree);
}

void KovaMidiFX_TrigChance::setUnitEnabled (bool on)
{
    chanceBox.setEnabled (on);
    keyboard.setEnabled (on);
    keyboard.setAlpha (on ? 1.0f : 0.35f);

    for (auto& box : rangeBoxes)
        box.setEnabled (on);
}

void KovaMidiFX_TrigChance::paint (juce::Graphics& g)
{
    paintWithPlate (g, framePath);
}

void KovaMidiFX_TrigChance::resized()
{
    layoutHeader();
    // Cleared before the early return, so a minimised unit keeps no frames from its last full
    // layout.
    framePath.clear();

    if (isMinimised())
        return;

    const auto R = bodyArea;
    const auto Rw = (float) R.getWidth(), Rh = (float) R.getHeight();
    auto trunc = [] (float x) { return (int) x; };

    // Splits the width into a label and a box column with equal outer margins. For a body at x 0
    // and 210 wide, e0 is 10, the labels cover 10 to 65, g is 8 and the boxes cover 73 to 200.
    const auto e0 = trunc (0.05f * Rw);
    const auto f = R.getX() + e0;
    const auto e = juce::jmax (0, R.getWidth() - 2 * e0);
    const auto lw = juce::jmin (e, trunc (0.29f * (float) e));
    const auto r = e - lw;
    const auto g = juce::jmin (r, trunc (0.06f * (float) r));
    const auto x2 = juce::jmin (f + e, f + lw + g);
    const auto bw = juce::jmax (0, r - g);
    const auto B = x2 + bw;

    // Rows are stacked from shares of the body height, each truncated by itself. At a height of
    // 200, t is 9, v is 24, the range title starts at yP = 51, Hi at 78 and Lo at 108.
    const auto t = trunc (0.048f * Rh);
    const auto v = juce::jmax (0, trunc (0.122f * Rh));
    const auto q = juce::jmin (R.getHeight(), trunc (0.4f * Rh));
    const auto c = R.getHeight() - trunc (0.02f * Rh) - q;
    const auto u = t + v + trunc (0.09f * Rh);
    const auto yP = juce::jmin (c, u);
    const auto c2 = juce::jmax (0, c - u);
    const auto hP = juce::jmin (c2, trunc (0.28f * (float) c2));
    const auto yHi = yP + hP + trunc (0.045f * Rh);
    const auto yLo = yHi + v + trunc (0.25f * (float) v);

    const auto n = -2 * trunc (0.1f * (float) q);
    // Allows at least 2 pixels for each of the seven white keys, so the keyboard is never narrower
    // than 15; kx then centres it in the body.
    const auto kw = 1 + (int) (7.0 * juce::jmax (2.0, (double) 0.1401f * juce::jmax (0, R.getWidth() + n)));
    const auto kx = R.getWidth() / 2 + R.getX() - kw / 2;
    const auto l1 = juce::jmax (0, q + n);
    const auto L2 = l1 - juce::jmin (l1, trunc (0.06f * (float) l1));
    const auto kh = juce::jmin (L2, hP);
    const auto yK = yLo + v + trunc (0.038f * Rh);
    const auto V = trunc (0.965f * Rh);
    // Limited to the bottom edge V, so the keyboard height V - yKb cannot become negative in a low
    // body.
    const auto yKb = juce::jmin (V, yK + kh + trunc (0.25f * (float) kh));
    const auto j = juce::jmin (f + 1, B - 1);

    chanceLabel.setBounds (f, t, lw, v);
    chanceBox.setBounds (x2, t, bw, v);
    pitchRangeLabel.setBounds (j, yP, B - j - 1, hP);
    rangeLabels[0].setBounds (f, yHi, lw, v);
    rangeBoxes[0].setBounds (x2, yHi, bw, v);
    rangeLabels[1].setBounds (f, yLo, lw, v);
    rangeBoxes[1].setBounds (x2, yLo, bw, v);
    targetKeysLabel.setBounds (kx, yK, kw, kh);
    keyboard.setBounds (kx, yKb, kw, V - yKb);

    const auto s = juce::jmax (0.03f * Rw, 1.0f);
    const auto z = trunc (0.238f * (float) v);
    auto frame = [&] (int from, int to)
    {
        framePath.addRoundedRectangle ((float) R.getX() + s, (float) juce::jmin (from, to), juce::jmax (0.0f, Rw - 2.0f * s),
                                       (float) std::abs (to - from), 2.0f);
    };

    // At body height 200 z is 5: the first frame runs from 4 to 38 around the chance row, the
    // second from 46 to 137 around title, Hi and Lo, and the two do not touch.
    frame (t - z, t + v + z);
    frame (yP - z, yLo + v + z);
}
