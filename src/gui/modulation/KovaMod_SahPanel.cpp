/*
 * Edits one unit's source signal and its sampling: a waveform menu, number boxes and two Sync
 * toggles beside a display built on the same record. The constructor sets the callbacks and then
 * runs their work once by hand, so the view is consistent before attach() binds anything.
 * Afterwards a waveform change decides which source controls are visible, and a Sync click
 * switches how its rate box is marked. layoutChildren() fills parallel arrays of label and control
 * rectangles, and resized() applies them by index.
 */
#include "gui/modulation/KovaMod_SahPanel.h"

#include "gui/modulation/ModPanelSupport.h"

namespace
{
    // Position of "Noise" in the waveform list, counted from 0; the item ids start at 1, so its id
    // is 5.
    constexpr int noiseIndex = 4;
}

KovaMod_SahPanel::KovaMod_SahPanel (SahParams* record)
    : display (record), panelColour ((*themePalette)[94])
{
    using modpanel::lightened;
    using modpanel::scaled;
    const auto& palette = *themePalette;

    addAndMakeVisible (display);
    display.setBaseColour (lightened (panelColour, 0.9090909f));

    addAndMakeVisible (waveform);
    waveform.setName ("Loop Speed");
    waveform.setLookAndFeel (&*menuLook);
    waveform.setJustificationType (juce::Justification::centredLeft);
    waveform.setColour (juce::ComboBox::backgroundColourId, scaled (panelColour, 0.9090909f));
    waveform.setColour (juce::ComboBox::textColourId, palette[89]);
    waveform.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    waveform.addItemList ({ "Sin", "Tri", "Up", "Down", "Noise" }, 1);
    waveform.onChange = [this] { updateSourceControls(); };

    setupBox (phase, "Percent", "Phase: Sets the waveform start position");
    setupBox (rate, "Rate", "Rate: Sets the source waveform rate");
    setupBox (sampleRate, "SAH Rate", "Rate: Sets the sampling speedn");
    setupBox (smooth, "Percent", "Smooth: Smooths the sample and hold output signal");

    setupSync (sourceSync, 0);
    setupSync (sampleSync, 1);

    // Seven cells in a fixed order, shared with cells in layoutChildren() and controls in
    // resized(). A new or moved entry has to change in all three places.
    const char* const texts[] = { "Waveform", "Phase", "Rate", "Sync", "Sampling Rate", "Sync", "Smooth" };

    for (size_t i = 0; i < labels.size(); ++i)
        setupLabel (labels[i], texts[i]);

    setupLabel (groupTitles[0], "Source Signal");
    setupLabel (groupTitles[1], "Sample & Hold");

    // Overrides the left alignment and the look that setupLabel() has just set.
    for (auto& title : groupTitles)
    {
        title.setJustificationType (juce::Justification::centred);
        title.setLookAndFeel (&*titleLook);
    }

    setOpaque (true);
    // With the toggles still off, both rate boxes start as "nosync". No waveform is selected yet,
    // so the index is -1, which is not Noise, and the source controls stay visible.
    updateRateSuffix (0);
    updateRateSuffix (1);
    updateSourceControls();
}

KovaMod_SahPanel::~KovaMod_SahPanel()
{
    // Attachments are dropped while their controls still exist; then the children let go of the
    // looks they point to.
    comboAttachments.clear();
    buttonAttachments.clear();
    sliderAttachments.clear();

    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
}

void KovaMod_SahPanel::setupBox (juce::Slider& box, const juce::String& name, const juce::String& tooltip)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&*boxLook);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.setOpaque (true);
    box.setRange (0.0, 1.0, 0.01);
    box.setColour (juce::Slider::trackColourId, panelColour);
    box.setColour (juce::Slider::backgroundColourId, modpanel::scaled (panelColour, 0.9090909f));
    box.setColour (juce::Slider::textBoxOutlineColourId, panelColour);
    box.setColour (juce::Slider::textBoxTextColourId, (*themePalette)[89]);
    box.setColour (juce::Slider::rotarySliderOutlineColourId, panelColour.withAlpha ((juce::uint8) 0xb3));
    box.setName (name);
    box.setTooltip (tooltip);
}

void KovaMod_SahPanel::setupSync (juce::TextButton& toggle, int k)
{
    const auto background = (*themePalette)[schemeIndex + 5];
    addAndMakeVisible (toggle);
    toggle.setLookAndFeel (&*toggleLook);
    toggle.setOpaque (true);
    toggle.setClickingTogglesState (true);
    toggle.setTooltip ("Sync: Bpm synced state");
    toggle.setButtonText ("Sync");
    toggle.setColour (juce::TextButton::buttonOnColourId, modpanel::lightened (panelColour, 0.9090909f));
    toggle.setColour (juce::TextButton::buttonColourId, background);
    toggle.setColour (juce::TextButton::textColourOnId, modpanel::scaled (background, 0.9090909f));
    toggle.setColour (juce::TextButton::textColourOffId, modpanel::scaled (panelColour, 0.6666667f));
    // k picks the pair: 0 for the source, 1 for the sampler. The toggle has already flipped when
    // this runs, so its new state is read.
    toggle.onClick = [this, k] { updateRateSuffix (k); };
}

void KovaMod_SahPanel::setupLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&*labelLook);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::left);
    label.setOpaque (true);
    label.setColour (juce::Label::backgroundColourId, (*themePalette)[schemeIndex + 5]);
    label.setColour (juce::Label::textColourId, (*themePalette)[94]);
}

void KovaMod_SahPanel::attach (juce::AudioProcessorValueTreeState& state, int unit)
{
    // Unit 0 becomes "mod1", giving ids such as "mod1_sah_srcwave". A parameter the state lacks
    // yields no attachment, and its control stays unbound.
    const auto prefix = "mod" + juce::String (unit + 1);

    if (auto a = modpanel::attachIfPresent<KovaComboBoxAttachment> (state, prefix + "_sah_srcwave",
                                                                                                   waveform))
        comboAttachments.add (a.release());

    const std::pair<juce::Slider*, const char*> boxes[] = { { &phase, "_sah_srcph" }, { &rate, "_sah_srcrate" },
                                                            { &sampleRate, "_sah_dstrate" } };

    for (const auto& [box, suffix] : boxes)
        if (auto a = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, prefix + suffix, *box))
            sliderAttachments.add (a.release());

    const std::pair<juce::Button*, const char*> toggles[] = { { &sourceSync, "_sah_srcsync" }, { &sampleSync, "_sah_dstsync" } };

    for (const auto& [toggle, suffix] : toggles)
        if (auto a = modpanel::attachIfPresent<modpanel::ButtonAttachment> (state, prefix + suffix, *toggle))
            buttonAttachments.add (a.release());

    if (auto a = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, prefix + "_sah_smth", smooth))
        sliderAttachments.add (a.release());
}

void KovaMod_SahPanel::updateSourceControls()
{
    // Hides phase, rate and source Sync for noise. Their captions stay, and the hidden controls
    // keep their values and attachments, so choosing another waveform brings them back as they
    // were.
    const auto hasOwnTiming = waveform.getSelectedItemIndex() != noiseIndex;
    phase.setVisible (hasOwnTiming);
    rate.setVisible (hasOwnTiming);
    sourceSync.setVisible (hasOwnTiming);
}

void KovaMod_SahPanel::updateRateSuffix (int k)
{
    auto& box = k == 0 ? rate : sampleRate;
    const auto& toggle = k == 0 ? sourceSync : sampleSync;
    box.setTextValueSuffix (toggle.getToggleState() ? "sync" : "nosync");
    // The slider has no text box, and a new suffix alone does not redraw it.
    box.repaint();
}

void KovaMod_SahPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[schemeIndex + 5]);
}

void KovaMod_SahPanel::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    const auto pct = [] (float f, int size) { return (int) ((float) size * f); };

    const auto a1 = juce::jmax (1, pct (0.015f, W)), b1 = juce::jmax (1, pct (0.15f, H));
    // At 610 wide, a1 is 9 and w0 is 601 - 335 - 2 = 264. t then moves the left edge in by 13 but
    // not the right one, so the display spans 23 to 274 and the control area starts at 288.
    const auto w0 = juce::jmax (0, juce::jmax (0, W - a1) - pct (0.55f, W) - 2);
    const auto t = juce::jmin (pct (0.05f, w0), w0);
    displayBounds = { a1 + 1 + t, b1, w0 - t, juce::jmax (0, H - 2 * b1) };

    const auto left = displayBounds.getRight() + juce::jmax (1, pct (0.024f, W));
    const auto right = pct (0.988f, W), top = pct (0.09f, H), bottom = pct (0.92f, H);
    // In a very small panel left can pass right, or top can pass bottom; the result is then an
    // empty area instead of a negative size.
    const juce::Rectangle<int> ca (juce::jmin (right, left), juce::jmin (bottom, top), juce::jmax (0, right - left),
                                   juce::jmax (0, bottom - top));

    // Two columns and their gap take about 87% of the area, and half of what is left centres them:
    // at 314 wide, 119 + 34 + 119 leaves 42, so xL is 21 in.
    const auto colW = pct (0.38f, ca.getWidth()), hgap = pct (0.11f, ca.getWidth());
    const auto xL = ca.getX() + (ca.getWidth() - 2 * colW - hgap) / 2;
    const auto xR = xL + colW + hgap;
    const auto rowH = juce::jmax (0, pct (0.205f, ca.getHeight())), vgap = pct (0.065f, ca.getHeight());
    const auto y0 = ca.getY() + (ca.getHeight() - 4 * rowH - 3 * vgap) / 2;

    // From top to bottom: title, rowA, rowB, title, rowC. Each step is measured from the one
    // before, with a gap of at least one pixel, so a changed height shifts whatever follows.
    const auto titleWidth = xR + colW - xL, titleHeight = juce::jmax (0, pct (0.56f, rowH));
    titleBounds[0] = { xL, y0, titleWidth, titleHeight };
    const auto rowA = titleBounds[0].getBottom() + juce::jmax (1, pct (0.2f, rowH));
    const auto rowB = rowA + rowH + juce::jmax (1, vgap);
    titleBounds[1] = { xL, rowB + rowH + juce::jmax (1, pct (0.3f, rowH)), titleWidth, titleHeight };
    const auto rowC = titleBounds[1].getBottom() + juce::jmax (1, pct (0.2f, rowH));

    // The last row holds three cells instead of two. With colW 119 and hgap 34 they are 107, 32
    // and 91 wide with gaps of 21, together 272, the title's width; Smooth takes the remainder and
    // so ends at the right column's edge.
    const auto w4 = juce::jmax (0, pct (0.9f, colW));
    const auto g4 = juce::jmax (1, pct (0.2f, w4));
    const juce::Rectangle<int> syncCell (xL + w4 + g4, rowC, juce::jmax (0, pct (0.3f, w4)), rowH);
    const auto smoothLeft = syncCell.getRight() + g4;

    const juce::Rectangle<int> cells[] = { { xL, rowA, colW, rowH }, { xR, rowA, colW, rowH }, { xL, rowB, colW, rowH },
                                           { xR, rowB, colW, rowH }, { xL, rowC, w4, rowH }, syncCell,
                                           { smoothLeft, rowC, juce::jmax (0, xR + colW - smoothLeft), rowH } };

    for (size_t i = 0; i < labelBounds.size(); ++i)
    {
        const auto& c = cells[i];
        // Caption above, control below: a cell height of 52 gives a split of 21, a control of 31
        // and a caption of 17, leaving 4 between them.
        const auto split = pct (0.41f, c.getHeight());
        controlBounds[i] = { c.getX(), c.getY() + split, c.getWidth(), c.getHeight() - split };
        labelBounds[i] = { c.getX(), c.getY(), c.getWidth(), split - juce::jmax (1, pct (0.09f, c.getHeight())) };
    }

    // Narrowed after the loop, which gives captions their cell's full width: 119 becomes 72.
    auto& phaseCaption = labelBounds[phaseLabel];
    phaseCaption.setWidth (phaseCaption.getWidth() - pct (0.4f, phaseCaption.getWidth()));
}

void KovaMod_SahPanel::resized()
{
    layoutChildren();
    display.setBounds (displayBounds);

    juce::Component* const controls[] = { &waveform, &phase, &rate, &sourceSync, &sampleRate, &sampleSync, &smooth };

    for (size_t i = 0; i < labels.size(); ++i)
    {
        labels[i].setBounds (labelBounds[i]);
        controls[i]->setBounds (controlBounds[i]);
    }

    for (size_t i = 0; i < groupTitles.size(); ++i)
        groupTitles[i].setBounds (titleBounds[i]);
}
