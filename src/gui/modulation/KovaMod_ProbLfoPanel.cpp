/*
 * Builds the panel's controls, binds them to one unit's parameters and keeps the two random ranges
 * readable. The constructor styles the controls through setup helpers, and attach() then connects
 * parameters and refreshes the dependent display. After that, a range power button or a moved
 * range slider arrives through the listener callbacks, while the Sync toggle uses its onClick;
 * these paths end in updateRangeLabels(), which rereads slider and Sync state instead of keeping
 * copies. Geometry is split in two: layoutChildren() computes rectangles into members, and
 * resized() hands them to the components by matching array positions.
 */
#include "gui/modulation/KovaMod_ProbLfoPanel.h"

#include "gui/kit/laf/NumbBoxText.h"
#include "gui/kit/resources/KitNumberText.h"
#include "gui/modulation/ModPanelSupport.h"
#include "modulation/ProbLfoParams.h"

#include <cmath>

namespace
{
    juce::Value outputOf (ProbLfoParams* record)
    {
        // A juce::Value copy shares its source, so the trace is given the record's own value.
        // Without a record it gets an independent Value, and the panel can still be built.
        return record != nullptr ? record->displayValue : juce::Value();
    }

    constexpr float disabledAlpha = 0.38f;
}

KovaMod_ProbLfoPanel::KovaMod_ProbLfoPanel (ProbLfoParams* record)
    : trace (outputOf (record))
{
    // Comes before the setup helpers, since they take their colours from the base colour.
    baseColour = (*themePalette)[94].getARGB();
    const auto base = getBaseColour();

    addAndMakeVisible (trace);
    trace.traceBackground = base.brighter (0.1f);
    weights = std::make_unique<KovaProbLFO_WaveProbSliderPanel> (0);
    addAndMakeVisible (*weights);

    for (int range = 0; range < 2; ++range)
        setupRange (range);

    setupBox (rateBox, "LFO Rate");
    setupBox (phaseBox, "Percent");

    setupToggle (toggles[sync], "Sync", {});
    setupToggle (toggles[invert], "Phi", "Phase Invert  :  inverts the waveform phase");
    setupToggle (toggles[square], "Exp", "Square Mode  :  switches square mode on/off");
    setupToggle (toggles[saturate], "Sat", "Saturetion  :  switches saturation on/off");
    toggles[sync].onClick = [this] { syncClicked(); };

    // Grid order, row by row in two columns: Rate and Sync, Phase and Invert, Square and Saturate.
    // The controls array in resized() must keep the same order, or captions end up over the wrong
    // control.
    const char* const captions[] = { "Rate", "Sync", "Phase", "Invert", "Square", "Saturate" };

    for (size_t i = 0; i < gridCaption.size(); ++i)
        setupLabel (gridCaption[i], captions[i]);

    setupLabel (rangeCaption[0], "Prob Rate Range");
    setupLabel (rangeCaption[1], "Prob Phase Range");

    for (auto& value : rangeValue)
    {
        setupLabel (value, "---");
        value.setJustificationType (juce::Justification::centred);
    }

    // New buttons are off, so both ranges start disabled and dimmed, in line with their switches.
    setRangeEnabled (0, rangePower[0].getToggleState());
    setRangeEnabled (1, rangePower[1].getToggleState());
    setOpaque (true);
}

KovaMod_ProbLfoPanel::~KovaMod_ProbLfoPanel()
{
    // Attachments go first, while the controls they refer to still exist. Resetting weights takes
    // it out of the child list, so the loop then clears the look of the remaining children before
    // the shared looks are released.
    buttonAttachments.clear();
    rangeAttachments.clear();
    sliderAttachments.clear();
    weights.reset();

    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
}

void KovaMod_ProbLfoPanel::setupRange (int range)
{
    const auto base = getBaseColour();
    auto& slider = rangeSlider[(size_t) range];
    addAndMakeVisible (slider);
    slider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    slider.setRange (0.0, 1.0, 0.001);
    slider.setMinAndMaxValues (0.0, 1.0, juce::dontSendNotification);
    slider.setComponentID (range == 0 ? "range_rate" : "range_phase");
    slider.addListener (this);
    // The cast selects withAlpha's 0 to 255 overload over the float one: 0x63 is 99 of 255, about
    // 39% opaque.
    slider.setColour (juce::Slider::trackColourId, base.brighter (0.5f).withAlpha ((juce::uint8) 0x63));
    slider.setColour (juce::Slider::backgroundColourId, base.darker (0.9f));
    slider.setColour (juce::Slider::textBoxOutlineColourId, base.withAlpha ((juce::uint8) 0x59));
    slider.setColour (juce::Slider::textBoxTextColourId, panelBackground());
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, base.withAlpha ((juce::uint8) 0xb3));
    slider.setColour (juce::Slider::thumbColourId, base.brighter (0.1f).withAlpha ((juce::uint8) 0xff));

    auto& power = rangePower[(size_t) range];
    addAndMakeVisible (power);
    power.setClickingTogglesState (true);
    power.setButtonText ("P");
    // buttonClicked() tells the two power buttons apart by this name, so a change here must be
    // made there too.
    power.setName (range == 0 ? "rate" : "phase");
    power.setOpaque (true);
    power.addListener (this);
    power.setLookAndFeel (&*powerLook);
    power.setColour (juce::TextButton::buttonOnColourId, base.brighter (0.2f));
    power.setColour (juce::TextButton::buttonColourId, panelBackground());
    power.setColour (juce::TextButton::textColourOnId, base.brighter (0.35f));
    power.setColour (juce::TextButton::textColourOffId, base.darker (0.7f));
    power.setTooltip (range == 0
                          ? "Prob > Rate  :  turn on this, the rate value of the lfo will be randomized whithin selected range, when new cycle period is triggered"
                          : "Prob > Phase  :  turn on this, the phase value of the lfo will be randomized whithin selected range, when new cycle period is triggered");
}

void KovaMod_ProbLfoPanel::setupBox (juce::Slider& box, const juce::String& name)
{
    const auto base = getBaseColour();
    addAndMakeVisible (box);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // JUCE measures these angles clockwise from the top: 1.3 pi to 2.7 pi is a 252 degree sweep,
    // with the middle value at 2 pi, straight up.
    box.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.setOpaque (true);
    box.setName (name);
    box.setRange (0.0, 1.0, 0.01);
    box.setLookAndFeel (&*boxLook);
    box.setColour (juce::Slider::trackColourId, base);
    box.setColour (juce::Slider::backgroundColourId, base.darker (0.1f));
    box.setColour (juce::Slider::textBoxOutlineColourId, base);
    box.setColour (juce::Slider::textBoxTextColourId, panelBackground());
    box.setColour (juce::Slider::rotarySliderOutlineColourId, base.withAlpha ((juce::uint8) 0xb3));
}

void KovaMod_ProbLfoPanel::setupToggle (juce::TextButton& toggle, const juce::String& text, const juce::String& tooltip)
{
    const auto base = getBaseColour();
    addAndMakeVisible (toggle);
    toggle.setClickingTogglesState (true);
    toggle.setOpaque (true);
    toggle.setButtonText (text);
    toggle.setTooltip (tooltip);
    toggle.setLookAndFeel (&*toggleLook);
    toggle.setColour (juce::TextButton::buttonOnColourId, base.brighter (0.1f));
    toggle.setColour (juce::TextButton::buttonColourId, panelBackground());
    toggle.setColour (juce::TextButton::textColourOnId, panelBackground().darker (0.1f));
    toggle.setColour (juce::TextButton::textColourOffId, base.darker (0.5f));
}

void KovaMod_ProbLfoPanel::setupLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setOpaque (true);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setLookAndFeel (&*labelLook);
    label.setColour (juce::Label::backgroundColourId, panelBackground());
    label.setColour (juce::Label::textColourId, getBaseColour());
}

void KovaMod_ProbLfoPanel::attach (juce::AudioProcessorValueTreeState& state, int unit)
{
    // Parameter numbering starts at 1: unit 0 binds its rate to "mod1_plfo_rate".
    const auto prefix = "mod" + juce::String (unit + 1);

    const std::pair<juce::Slider*, const char*> boxes[] = { { &rateBox, "_plfo_rate" }, { &phaseBox, "_plfo_ph" } };

    for (const auto& [box, suffix] : boxes)
    {
        if (auto a = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, prefix + suffix, *box))
            sliderAttachments.add (a.release());

        box->setComponentID (prefix + suffix);
    }

    // The flag marks the buttons that also carry their parameter id as component ID. That ID is
    // set even when the state has no such parameter; Invert, Saturate and Square get none here.
    const std::tuple<juce::Button*, const char*, bool> buttons[] = {
        { &toggles[sync], "_plfo_sync", true }, { &rangePower[0], "_plfo_raterngonoff", true },
        { &rangePower[1], "_plfo_phrngonoff", true }, { &toggles[invert], "_plfo_phinv", false },
        { &toggles[saturate], "_plfo_sat", false }, { &toggles[square], "_plfo_squ", false }
    };

    for (const auto& [button, suffix, takesId] : buttons)
    {
        if (auto a = modpanel::attachIfPresent<modpanel::ButtonAttachment> (state, prefix + suffix, *button))
            buttonAttachments.add (a.release());

        if (takesId)
            button->setComponentID (prefix + suffix);
    }

    const std::pair<const char*, const char*> ranges[] = { { "_plfo_raterngmin", "_plfo_raterngmax" },
                                                           { "_plfo_phrngmin", "_plfo_phrngmax" } };

    // One attachment drives both ends of a range, so a missing minimum or maximum leaves that
    // range unbound as a whole.
    for (size_t r = 0; r < 2; ++r)
        if (state.getParameter (prefix + ranges[r].first) != nullptr && state.getParameter (prefix + ranges[r].second) != nullptr)
            rangeAttachments.add (createTwoValueSliderAttachment (state, prefix + ranges[r].first, prefix + ranges[r].second,
                                                                  rangeSlider[r]).release());

    weights->attach (state, unit);
    // Binding may have changed the switches, so slider state and texts are brought in line once
    // more. syncClicked() repeats range 0 because the Rate suffix and the rate texts depend on
    // Sync as well.
    setRangeEnabled (0, rangePower[0].getToggleState());
    setRangeEnabled (1, rangePower[1].getToggleState());
    syncClicked();
}

//==============================================================================
juce::String KovaMod_ProbLfoPanel::rateRangeText (double v, bool synced)
{
    // Free running, 0 to 1 maps linearly to 0.01 to 20 Hz, cut to two decimals: 0.5 gives (9.995 +
    // 0.01) * 100 = 1000.5, floored to 1000, so 10 Hz. Converting to float before floor() absorbs
    // tiny double errors that could otherwise drop a whole number by one step.
    if (synced)
        return syncRateName (v);

    // The engine's linear mapping of a random rate inside the range.
    const auto t = std::floor ((float) ((v * 19.99 + 0.01) * 100.0));
    return kit::formatNumber (t * 0.01) + "Hz";
}

juce::String KovaMod_ProbLfoPanel::phaseRangeText (double v)
{
    // Truncates to whole percent although the slider moves in steps of 0.001: 0.057 becomes 5 and
    // reads "005%", and 1.0 reads "100%".
    return juce::String ((int) ((float) v * 100.0f)).paddedLeft ('0', 3) + "%";
}

// Labels lie in pairs, minimum then maximum: range 0 uses 0 and 1, range 1 uses 2 and 3. Sync
// affects just the rate texts. When off, dashes replace the numbers while the slider keeps its
// values.
void KovaMod_ProbLfoPanel::updateRangeLabels (int range, bool on)
{
    auto& minLabel = rangeValue[(size_t) (2 * range)];
    auto& maxLabel = rangeValue[(size_t) (2 * range + 1)];
    const auto& slider = rangeSlider[(size_t) range];
    const auto synced = toggles[sync].getToggleState();

    const auto text = [&] (double v) { return range == 0 ? rateRangeText (v, synced) : phaseRangeText (v); };

    minLabel.setText (on ? text (slider.getMinValue()) : "---", juce::dontSendNotification);
    maxLabel.setText (on ? text (slider.getMaxValue()) : "---", juce::dontSendNotification);

    for (auto* label : { &minLabel, &maxLabel })
        label->setColour (juce::Label::textColourId, stateColour (on));
}

// Adjusts appearance and access; the power button and the range values stay untouched. Ends in
// updateRangeLabels(), so callers need no separate text refresh.
void KovaMod_ProbLfoPanel::setRangeEnabled (int range, bool on)
{
    auto& slider = rangeSlider[(size_t) range];
    slider.setEnabled (on);
    slider.setAlpha (on ? 1.0f : disabledAlpha);
    rangeCaption[(size_t) range].setColour (juce::Label::textColourId, stateColour (on));
    updateRangeLabels (range, on);
}

void KovaMod_ProbLfoPanel::syncClicked()
{
    rateBox.setTextValueSuffix (toggles[sync].getToggleState() ? "sync" : "nosync");
    // Changing the suffix refreshes just a slider's text box, and this one has none, so the redraw
    // must be asked for.
    rateBox.repaint();
    setRangeEnabled (0, rangePower[0].getToggleState());
}

void KovaMod_ProbLfoPanel::sliderValueChanged (juce::Slider* slider)
{
    // Both texts are rewritten whichever thumb moved, and a range that is switched off keeps its
    // dashes even when its slider changes.
    if (slider == &rangeSlider[0])
        updateRangeLabels (0, rangePower[0].getToggleState());
    else if (slider == &rangeSlider[1])
        updateRangeLabels (1, rangePower[1].getToggleState());
}

void KovaMod_ProbLfoPanel::buttonClicked (juce::Button* button)
{
    if (button->getName() == "rate")
        setRangeEnabled (0, button->getToggleState());
    else if (button->getName() == "phase")
        setRangeEnabled (1, button->getToggleState());
}

//==============================================================================
void KovaMod_ProbLfoPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelBackground());
    g.setColour (unitColour().darker (0.5f));
    const auto dash = (float) getHeight() * 0.04f;
    const float pattern[] = { dash, dash };

    // Dash and gap are each 4% of the height, about 12 pixels at 300. At height 0 they would have
    // no length and the pattern could not advance, so nothing is drawn.
    if (getHeight() > 0 && dash > 0.0f)
        g.drawDashedLine ({ (float) dividerX, 0.0f, (float) dividerX, (float) getHeight() }, pattern, 2, 1.0f);
}

void KovaMod_ProbLfoPanel::layoutChildren()
{
    // Local bounds start at 0, 0, so moving the panel keeps the cached rectangles and a new size
    // recomputes them.
    if (getLocalBounds() == layoutBounds)
        return;

    layoutBounds = getLocalBounds();
    const auto W = getWidth(), H = getHeight();
    const auto Wf = (float) W, Hf = (float) H;
    const auto pct = [] (float f, int size) { return (int) (f * (float) size); };

    // Left column for weights and ranges, right column for trace and grid. At 600 by 310, a is 372
    // and margin 10, which leaves the weights 352 wide; they end at y 201 and the ranges begin 12
    // below, at 213.
    const auto a = (int) (Wf * 0.62f);
    const auto margin = (int) (Wf * 0.018f);
    weightBounds = { margin, juce::jmin (1, (int) (Hf * 0.65f)), juce::jmax (a - 2 * margin, 0), juce::jmax ((int) (Hf * 0.65f) - 1, 0) };

    const auto rangeTop = weightBounds.getBottom() + juce::jmax ((int) (Hf * 0.04f), 3);
    const juce::Rectangle<int> rangeArea (weightBounds.getX(), rangeTop, weightBounds.getWidth(),
                                          juce::jmax (0, (int) (Hf * 0.97f) - rangeTop));
    // Both cells get the width left after one half, so they stay equal: of 353 pixels each takes
    // 177 and they share one column, which the 10% inset keeps free of controls.
    const auto half = pct (0.5f, rangeArea.getWidth());
    const juce::Rectangle<int> halves[] = { rangeArea.withWidth (rangeArea.getWidth() - half),
                                            rangeArea.withX (rangeArea.getX() + half).withWidth (rangeArea.getWidth() - half) };

    for (size_t r = 0; r < 2; ++r)
    {
        const auto& cell = halves[r];
        const auto inset = pct (0.1f, cell.getWidth());
        const juce::Rectangle<int> row (cell.getX() + inset, cell.getY(), juce::jmax (cell.getWidth() - 2 * inset, 0),
                                        pct (0.23f, cell.getHeight()));
        rangePowerBounds[r] = { row.getX() + pct (0.055f, row.getWidth()), row.getY(), row.getHeight(), row.getHeight() };
        rangeSliderBounds[r] = { row.getX(), row.getBottom() + juce::jmax (pct (0.085f, cell.getHeight()), 1), row.getWidth(),
                                 pct (0.36f, cell.getHeight()) };

        const auto valueTop = rangeSliderBounds[r].getBottom() + juce::jmax (pct (0.1f, cell.getHeight()), 1);
        const juce::Rectangle<int> values (row.getX(), valueTop, row.getWidth(), juce::jmax (0, (int) (Hf * 0.953f) - valueTop));
        // Minimum and maximum get equal boxes at the two ends of the row: at 142 wide the cut is
        // 85, so each is 57 wide with 28 between them.
        const auto cut = pct (0.6f, values.getWidth());
        rangeValueBounds[2 * r] = values.withWidth (values.getWidth() - cut);
        rangeValueBounds[2 * r + 1] = values.withLeft (values.getX() + cut);

        const auto captionLeft = juce::jmin (row.getRight(), rangePowerBounds[r].getRight() + juce::jmax (pct (0.05f, row.getWidth()), 1));
        rangeCaptionBounds[r] = row.withLeft (captionLeft);
    }

    dividerX = a;
    divider.clear();
    divider.startNewSubPath ((float) a, 0.0f);
    divider.lineTo ((float) a, Hf);

    const auto rightLeft = a + juce::jmax ((int) ((float) a * 0.02f), 1);
    const auto rightWidth = W - rightLeft;
    const auto traceInset = pct (0.05f, rightWidth);
    traceBounds = { rightLeft + traceInset, (int) (Hf * 0.05f), rightWidth - 2 * traceInset, (int) (Hf * 0.33f) };

    const auto g0 = traceBounds.getBottom() + juce::jmax ((int) (Hf * 0.048f), 1);
    const auto gh = juce::jmax ((int) (Hf * 0.95f) - g0, 0);
    // Sizes build on each other: box width comes from the trace, the gap from the box, row height
    // from the space below the trace. Three rows and two gaps come to about 105% of that space, so
    // centring puts y0 slightly above g0: with 163 available, 168 are used and y0 is g0 - 2.
    const auto bw = pct (0.37f, traceBounds.getWidth());
    const auto hg = pct (0.39f, bw);
    const auto bh = pct (0.31f, gh);
    const auto vg = pct (0.19f, bh);
    const auto x0 = traceBounds.getX() + (traceBounds.getWidth() - 2 * bw - hg) / 2;
    const auto y0 = g0 + (gh - 3 * bh - 2 * vg) / 2;

    for (int i = 0; i < 6; ++i)
    {
        // Index 3 lands in column 1, row 1. Caption, gap and control take 33%, 13% and 54% of the
        // row height; at 50 that is 16, 6 and 27 after truncation.
        const juce::Rectangle<int> caption (x0 + (i % 2) * (bw + hg), y0 + (i / 2) * (bh + vg), bw, pct (0.33f, bh));
        gridCaptionBounds[(size_t) i] = caption;
        gridControlBounds[(size_t) i] = { caption.getX(), caption.getBottom() + pct (0.13f, bh), bw, pct (0.54f, bh) };
    }
}

void KovaMod_ProbLfoPanel::resized()
{
    layoutChildren();
    weights->setBounds (weightBounds);
    trace.setBounds (traceBounds);

    for (size_t r = 0; r < 2; ++r)
    {
        rangePower[r].setBounds (rangePowerBounds[r]);
        rangeSlider[r].setBounds (rangeSliderBounds[r]);
        rangeCaption[r].setBounds (rangeCaptionBounds[r]);
    }

    for (size_t i = 0; i < rangeValue.size(); ++i)
        rangeValue[i].setBounds (rangeValueBounds[i]);

    juce::Component* const controls[] = { &rateBox, &toggles[sync], &phaseBox, &toggles[invert], &toggles[square], &toggles[saturate] };

    for (size_t i = 0; i < 6; ++i)
    {
        gridCaption[i].setBounds (gridCaptionBounds[i]);
        controls[i]->setBounds (gridControlBounds[i]);
    }
}
