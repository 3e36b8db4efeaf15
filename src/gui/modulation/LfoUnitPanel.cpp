/*
 * Builds the LFO editor page, binds its controls to one unit's parameters and keeps the drawn
 * shape current. Controls that alter the shape do not draw; they start a short timer, whose
 * callback asks the display to render, and the display fetches the settings through
 * getShapeSettings. The running phase takes a separate path: a second timer polls phaseValue and
 * redraws only the overlay. Layout is computed first into stored rectangles, which resized then
 * hands to the children. attach comes after construction, as it needs the finished controls.
 */
#include "gui/modulation/LfoUnitPanel.h"

#include "gui/kit/laf/NumbBoxText.h"
#include "gui/kit/resources/KitNumberText.h"
#include "gui/modulation/ModPanelSupport.h"
#include "modulation/KovaMod2_EngineBase.h"
#include "modulation/LfoParams.h"

#include <cmath>

namespace
{
    /** The top of the LFO's free rate range, as the LFO engine plays it. */
    constexpr float lfoTopRateHz = 20.0f;
}

// The display keeps a callback into this panel. That callback dereferences knobs and toggles,
// which are created in the body below, so it must not run before they exist.
LfoUnitPanel::LfoUnitPanel (LfoParams* lfoParams)
    : display ([this] { return getShapeSettings(); }, (*themePalette)[94])
{
    for (auto& knob : knobs)
        knob = std::make_unique<FxKnob>();

    for (auto& toggle : toggles)
        toggle = std::make_unique<juce::TextButton>();

    const auto& palette = *themePalette;
    const auto base = palette[94 + schemeIndex];
    baseColour = base.getARGB();
    params = lfoParams;

    // With null params phaseValue stays an empty value, which reads as 0 and equals the initial
    // lastPhase, so polling draws nothing.
    if (params != nullptr)
        phaseValue.referTo (params->phaseValue);

    addAndMakeVisible (waveChooser);
    addAndMakeVisible (display);
    waveChooser.setBaseColour (base);
    display.setBaseColour (base);

    const char* const knobTips[] = { "Rate: Sets the lfo speed", "Phase: Controls the waveform start phase position",
                                     "Offset: Adds the offset to the LFO signal", "Jitte: Adds some randomness to the LFO signal" };

    // The enum value indexes the knob, its caption and its tip alike, so the order of all three
    // must match. Width and Smooth lie outside this range and are set up separately.
    for (int k = rate; k <= jitter; ++k)
        setupRotary (*knobs[(size_t) k], knobCaptions[k], knobTips[k]);

    getKnob (rate).setPopupDisplayEnabled (true, true, this, 2000);
    // Only controls that getShapeSettings reads ask for a render. Rate, Jitter, Smooth and Sync
    // are not part of the drawn shape.
    getKnob (phase).onValueChange = [this] { requestShapeRender(); };
    getKnob (offset).onValueChange = [this] { requestShapeRender(); };

    const char* const toggleTips[] = { "Rate Sync: LFO speed will sync to the host bpm speed", "Invert: inverts the LFO signal",
                                       "Square Root: Squares the LFO signal", "Saturat: Saturates the LFO signal" };

    for (int t = sync; t < numToggles; ++t)
        setupToggle (*toggles[(size_t) t], toggleCaptions[t], toggleTips[t]);

    for (auto t : { invert, square, saturate })
        getToggle (t).onClick = [this] { requestShapeRender(); };

    setupWidthSlider();

    addAndMakeVisible (widthLabel);
    widthLabel.setText ("Width", juce::dontSendNotification);
    widthLabel.setEditable (false);
    widthLabel.setLookAndFeel (&*labelLook);
    widthLabel.setJustificationType (juce::Justification::centred);
    widthLabel.setOpaque (true);
    widthLabel.setColour (juce::Label::textColourId, base);
    widthLabel.setColour (juce::Label::backgroundColourId, palette[89]);

    auto& smoothKnob = getKnob (smooth);
    setupRotary (smoothKnob, "smooth", "Smooth: Smooths the LFO signal");
    // setupRotary passes the common knob look, so Smooth's own look has to be set after that call.
    smoothKnob.setLookAndFeel (&*smoothLook);

    setOpaque (true);
}

LfoUnitPanel::~LfoUnitPanel()
{
    // Both timers stop first, so that no callback reaches controls that are being taken apart. The
    // attachments then go before the controls they work on, and the looks are released last.
    stopTimer (0);
    stopTimer (1);
    phaseValue.referTo (juce::Value());
    buttonAttachments.clear();
    sliderAttachments.clear();
    widthLabel.setLookAndFeel (nullptr);

    for (auto& toggle : toggles)
        toggle->setLookAndFeel (nullptr);

    for (auto& knob : knobs)
        knob->setLookAndFeel (nullptr);
}

void LfoUnitPanel::setupRotary (FxKnob& knob, const juce::String& name, const juce::String& tooltip)
{
    const auto& palette = *themePalette;
    setupKnob (knob, *knobLook, name, tooltip);
    knob.setOpaque (true);

    for (auto id : { juce::Slider::rotarySliderOutlineColourId, juce::Slider::trackColourId, juce::Slider::textBoxTextColourId })
        knob.setColour (id, palette[94 + schemeIndex]);

    knob.setColour (juce::Slider::backgroundColourId, palette[89]);
}

void LfoUnitPanel::setupToggle (juce::TextButton& toggle, const juce::String& text, const juce::String& tooltip)
{
    const auto& palette = *themePalette;
    addAndMakeVisible (toggle);
    toggle.setButtonText (text);
    toggle.setTooltip (tooltip);
    toggle.setLookAndFeel (&*toggleLook);
    toggle.setClickingTogglesState (true);
    toggle.setOpaque (true);
    // On and off use the same two palette colours with face and text exchanged.
    toggle.setColour (juce::TextButton::buttonOnColourId, palette[94 + schemeIndex]);
    toggle.setColour (juce::TextButton::textColourOffId, palette[94 + schemeIndex]);
    toggle.setColour (juce::TextButton::buttonColourId, palette[89]);
    toggle.setColour (juce::TextButton::textColourOnId, palette[89]);
}

void LfoUnitPanel::setupWidthSlider()
{
    // Width lives in the knobs array like the rotaries, so binding and reading treat it the same,
    // but it is drawn as a horizontal bar.
    auto& slider = getKnob (width);
    addAndMakeVisible (slider);
    slider.setName ("Width");
    slider.setLookAndFeel (&*widthLook);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.setOpaque (true);
    slider.setTooltip ("Width: Controls the amp width of the LFO signal");
    slider.setColour (juce::Slider::backgroundColourId, (*themePalette)[89]);
    // Alpha 0x4c is 76 of 255, so the outline is the base colour at about 30 percent.
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, getBaseColour().withAlpha ((juce::uint8) 0x4c));
    slider.setColour (juce::Slider::trackColourId, getBaseColour());
    slider.setColour (juce::Slider::thumbColourId, getBaseColour());
    slider.onValueChange = [this] { requestShapeRender(); };
}

void LfoUnitPanel::attach (juce::AudioProcessorValueTreeState& state, int unit)
{
    // The unit counts from 0 and the ids from 1: unit 0 binds Rate to "mod1_lfo_rate".
    const auto prefix = "mod" + juce::String (unit + 1);
    waveChooser.attach (state, prefix + "_lfo_wave");

    const std::pair<Knob, const char*> sliderIds[] = { { rate, "_lfo_rate" }, { phase, "_lfo_ph" }, { offset, "_lfo_offst" },
                                                       { jitter, "_lfo_jit" }, { width, "_lfo_wid" }, { smooth, "_lfo_smth" } };

    // A missing parameter yields null and is skipped. Otherwise release passes ownership to the
    // OwnedArray, which deletes the attachment when cleared.
    for (const auto& [knob, suffix] : sliderIds)
        if (auto a = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, prefix + suffix, getKnob (knob)))
            sliderAttachments.add (a.release());

    const std::pair<Toggle, const char*> buttonIds[] = { { sync, "_lfo_sync" }, { invert, "_lfo_inv" },
                                                         { square, "_lfo_squ" }, { saturate, "_lfo_sat" } };

    for (const auto& [toggle, suffix] : buttonIds)
        if (auto a = modpanel::attachIfPresent<modpanel::ButtonAttachment> (state, prefix + suffix, getToggle (toggle)))
            buttonAttachments.add (a.release());

    // After the attachment, which installs the parameter's own text.
    getKnob (rate).textFromValueFunction = [this] (double v) { return rateText (v); };
    // JUCE's slider popup takes its text colour from the slider under the tooltip window's id.
    getKnob (rate).setColour (juce::TooltipWindow::textColourId, (*themePalette)[5 + schemeIndex]);
}

juce::String LfoUnitPanel::rateText (double value) const
{
    // Sync is read on each call, so the same knob value gives a division or a frequency depending
    // on the toggle at that moment.
    if (toggles[(size_t) sync]->getToggleState())
        return syncRateName (value);

    return freeRateText (value);
}

juce::String LfoUnitPanel::freeRateText (double value)
{
    // The engine's own mapping, so that the text names the rate that plays.
    const auto hz = KovaMod2_EngineBase::freeRateHz ((float) value, lfoTopRateHz);
    // Cuts rather than rounds: 12.3456 becomes 12345 after the floor and 12.345 after scaling
    // back.
    return kit::formatNumber (std::floor (hz * 1000.0f) * 0.001f) + "Hz";
}

LfoShapeSettings LfoUnitPanel::getShapeSettings() const
{
    LfoShapeSettings s;
    s.wave = waveChooser.getCurrentIndex();
    // Reads the arrays directly because getKnob and getToggle are not const.
    s.phase = (float) knobs[(size_t) phase]->getValue();
    s.offset = (float) knobs[(size_t) offset]->getValue();
    s.width = (float) knobs[(size_t) width]->getValue();
    s.invert = toggles[(size_t) invert]->getToggleState();
    s.square = toggles[(size_t) square]->getToggleState();
    s.saturate = toggles[(size_t) saturate]->getToggleState();
    return s;
}

void LfoUnitPanel::timerCallback (int timerId)
{
    if (timerId == 0)
    {
        // Stopping here makes the timer one-shot. Each new request restarts the 10 ms, so a quick
        // burst of changes ends in a single render.
        stopTimer (0);
        display.requestRender();
    }
    else if (timerId == 1 && isShowing())
    {
        // A hidden parent does not clear this panel's own visible flag, so timer 1 can run while
        // nothing is on screen; isShowing skips the work then.
        pollPhase();
    }
}

void LfoUnitPanel::pollPhase()
{
    const auto p = phaseValue.toString().getFloatValue();

    // An unchanged phase costs no redraw. A NaN never counts as unchanged and is passed on.
    if (p == lastPhase && ! std::isnan (p))
        return;

    lastPhase = p;
    auto& overlay = display.getOverlay();
    // The phase must be stored before renderPhaseLine draws from the overlay; the waveform itself
    // is not rendered again.
    overlay.phase = p;
    overlay.renderPhaseLine();
    overlay.repaint();
}

void LfoUnitPanel::visibilityChanged()
{
    // Polling every 60 ms gives about 17 phase updates a second, and none while the panel itself
    // is hidden.
    if (isVisible())
        startTimer (1, 60);
    else
        stopTimer (1);
}

void LfoUnitPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[89]);
}

void LfoUnitPanel::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    const auto Wf = (float) W, Hf = (float) H;

    // The frame; only its inner bottom limits the waveform chooser.
    const auto a = juce::jlimit (1.0, 3.0, (double) W * 0.005);
    const auto b = juce::jlimit (1.0, 3.5, a * 1.5);
    const auto outerWidth = (double) W - 2.0 * a;
    const auto e = juce::jlimit (1.3, 3.5, outerWidth * 0.002);
    // This reduces to H - b - e. At 500 x 300, b is capped at 3.5 and e raised to 1.3, so the
    // inner bottom is 295.2.
    const auto innerBottom = b + e + ((double) H - 2.0 * b - 2.0 * e);

    juce::Rectangle<int> left ((int) (Wf * 0.035f), (int) (Hf * 0.1f), (int) (Wf * 0.365f),
                               (int) (Hf * 0.9f) - (int) (Hf * 0.1f));

    const auto cRight = (int) (Wf * 0.97f);
    const auto cLeft = left.getRight() + (int) ((float) left.getWidth() * 0.1f);
    // The limits keep the right-hand area empty instead of negative when the panel is very small.
    const juce::Rectangle<int> c (juce::jmin (cRight, cLeft), (int) (Hf * 0.07f), juce::jmax (0, cRight - cLeft),
                                  juce::jmax (0, (int) (Hf * 0.96f) - (int) (Hf * 0.07f)));

    const auto tw = (int) ((float) c.getWidth() * 0.2f), th = (int) ((float) c.getHeight() * 0.2f);
    const auto g = (int) ((float) tw * 0.3f);
    // The rows are refilled on every layout, and resized relies on exactly four entries in each.
    // For a 268 px wide area a toggle is 53 and a gap 15, so the row takes 257 and starts 5 px in.
    toggleRow.clearQuick();
    toggleRow.add ({ (int) ((float) (c.getWidth() - 3 * g - 4 * tw) * 0.5f) + c.getX(), c.getY(), tw, th });

    for (int i = 1; i < 4; ++i)
        toggleRow.add (toggleRow[i - 1].withX (toggleRow[i - 1].getRight() + g));

    const auto kw = (int) ((float) c.getWidth() * 0.18f), kh = (int) ((float) c.getHeight() * 0.44f);
    const auto ky = toggleRow[0].getBottom() + (int) ((float) th * 0.5f);
    knobRow.clearQuick();

    // Each knob is centred under its toggle, so moving the toggle row moves the knobs too.
    for (const auto& t : toggleRow)
        knobRow.add ({ t.getX() + t.getWidth() / 2 - kw / 2, ky, kw, kh });

    const auto rowBottom = (int) (Hf * 0.963f);
    // Capped at rowBottom, so the height of the bottom strip cannot become negative.
    const auto r0y = juce::jmin (rowBottom, ky + kh + (int) ((float) th * 0.35f));
    const juce::Rectangle<int> r0 (left.getRight() + (int) ((float) tw * 0.1f), r0y, (int) ((float) c.getWidth() * 0.78f),
                                   rowBottom - r0y);

    const auto smoothRight = (int) (Wf * 0.968f);
    const auto smoothLeft = r0.getRight() + (int) ((float) r0.getWidth() * 0.08f);
    smoothBounds = { juce::jmin (smoothRight, smoothLeft), r0.getY(), juce::jmax (0, smoothRight - smoothLeft), r0.getHeight() };

    auto row = r0.reduced (0, 1);
    const auto h1 = row.getHeight();
    // Shifts the strip up by 7 percent of its height and drops one pixel: a height of 40 moves up
    // 2 and becomes 39.
    row = row.withY (row.getY() - (int) ((float) h1 * 0.07f)).withHeight (h1 < 1 ? 0 : h1 - 1);
    labelBounds = row.removeFromLeft (juce::jmin ((int) ((float) row.getWidth() * 0.25f), row.getWidth()));
    // The gap is a share of what the label left over. A 200 px row gives 50 to the label, 10 to
    // the gap and 140 to the slider.
    row.removeFromLeft (juce::jmin ((int) ((float) row.getWidth() * 0.07f), row.getWidth()));
    widthBounds = row;

    labelBounds = labelBounds.reduced (0, (int) ((float) labelBounds.getHeight() * 0.26f));
    labelBounds.removeFromLeft (juce::jmin ((int) ((float) labelBounds.getWidth() * 0.3f), labelBounds.getWidth()));
    // Centres Smooth vertically on the label, so this must follow the trimming of labelBounds
    // above.
    smoothBounds.setY (labelBounds.getY() + labelBounds.getHeight() / 2 - smoothBounds.getHeight() / 2);

    // removeFromTop shrinks left each time, so the order matters: display, then gap, then the rest
    // for the chooser.
    displayBounds = left.removeFromTop (juce::jmin ((int) ((float) left.getHeight() * 0.65f), left.getHeight()));
    left.removeFromTop (juce::jmin ((int) ((float) displayBounds.getHeight() * 0.07f), left.getHeight()));
    // The chooser reaches down towards the frame, not just to the end of the left column. With
    // 295.2 as inner bottom and 74 px left over, it ends at 288.
    const auto limit = (int) (innerBottom - (double) (int) ((float) left.getHeight() * 0.1f));
    const auto top = juce::jmin (left.getY(), limit);
    chooserBounds = { left.getX(), top, left.getWidth(), juce::jmax (0, limit - top) };
}

void LfoUnitPanel::resized()
{
    layoutChildren();
    waveChooser.setBounds (chooserBounds);
    display.setBounds (displayBounds);

    // The knobs' order on screen differs from the enum: Offset sits under Invert and Phase under
    // Square. The toggles follow their enum, so the plain cast below works for them.
    const Knob knobOrder[] = { rate, offset, phase, jitter };

    for (int i = 0; i < 4; ++i)
    {
        getKnob (knobOrder[i]).setBounds (knobRow[i]);
        getToggle ((Toggle) i).setBounds (toggleRow[i]);
    }

    getKnob (width).setBounds (widthBounds);
    widthLabel.setBounds (labelBounds);
    getKnob (smooth).setBounds (smoothBounds);
}
