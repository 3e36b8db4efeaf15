/*
 * Runs the control strip of one Euclid track and turns its steps, pulse and rotate knobs into a
 * pattern of ones and zeros. The constructor sets up the controls with their defaults;
 * attachParameters then binds them to the track's parameters, installs the value texts and the
 * change handlers, and brings the display up to date. From then on a change of one of the three
 * rhythm knobs runs updateRhythm, which passes the result of patternFor to the ring display. That
 * display is looked up through the parent components, so the strip has to sit inside the Euclid
 * panel before it is bound. The background is kept as an image and redrawn on a new size or colour
 * scheme.
 */
#include "gui/sequencers/euclid/EuclidSeq_TrkCtrlPanel.h"

#include "engine/sequencers/EuclidParams.h"
#include "gui/kit/DisplayScale.h"
#include "gui/kit/KitHost.h"
#include "gui/sequencers/euclid/KovaQuilt2_EuclidPanel.h"

namespace
{
    struct KnobEntry
    {
        const char* name;
        const char* tooltip;
        // An interval of 0 makes the knob continuous.
        double minimum, maximum, interval;
    };

    // Row i describes knobs[i], supplies the group number for its default value and pairs with
    // idSuffixes[i], so these orders must change together. The step and pulse ranges of 0 to 15
    // stand for counts of 1 to 16.
    const std::array<KnobEntry, EuclidSeq_TrkCtrlPanel::numKnobs> knobTable {
        { { "Steps", "Set the step size", 0.0, 15.0, 1.0 },
          { "Pulse", "Set the the number of trigger pulses", 0.0, 15.0, 1.0 },
          { "Rotate", "Rotate the sequence pattern", 0.0, 15.0, 1.0 },
          { "Pitch", "Set the output note of this track", 0.0, 127.0, 1.0 },
          { "Velo", "Set the velocity level of this track", 0.0, 1.0, 0.0 },
          { "Gate", "Set the gate time factor of this track", 0.0, 1.0, 0.0 },
          { "Acc", "", 0.0, 1.0, 0.0 } }
    };

    const char* const idSuffixes[] = { "_steps", "_pulse", "_rot", "_pitch", "_velo", "_gate", "_acc" };

    template <typename T>
    void rotateRight (std::vector<T>& v, int places)
    {
        // Moves the last places elements to the front: 1 0 0 1 0 turned by 1 becomes 0 1 0 0 1.
        // The number of places must lie between 0 and the size.
        std::rotate (v.begin(), v.end() - places, v.end());
    }
}

EuclidSeq_TrkCtrlPanel::EuclidSeq_TrkCtrlPanel (int trackIndex)
    : track (trackIndex),
      noteNames (makeNoteNames (octaveOffsetFor (juce::PluginHostType().type)))
{
    addAndMakeVisible (powerButton);
    powerButton.setButtonText ("Power");
    powerButton.setTooltip ("Toggles the this track on/off");
    powerButton.setLookAndFeel (&powerLaf.get());
    powerButton.setClickingTogglesState (true);
    powerButton.setToggleState (true, juce::dontSendNotification);
    powerButton.setOpaque (true);

    for (int i = 0; i < numKnobs; ++i)
    {
        const auto& entry = knobTable[(size_t) i];
        // The range has to be set before setupTrackKnob, because a slider limits the value it is
        // given to its current range; under a slider's initial range of 0 to 10 a higher pitch
        // default would be cut off.
        knobs[(size_t) i].getMainKnob().setRange (entry.minimum, entry.maximum, entry.interval);
        setupTrackKnob (knobs[(size_t) i], entry.name, entry.tooltip, EuclidParams::getTrackDefault (track, (EuclidGroup) i));
    }

    // Track index 0 is the pitch reference for the others, so it gets neither a shift knob nor the
    // relative button.
    if (track > 0)
    {
        pitchShiftKnob.getMainKnob().setRange (-24.0, 24.0, 1.0);
        setupTrackKnob (pitchShiftKnob, "P-Shift", "Set the shift value, actual pitch value will be track1 pitch + this value", 0.0f);
    }

    addAndMakeVisible (modRangeLabel);
    modRangeLabel.setText ("Mod Range", juce::dontSendNotification);
    modRangeLabel.setJustificationType (juce::Justification::centredLeft);
    modRangeLabel.setLookAndFeel (&modRangeLaf.get());
    modRangeLabel.setOpaque (true);

    addAndMakeVisible (modRangeCombo);
    modRangeCombo.addItemList ({ "1oct", "2oct", "3oct", "4oct", "5oct" }, 1);
    modRangeCombo.setSelectedId (1, juce::dontSendNotification);
    modRangeCombo.setLookAndFeel (&stepMenuLaf.get());
    modRangeCombo.setOpaque (true);

    rndstrip::setupRndButton (*this, rndButton, rcLaf.get(), 0);
    rndButton.onPress = [this] (bool) { juce::ignoreUnused (findParentComponentOfClass<KitHost>()); };

    if (track > 0)
    {
        addAndMakeVisible (relativeButton);
        relativeButton.setButtonText ("Relative Mode");
        relativeButton.setTooltip ("If active, output pitch of this track will be relative to the track1 pitch");
        relativeButton.setLookAndFeel (&relativeLaf.get());
        relativeButton.setClickingTogglesState (true);
        relativeButton.setOpaque (true);
    }

    setOpaque (true);
}

EuclidSeq_TrkCtrlPanel::~EuclidSeq_TrkCtrlPanel()
{
    // The bindings go first, while the controls they refer to still exist.
    powerAttachment.reset();
    relativeAttachment.reset();
    comboAttachment.reset();

    // JUCE expects components to let go of a LookAndFeel before it is destroyed, so each control
    // drops its own here instead of relying on the order of the members.
    for (auto& knob : knobs)
        knob.getMainKnob().setLookAndFeel (nullptr);

    for (auto* c : std::initializer_list<juce::Component*> { &pitchShiftKnob.getMainKnob(), &powerButton, &modRangeLabel,
                                                             &modRangeCombo, &rndButton, &relativeButton })
        c->setLookAndFeel (nullptr);
}

// Expects the knob's range to be set already. The default goes in without a notification, so no
// handler runs for it.
void EuclidSeq_TrkCtrlPanel::setupTrackKnob (KovaModulatableKnob& knob, const juce::String& name, const juce::String& tooltip, float defaultValue)
{
    addAndMakeVisible (knob);
    knob.setKnobName (name);
    knob.setKnobTooltip (tooltip);
    knob.getMainKnob().setLookAndFeel (&knobLaf.get());
    knob.setKnobMouseCursor (knobCursor->cursor);
    knob.layoutMode = 1;
    knob.getMainKnob().setValue (defaultValue, juce::dontSendNotification);
}

void EuclidSeq_TrkCtrlPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Parameter names count tracks from 1: the steps knob of track index 0 is bound to
    // euclid_trk1_steps.
    const auto prefix = "euclid_trk" + juce::String (track + 1);
    using ComboAttachment = KovaComboBoxAttachment;

    powerAttachment = makeAttachmentIfPresent<KovaButtonAttachment> (state, prefix + "_onoff", powerButton);
    comboAttachment = makeAttachmentIfPresent<ComboAttachment> (state, prefix + "_pmodrng", modRangeCombo);

    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].attachModulatableKnob (state, prefix + idSuffixes[i]);

    if (track > 0)
    {
        relativeAttachment = makeAttachmentIfPresent<KovaButtonAttachment> (state, prefix + "_prelmode", relativeButton);
        pitchShiftKnob.attachModulatableKnob (state, prefix + "_pshift");
        relativeButton.onClick = [this] { showPitchOrShift(); };
        showPitchOrShift();
    }

    // Follows the binding of the knobs, so that these texts replace any that the binding may have
    // installed.
    installValueTexts();

    // Looks the panel up on each call rather than keeping a pointer; outside a Euclid panel it
    // does nothing.
    const auto power = [this]
    {
        if (auto* panel = findParentComponentOfClass<KovaQuilt2_EuclidPanel>())
            panel->getDisplay().setTrackActive (track, powerButton.getToggleState());
    };

    powerButton.onClick = power;
    // The handler is called once by hand, because the display must also learn the state the button
    // already has, not just later clicks. The updateRhythm call below does the same for the
    // pattern.
    power();

    for (auto i : { stepsKnob, pulseKnob, rotateKnob })
        knobs[(size_t) i].getMainKnob().onValueChange = [this] { updateRhythm(); };

    updateRhythm();
}

void EuclidSeq_TrkCtrlPanel::installValueTexts()
{
    // The stored value is one less than the count, so a stored 7 reads as 8.
    const auto countText = [] (double v) { return juce::String ((int) v + 1); };
    knobs[stepsKnob].getMainKnob().textFromValueFunction = countText;
    knobs[pulseKnob].getMainKnob().textFromValueFunction = countText;
    knobs[accKnob].getMainKnob().textFromValueFunction = countText;
    knobs[rotateKnob].getMainKnob().textFromValueFunction = [] (double v) { return juce::String ((int) v); };
    knobs[pitchKnob].getMainKnob().textFromValueFunction = [this] (double v) { return pitchValueText (v); };
    // The cast cuts off decimals, and a factor just under 128 spreads the range evenly over 0 to
    // 127: 0.5 shows 63 and 1.0 shows 127, never 128. The gate text below works the same way, with
    // 1.0 giving 100%.
    knobs[veloKnob].getMainKnob().textFromValueFunction = [] (double v) { return juce::String ((int) (v * 127.9999)); };
    knobs[gateKnob].getMainKnob().textFromValueFunction = [] (double v) { return juce::String ((int) (v * 100.99999999)) + "%"; };
    pitchShiftKnob.getMainKnob().textFromValueFunction = [] (double v)
    {
        // Only the plus sign has to be added, as negative numbers bring their own: 7 reads +7st, 0
        // reads 0st and -5 reads -5st.
        return (v > 0.0 ? "+" : "") + juce::String ((int) v) + "st";
    };

    for (auto& knob : knobs)
        knob.getMainKnob().updateText();

    pitchShiftKnob.getMainKnob().updateText();
}

// The pitch and shift knobs share one place in the layout, so exactly one of them may be visible.
void EuclidSeq_TrkCtrlPanel::showPitchOrShift()
{
    const auto relative = relativeButton.getToggleState();
    knobs[pitchKnob].setVisible (! relative);
    pitchShiftKnob.setVisible (relative);
}

// Kind 0 is the velocity knob and kind 1 the gate knob; other kinds are ignored. Only a value of
// exactly 1 enables the knob.
void EuclidSeq_TrkCtrlPanel::setGlobalStepKnobEnabled (int kind, int value)
{
    if (kind == 0 || kind == 1)
        knobs[kind == 0 ? veloKnob : gateKnob].setEnabled (value == 1);
}

// Names the note that the display scale maps the knob value to, while the knob itself keeps its
// value. Without a DisplayScaleHost among the parents the plain note is named. The final limit
// keeps the index inside the 128 names.
juce::String EuclidSeq_TrkCtrlPanel::pitchValueText (double value) const
{
    const auto x = (int) value;
    auto n = x;

    if (const auto* host = findParentComponentOfClass<DisplayScaleHost>())
        n = juce::jmax (0, host->getDisplayScale().mapNote (juce::jmax (0, x)));

    return noteNames[juce::jlimit (0, 127, n)];
}

// The number added to note / 12 so that octaves read as they do in the host: note 60 is C5 with 0,
// C4 with -1 and C3 with -2.
int EuclidSeq_TrkCtrlPanel::octaveOffsetFor (juce::PluginHostType::HostType host) noexcept
{
    using H = juce::PluginHostType;

    if (host == H::FruityLoops)
        return 0;

    for (auto h : { H::AvidProTools, H::CakewalkSonar8, H::CakewalkSonarGeneric, H::CakewalkByBandlab, H::Reaper })
        if (host == h)
            return -1;

    return -2;
}

juce::StringArray EuclidSeq_TrkCtrlPanel::makeNoteNames (int octaveOffset)
{
    static const char* const letters[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    juce::StringArray names;

    for (int i = 0; i < 128; ++i)
    {
        // The sign goes in front of the letter and the octave follows without one: with an offset
        // of -2, note 0 becomes -C2 and note 24 becomes C0.
        const auto octave = i / 12 + octaveOffset;
        names.add ((octave < 0 ? "-" : "") + juce::String (letters[i % 12]) + juce::String (std::abs (octave)));
    }

    return names;
}

// Spreads k pulses over n steps as evenly as possible, in the way of Bjorklund's algorithm:
// repeated division fills counts and remainders, and build then unfolds them into steps. For n = 8
// and k = 3 the counts are 1, 1, 2 and the remainders 3, 2, 1, which gives 0 1 0 0 1 0 0 1. The
// result may begin with a rest; patternFor turns it. Impossible values give n rests.
std::vector<int> EuclidSeq_TrkCtrlPanel::computeEuclideanPattern (int n, int k)
{
    std::vector<int> pattern;

    if (n <= 0 || k <= 0 || k > n)
        return std::vector<int> ((size_t) juce::jmax (0, n), 0);

    // One more level than steps, so the loop's look-ahead stays inside.
    std::vector<int> counts ((size_t) n + 2, 0), remainders ((size_t) n + 2, 0);
    remainders[0] = k;
    auto divisor = n - k;
    size_t level = 0;

    do
    {
        // The divisor is never zero: k is above 0 on the first pass, and the loop goes on only
        // while the remainder is above 1.
        counts[level] = divisor / remainders[level];
        remainders[level + 1] = divisor % remainders[level];
        divisor = remainders[level];
        ++level;
    }
    while (remainders[level] > 1 && level + 1 < remainders.size());

    counts[level] = divisor;

    // Level -1 stands for a rest and level -2 for a pulse. A higher level repeats the level below
    // it counts times and, if its remainder is not zero, adds the one two below. In the example
    // level 0 is 0 1, level 1 is 0 1 0, and level 2 is level 1 twice followed by level 0.
    std::function<void (int)> build = [&] (int l)
    {
        if (l == -1)
            pattern.push_back (0);
        else if (l == -2)
            pattern.push_back (1);
        else
        {
            for (int i = 0; i < counts[(size_t) l]; ++i)
                build (l - 1);

            if (remainders[(size_t) l] != 0)
                build (l - 2);
        }
    };

    build ((int) level);
    return pattern;
}

// Takes raw knob values, where steps and pulses are one less than the counts. Values of 7, 2 and 1
// mean 8 steps, 3 pulses and one place of rotation: the even spread is turned to 1 0 0 1 0 0 1 0
// and then rotated to 0 1 0 0 1 0 0 1.
std::vector<int> EuclidSeq_TrkCtrlPanel::patternFor (double stepsValue, double pulseValue, double rotateValue)
{
    const auto s = juce::jmax (0, (int) stepsValue), k = (int) pulseValue, r = (int) rotateValue;
    const auto steps = s + 1;
    // There can be no more pulses than steps and no fewer than one: with 4 steps, a pulse value of
    // 9 gives 4 pulses.
    const auto pulses = k + 1 < 1 ? 1 : juce::jmin (s, k) + 1;
    // The rotation wraps at the pattern length, so 10 places on 8 steps are 2, and rotateRight
    // stays within its limits.
    const auto rot = r % steps;
    std::vector<int> p;

    if (steps - pulses == 0)
        p.assign ((size_t) steps, 1);
    else if (pulses == 1)
    {
        p.assign ((size_t) steps, 0);
        p[0] = 1;
    }
    else if (steps - pulses == 1)
    {
        p.assign ((size_t) steps, 1);
        p.back() = 0;
    }
    else if (steps % pulses != 0)
        p = computeEuclideanPattern (steps, pulses);
    else
    {
        // When the pulses divide the steps evenly, one short cell is repeated: 16 steps with 4
        // pulses give 0 0 0 1 four times, which the turn below makes 1 0 0 0.
        const auto q = computeEuclideanPattern (steps / pulses, 1);

        for (int i = 0; i < pulses; ++i)
            p.insert (p.end(), q.begin(), q.end());
    }

    // Turns the pattern until it starts on a pulse, so that a rotation of 0 always has a pulse on
    // the first step. Without the search for a 1 the loop would never end on a pattern of rests.
    if (p.size() >= 2 && std::find (p.begin(), p.end(), 1) != p.end())
        while (p[0] == 0)
            std::rotate (p.begin(), p.begin() + 1, p.end());

    if (rot > 0)
        rotateRight (p, rot);

    return p;
}

void EuclidSeq_TrkCtrlPanel::updateRhythm()
{
    const juce::ScopedLock sl (stripLock);
    const auto pattern = patternFor (knobs[stepsKnob].getMainKnob().getValue(), knobs[pulseKnob].getMainKnob().getValue(),
                                     knobs[rotateKnob].getMainKnob().getValue());

    // Outside a Euclid panel the pattern is simply dropped; attachParameters calls this again when
    // it binds the strip.
    if (auto* panel = findParentComponentOfClass<KovaQuilt2_EuclidPanel>())
        panel->getDisplay().setTrackPattern (track, pattern);
}

void EuclidSeq_TrkCtrlPanel::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (stripLock);
    g.fillAll (getBackgroundColour());

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat());
}

void EuclidSeq_TrkCtrlPanel::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto e = (int) ((float) H * 0.115f), b = (int) ((float) H * 0.27f);
    powerButton.setBounds (e, e, b, b);
    rndButton.setBounds (e, H - b - (int) ((float) b * 0.4f), b, b);

    // The area right of the two square buttons holds seven columns: four knobs, the menu column,
    // velocity and gate. For 800 x 100, x0 is 40 and Wk is 760, so the gap is 9, a knob is 94 wide
    // and firstX is 40 + 24 = 64. Sizes are cut to whole pixels, and the limits at 0 keep them
    // from going negative in a tiny strip.
    const auto x0 = e + b + (int) ((float) b * 0.1f);
    const auto Wk = juce::jmax (W - x0, 0);
    const auto gap = (int) ((float) Wk * 0.013f);
    const auto kw = (int) ((float) Wk * 0.124f);
    const auto m1 = juce::jmax ((int) ((float) H * 0.025f), 1);
    const auto q = (int) ((float) H * 0.05f);
    const auto H2 = juce::jmax (H - m1 - q, 0);
    const auto m2 = juce::jmax ((int) ((float) H2 * 0.05f), 1);
    const auto y = juce::jmin (q, H - m1) + m2;
    const auto kh = juce::jmax (H2 - 2 * m2, 0);
    const auto firstX = juce::jmin (W, x0) + (int) ((double) (Wk - 7 * kw - 6 * gap) * 0.5);

    for (int i = 0; i < 4; ++i)
        knobs[(size_t) i].setBounds (firstX + i * (kw + gap), y, juce::jmax (kw, 0), kh);

    // Same place as the pitch knob, since showPitchOrShift shows one or the other.
    pitchShiftKnob.setBounds (knobs[pitchKnob].getBounds());

    const auto x4 = firstX + 4 * (kw + gap);
    // The menu column is a tenth narrower than a knob, so the velocity and gate knobs are placed
    // from w2 and not from kw.
    const auto w2 = juce::jmax ((int) (0.9f * (float) juce::jmax (kw, 0)), 0);
    knobs[veloKnob].setBounds (x4 + w2 + gap, y, juce::jmax (kw, 0), kh);
    knobs[gateKnob].setBounds (x4 + w2 + gap + kw + gap, y, juce::jmax (kw, 0), kh);

    const auto bx = x4 + (int) ((float) w2 * 0.03f), by = y + 1;
    const auto bw = juce::jmax (w2 - 2 * (int) ((float) w2 * 0.03f), 0), bh = juce::jmax (kh - 2, 0);
    // The relative button gets the top 38% of the column; the label and the combo box share the
    // rest.
    const auto t = juce::jmin (bh, (int) ((float) bh * 0.38f));
    const auto bw2 = bw - juce::jmin (bw, (int) ((float) bw * 0.13f));
    const auto inset = (int) ((float) t * 0.135f);
    relativeButton.setBounds (bx, by + inset, juce::jmax (bw2, 0), juce::jmax (t - 2 * inset, 0));

    const auto rest = bh - t;
    const auto lh = juce::jmin (rest, (int) ((float) rest * 0.35f));
    modRangeLabel.setBounds (bx, by + t, bw2, lh);

    const auto r2 = juce::jmax (rest - lh, 0);
    const auto g = juce::jmax ((int) ((float) r2 * 0.15f), 1);
    modRangeCombo.setBounds (bx + 1, by + t + lh + g, juce::jmax (bw2 - 2, 0), juce::jmax (juce::jmax (r2 - g, 0) - g, 0));

    // The background image is made to the component's size, so it has to follow each layout.
    renderBackground();
}

juce::Colour EuclidSeq_TrkCtrlPanel::trackColour() const
{
    // The same palette entry that the ring display uses for this track, which keeps strip and ring
    // in one colour; scheme 1 and track 2 give entry 79. Change both together.
    return (*themePalette)[73 + 4 * schemeIndex + track];
}

void EuclidSeq_TrkCtrlPanel::renderBackground()
{
    const juce::ScopedLock sl (stripLock);
    const auto W = (float) getWidth(), H = (float) getHeight();
    juce::Image image (juce::Image::RGB, juce::jmax (getWidth(), 1), juce::jmax (getHeight(), 1), true);
    juce::Graphics g (image);
    const auto bg = getBackgroundColour();
    g.fillAll (bg);

    const auto c = juce::jmax (0.025f * H, 2.0f);
    const juce::Rectangle<float> inner (c, c, juce::jmax (W - 2.0f * c, 0.0f), juce::jmax (H - 2.0f * c, 0.0f));
    g.setColour (bg.darker (0.2f));
    g.fillRoundedRectangle (inner, 1.0f);
    g.setColour (bg.darker (1.5f));
    g.drawRoundedRectangle (inner, 1.0f, 0.7f);

    g.setColour (trackColour());
    g.drawLine (0.98f * W, 0.2f * H, 0.98f * W, 0.8f * H, juce::jmax (0.035f * H, 1.0f));
    backgroundImage = image;
}

void EuclidSeq_TrkCtrlPanel::applyColourScheme()
{
    const auto s = schemeIndex;
    const auto& palette = *themePalette;
    const auto bg = palette.scheme (9, s);
    const auto tc = trackColour();
    // The shade renderBackground uses for the inner rectangle, so the opaque controls blend into
    // it.
    const auto panel = bg.darker (0.2f);
    backgroundColour = bg.getARGB();

    const auto colourButton = [&] (juce::TextButton& button, juce::Colour textOff, juce::Colour textOn)
    {
        button.setColour (juce::TextButton::buttonOnColourId, tc);
        button.setColour (juce::TextButton::buttonColourId, panel);
        button.setColour (juce::TextButton::textColourOffId, textOff);
        button.setColour (juce::TextButton::textColourOnId, textOn);
    };

    colourButton (powerButton, bg.darker (0.9f), tc);
    colourButton (rndButton, palette.scheme (57, s), tc);
    colourButton (relativeButton, bg.darker (0.3f).withAlpha ((juce::uint8) 0xE6), bg.darker (0.1f));

    modRangeLabel.setColour (juce::Label::backgroundColourId, panel);
    modRangeLabel.setColour (juce::Label::textColourId, palette.scheme (25, s));
    modRangeCombo.setColour (juce::ComboBox::backgroundColourId, panel);
    modRangeCombo.setColour (juce::ComboBox::textColourId, palette[111].brighter (1.3f));
    modRangeCombo.setColour (juce::ComboBox::outlineColourId, palette.scheme (25, s));

    const auto colourKnob = [&] (KovaModulatableKnob& knob)
    {
        knob.setBackgroundColour (panel);
        knob.getMainKnob().setColour (juce::Slider::thumbColourId, palette.scheme (5, s).brighter (0.3f));
        knob.getMainKnob().setColour (juce::Slider::rotarySliderOutlineColourId, palette.scheme (1, s).darker (0.1f));
        knob.setModKnobOutlineColour (palette.scheme (25, s));
    };

    for (auto& knob : knobs)
        colourKnob (knob);

    colourKnob (pitchShiftKnob);
    // The image has to be redrawn after the new background colour is set, because paint only
    // copies it.
    renderBackground();
    repaint();
}
