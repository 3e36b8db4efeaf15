/*
 * Shows and edits a transpose amount of -12 to 12 semitones on a knob, a read-out and a two-octave
 * keyboard, where key number = amount + 12. A clicked key calls setAmountFromKey, which sets the
 * knob; the knob's callback queues an update that lights the matching key silently, so the round
 * trip ends there. The read-out shares the knob's value object and needs no code of its own. A
 * second label shows the note range that starts at the base note in the MIDI map tree.
 */
#include "gui/midifx/KovaMidiFX_Transp.h"

#include "gui/kit/MidiNoteNames.h"
#include "gui/midifx/MidiFxColours.h"
#include "midifx/MidiFxTranspData.h"

namespace
{
    // Together the two tables cover 0 to 24 without gaps or repeats; 12 is the middle key, meaning
    // no transposition.
    constexpr int whiteSemitones[] = { 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24 };
    constexpr int blackSemitones[] = { 1, 3, 6, 8, 10, 13, 15, 18, 20, 22 };
    // The white key at whose right edge each black key sits.
    constexpr int blackKeyAfterWhite[] = { 0, 1, 3, 4, 5, 7, 8, 10, 11, 12 };
    constexpr juce::uint32 keyOnColour = 0xffe4dd43;
}

// Kind 0 is the key when off, 1 when on and 2 the area behind it; other values are clamped to
// these.
void myMidiKeyComp2::keyButton::setKeyColour (int kind, juce::Colour colour)
{
    colours[(size_t) juce::jlimit (0, 2, kind)] = colour;
    repaint();
}

void myMidiKeyComp2::keyButton::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    // The whole area is filled first because the rounded corners, and the one-pixel rim of a black
    // key, leave parts of it uncovered. A black key of 10 by 40 is drawn as 8 by 38.
    g.fillAll (colours[2]);
    const auto i = isWhite ? 0.0f : 1.0f;
    const auto w = juce::jmax ((float) getWidth() - 2.0f * i, 0.0f);
    const auto h = juce::jmax ((float) getHeight() - 2.0f * i, 0.0f);

    auto fill = getToggleState() ? colours[1] : colours[0];

    if (isMouseOver)
        fill = MidiFxColours::darkened (fill, 1.0f / 1.18f);

    g.setColour (fill);
    g.fillRoundedRectangle (i, i, w, h, 1.0f);

    if (! isWhite && ! getToggleState())
    {
        // The highlight is made from the plain off colour, so on an unlit black key the mouse-over
        // shade shows only in the lower quarter.
        g.setColour (MidiFxColours::lightened (colours[0], 0.8695652f));
        g.fillRect (i, i, w, h * 0.75f);
    }
}

myMidiKeyComp2::myMidiKeyComp2()
{
    const auto w111 = (*palette)[111];
    const auto background = MidiFxColours::darkened (w111, 0.5f);

    auto setUp = [&] (keyButton& key, bool white, int semitone, juce::Colour keyColour)
    {
        key.isWhite = white;
        key.semitone = semitone;
        key.setKeyColour (0, keyColour);
        key.setKeyColour (1, juce::Colour (keyOnColour));
        key.setKeyColour (2, background);
        // JUCE turns off the other keys of the same group and parent when one goes on. A click on
        // the lit key leaves it on, so one key stays selected.
        key.setRadioGroupId (radioGroup);
        key.setClickingTogglesState (true);
        // A key turned off by the radio group hears the click too; only the key turned on acts.
        key.onClick = [this, &key, semitone]
        {
            if (! key.getToggleState())
                return;

            // The unit is looked up at click time, since the keyboard has no parent yet while it
            // is being constructed. Outside such a unit a click changes no amount.
            if (auto* unit = findParentComponentOfClass<KovaMidiFX_Transp>())
                unit->setAmountFromKey (semitone);
        };
        addAndMakeVisible (key);
    };

    // White keys are added first so that the black ones lie above them and receive the clicks
    // where they overlap.
    for (size_t i = 0; i < whiteKeys.size(); ++i)
        setUp (whiteKeys[i], true, whiteSemitones[i], MidiFxColours::lightened (w111, 0.25f));

    for (size_t i = 0; i < blackKeys.size(); ++i)
        setUp (blackKeys[i], false, blackSemitones[i], MidiFxColours::darkened (w111, 0.58823526f));
}

myMidiKeyComp2::~myMidiKeyComp2() = default;

void myMidiKeyComp2::setBackgroundColour (juce::Colour c)
{
    backgroundColour = c;
    repaint();
}

// Out-of-range requests end at the first or last key, so -3 gives key 0. The tables name each
// semitone once, which makes the search order irrelevant; the final return only covers a failed
// search.
myMidiKeyComp2::keyButton& myMidiKeyComp2::getKey (int semitone)
{
    const auto s = juce::jlimit (0, numKeys - 1, semitone);

    for (auto& k : blackKeys)
        if (k.semitone == s)
            return k;

    for (auto& k : whiteKeys)
        if (k.semitone == s)
            return k;

    return whiteKeys[0];
}

void myMidiKeyComp2::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void myMidiKeyComp2::resized()
{
    const auto w = juce::jmax (getWidth() - 2, 0), h = juce::jmax (getHeight() - 2, 0);
    // Fifteen keys with 14 one-pixel gaps are centred. At a width of 200, w is 198, c is 11 and d
    // is 9, so the keys start at 10, 22, 34 and so on, and the last ends at 189.
    const auto c = (int) (0.06 * w);
    const auto d = (int) ((w - 15 * c - 14) * 0.5);

    for (size_t i = 0; i < whiteKeys.size(); ++i)
        whiteKeys[i].setBounds (d + 1 + (int) i * (c + 1), 1, c, h);

    const auto bw = juce::jmax (0, c - 2 * (int) (0.15 * c));
    const auto bh = juce::jmax (0, h - (int) (0.33 * h));

    // Black keys are placed from the white keys' bounds, so those must be set first. In the same
    // example a black key is 9 wide and the first runs from 17 to 26, across the gap at 21.
    for (size_t i = 0; i < blackKeys.size(); ++i)
        blackKeys[i].setBounds (whiteKeys[(size_t) blackKeyAfterWhite[i]].getRight() - bw / 2, 1, bw, bh);
}

//==============================================================================
KovaMidiFX_Transp::KovaMidiFX_Transp (MidiFxTranspData& data, juce::ValueTree midiMap)
    : midiMapTree (std::move (midiMap))
{
    setUnitIdentity (MidiFxUnitType::Transpose, "Transpose", 0.27, &data);
    const auto& p = *themePalette;
    const auto labelText = MidiFxColours::lightened (p[111], 0.43478262f);

    addAndMakeVisible (keyboard);
    keyboard.setBackgroundColour (p[111]);

    addAndMakeVisible (transpKnob);
    transpKnob.setKnobName ("TP");
    transpKnob.setBackgroundColour (p[112]);
    transpKnob.setModKnobOutlineColour (p[119]);
    transpKnob.getMainKnob().setColour (juce::Slider::thumbColourId, p[118]);
    transpKnob.getMainKnob().addListener (this);
    transpKnob.setKnobTooltip ("Transposes the incoming midi notes");

    addAndMakeVisible (valueLabel);
    valueLabel.setLookAndFeel (&tpLabelLaf.get());
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setColour (juce::Label::backgroundColourId, p[112]);
    valueLabel.setColour (juce::Label::textColourId, labelText);
    valueLabel.setEditable (false);
    // Label and knob now share one value, so an edit in the label would move the knob; that is why
    // editing is off.
    valueLabel.getTextValue().referTo (transpKnob.getMainKnob().getValueObject());

    addAndMakeVisible (midiCtrlButton);
    midiCtrlButton.setTooltip ("If active, you can control transpose value by midi note input");
    midiCtrlButton.setLookAndFeel (&midiCtrlLaf.get());
    midiCtrlButton.setClickingTogglesState (true);
    midiCtrlButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    midiCtrlButton.setColour (juce::TextButton::buttonColourId, p[112]);
    midiCtrlButton.setColour (juce::TextButton::textColourOffId, MidiFxColours::lightened (p[112], 0.8f));
    midiCtrlButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    midiCtrlButton.setOpaque (true);
    midiCtrlButton.onClick = [this] { keyRangeLabel.setVisible (midiCtrlButton.getToggleState()); };

    keyRangeLabel.setText ("--------", juce::dontSendNotification);
    addAndMakeVisible (keyRangeLabel);
    keyRangeLabel.setLookAndFeel (&rangeLabelLaf.get());
    keyRangeLabel.setJustificationType (juce::Justification::centredLeft);
    keyRangeLabel.setColour (juce::Label::backgroundColourId, p[112]);
    keyRangeLabel.setColour (juce::Label::textColourId, labelText);
    keyRangeLabel.setOpaque (true);

    midiMapTree.addListener (this);
    setOpaque (true);
    // The listener hears only later changes, so the text for the map's present content is worked
    // out once here.
    updateKeyRangeText();
}

KovaMidiFX_Transp::~KovaMidiFX_Transp()
{
    // A knob move may have left an update queued, and JUCE's AsyncUpdater expects none pending
    // when it is destroyed.
    cancelPendingUpdate();
    midiMapTree.removeListener (this);
    transpKnob.getMainKnob().removeListener (this);
    midiCtrlAttachment.reset();

    for (auto* c : std::initializer_list<juce::Component*> { &valueLabel, &midiCtrlButton, &keyRangeLabel })
        c->setLookAndFeel (nullptr);
}

void KovaMidiFX_Transp::attachTranspUnit (juce::AudioProcessorValueTreeState& state)
{
    attachPower (state, "fx_tp_onoff");
    transpKnob.attachModulatableKnob (state, "fx_tp");
    // Attaching may not change the knob's value, in which case no slider callback would come to
    // light the right key.
    triggerAsyncUpdate();
    setUnitEnabled (powerButton.getToggleState());

    midiCtrlAttachment.reset();

    if (state.getParameter ("fx_tp_midictrl") != nullptr)
        midiCtrlAttachment = std::make_unique<KovaButtonAttachment> (state, "fx_tp_midictrl",
                                                                                                     midiCtrlButton);

    // onClick runs only when the toggle changes, so the label's visibility is also set here, after
    // the attachment had its chance to move the button.
    keyRangeLabel.setVisible (midiCtrlButton.getToggleState());
}

void KovaMidiFX_Transp::resetUnit()
{
    resetHeader();
    // The MIDI control button and the mapped base note are not touched here.
    transpKnob.resetModulation (0.0);
}

void KovaMidiFX_Transp::readUnitState (const juce::ValueTree& unitTree)
{
    applyHeaderState (unitTree);
    readModulatableKnob (transpKnob, unitTree, "fx_tp");
}

void KovaMidiFX_Transp::setUnitEnabled (bool on)
{
    transpKnob.setEnabled (on);
    valueLabel.setVisible (on);
    // Disabling the keyboard is enough for all its keys, since JUCE's isEnabled also asks the
    // parents.
    keyboard.setEnabled (on);
    keyboard.setAlpha (on ? 1.0f : 0.35f);
}

void KovaMidiFX_Transp::sliderValueChanged (juce::Slider*)
{
    // Several moves before the next message collapse into one update, so a fast drag does not
    // relight a key for each step.
    triggerAsyncUpdate();
}

// The value loses its fraction and is shifted by 12: -12 lights key 0, 0 lights key 12 and 7
// lights key 19.
void KovaMidiFX_Transp::handleAsyncUpdate()
{
    // The key only shows the amount. Clicking it would write its amount back to the knob a
    // message later, when a host's restore may have set another one.
    auto& key = keyboard.getKey ((int) transpKnob.getMainKnob().getValue() + 12);

    // The radio group still turns the previous key off, but without a notification onClick does
    // not run and the knob is not written.
    if (key.isEnabled() && ! key.getToggleState())
        key.setToggleState (true, juce::dontSendNotification);
}

void KovaMidiFX_Transp::setAmountFromKey (int semitone)
{
    // Key 19 sets +7 and key 5 sets -7. The synchronous notification makes sliderValueChanged run
    // before this returns.
    transpKnob.getMainKnob().setValue (juce::jlimit (-12, 12, semitone - 12), juce::sendNotificationSync);
}

void KovaMidiFX_Transp::updateKeyRangeText()
{
    const auto n = midiMapTree.hasProperty ("midimap_tp") ? midiMapTree.getProperty ("midimap_tp").toString().getIntValue()
                                                          : MidiFxTranspData::noBaseNote;
    // The range spans the 25 keys: base note 36 reads as notes 36 to 60, while 110 would end at
    // 134 and is cut to 127. A base note outside 0 to 127 shows dashes.
    const auto text = juce::isPositiveAndBelow (n, 128)
                          ? midiNoteName (n) + " to " + midiNoteName (juce::jlimit (0, 127, n + 24))
                          : juce::String ("--------");
    keyRangeLabel.setText (text, juce::dontSendNotification);
}

void KovaMidiFX_Transp::paint (juce::Graphics& g)
{
    paintWithPlate (g, backdropPath);
}

void KovaMidiFX_Transp::resized()
{
    layoutHeader();
    backdropPath.clear();

    if (isMinimised())
        return;

    const auto x = bodyArea.getX(), y = bodyArea.getY(), w = bodyArea.getWidth(), h = bodyArea.getHeight();

    // Bottom strip (keyboard) and upper part (knob, read-out).
    const auto B = juce::jmin ((int) (0.4 * h), h);
    // The strip takes the lower 40%: h = 200 gives B = 80, Hu = 120 and bT = y + 120.
    const auto bT = y + h - B;
    const auto Hu = h - B;

    const auto kw = (int) (0.735 * Hu);
    const auto kh = Hu - juce::jmin (Hu, (int) (0.09 * Hu));
    // With Hu = 120 the knob box is 88 by 110 before and 70 by 92 after the reduction, its top at
    // y + 14; D then stretches to two pixels above the strip, here 104.
    const auto K = juce::Rectangle<int> (x + w / 2 - kw / 2, y + Hu / 2 - kh / 2, kw, kh).reduced ((int) (0.105 * kw));
    const auto rT = juce::jmin (K.getY(), bT - 2);
    const auto D = juce::jmax (0, (bT - 2) - rT);

    const auto Bh = juce::jmax (B - 2 * (int) (0.1 * B), 0);
    const auto Bw = juce::jmax (w - 2 * (int) (0.08 * B), 0);
    // Each white key is given at least two pixels. A Bw of 300 yields 19.23 per key and a KW of
    // 289.
    const auto KW = 1 + (int) (15.0 * juce::jmax (0.0641 * Bw, 2.0));
    const auto KH = Bh - juce::jmin (Bh, (int) (0.12 * Bh));
    keyboard.setBounds (x + w / 2 - KW / 2, bT + (int) (0.1 * B) + (int) (0.07 * KH), KW, KH);

    // The plate reaches from the body's top down to the keyboard, so the keyboard's bounds must be
    // set before this.
    const auto backdrop = juce::Rectangle<float> ((float) x, (float) juce::jmin (y, keyboard.getY()), (float) w,
                                                  (float) juce::jmax (keyboard.getY() - y, 0))
                              .reduced ((float) w * 0.03f, (float) juce::jmax (keyboard.getY() - y, 0) * 0.07f);
    backdropPath.addRoundedRectangle (backdrop, 2.0f);
    const auto Pi = backdrop.toNearestInt();

    // Only the size comes from K and D; the position is the plate's centre, so the knob follows
    // the plate.
    transpKnob.setBounds (Pi.getX() + Pi.getWidth() / 2 - K.getWidth() / 2, Pi.getY() + Pi.getHeight() / 2 - D / 2,
                          K.getWidth(), D);

    const auto labelLeft = juce::jmin (K.getRight(), Pi.getRight());
    const auto labelWidth = juce::jmax (0, Pi.getRight() - labelLeft);
    // The read-out sits in the gap between the knob box and the plate's right edge, and gets no
    // width when the box reaches that edge.
    valueLabel.setBounds (juce::Rectangle<int> (labelLeft, rT, labelWidth, D)
                              .reduced ((int) (0.23 * labelWidth), (int) (0.3 * D)));

    const auto S = juce::jmin (Hu, (int) (0.23 * Hu));
    midiCtrlButton.setBounds (x + (int) (0.07 * w), (int) (0.075 * w), S, S);

    // The range label ends 0.3 of the button's size before the knob box; if that lies left of the
    // button, its width becomes zero.
    const auto rangeRight = K.getX() - (int) (0.3 * S);
    keyRangeLabel.setBounds (juce::jmin (midiCtrlButton.getX(), rangeRight), midiCtrlButton.getY() + S + (int) (0.5 * S),
                             juce::jmax (rangeRight - midiCtrlButton.getX(), 0), (int) (0.8 * S));
}
