/*
 * Shows the MIDI trigger settings: a power switch, a mode selector with a line of text for each
 * mode, and the name of the trigger key. The switch and the selector are bound to parameters,
 * while the key name comes from the map tree and is rewritten as soon as that tree reports a
 * change. Layout derives its positions from the panel size, with a narrow left column for the
 * controls and a wide right one for the key and the mode texts.
 */
#include "KovaQuilt2_MidiTrigMainPanel.h"

#include "gui/editor/TabPanelBuildingBlocks.h"

KovaQuilt2_MidiTrigMainPanel::KovaQuilt2_MidiTrigMainPanel (juce::ValueTree midiMapState) : midiMapTree (midiMapState)
{
    addAndMakeVisible (modeSelector);
    setUpPanelLabel (*this, titleLabel, labelLaf.get(), "Midi Trigger");
    setUpPanelLabelCentred (*this, captionLabel, labelLaf.get(), "Trig Note");
    setUpPanelLabelCentred (*this, noteLabel, labelLaf.get(), "--");

    const char* descriptions[] = { "Mode1: The Trig note will start/stop the sequence",
                                   "Mode2: When the trig note is held down, the sequence will play",
                                   "Mode3: Each trig note increases the clock by one increment" };

    // The look and the text set here replace the ones passed to the helper, so they have to follow
    // that call.
    for (size_t i = 0; i < descriptionLabels.size(); ++i)
    {
        auto& label = descriptionLabels[i];
        setUpPanelLabel (*this, label, labelLaf.get(), "Text");
        label.setLookAndFeel (&descriptionLaf.get());
        label.setText (descriptions[i], juce::dontSendNotification);
    }

    setUpPanelToggleButton (*this, powerToggle, powerLaf.get(), "Power", {});
    // The listener reports later changes only, so the key already stored is read once by hand.
    midiMapTree.addListener (this);
    updateTrigKeyText();
    setOpaque (true);
}

KovaQuilt2_MidiTrigMainPanel::~KovaQuilt2_MidiTrigMainPanel()
{
    // Listening stops first, so no tree change can reach the labels while they are taken down.
    midiMapTree.removeListener (this);
    // The attachment is bound to the toggle and is released while the toggle still exists.
    powerAttachment.reset();

    for (auto* label : { &titleLabel, &captionLabel, &noteLabel })
        label->setLookAndFeel (nullptr);

    for (auto& label : descriptionLabels)
        label.setLookAndFeel (nullptr);

    powerToggle.setLookAndFeel (nullptr);
}

void KovaQuilt2_MidiTrigMainPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    powerAttachment = std::make_unique<KovaButtonAttachment> (state, "miditrig_onoff", powerToggle);
    modeSelector.attach (state);
}

void KovaQuilt2_MidiTrigMainPanel::updateTrigKeyText()
{
    // A stored 128 ("----") or a missing key is no note at all.
    const auto note = midiMapTree.getProperty ("midimap_trig", 129).toString().getIntValue();
    noteLabel.setText (storedKeyName (note, "--"), juce::dontSendNotification);
}

void KovaQuilt2_MidiTrigMainPanel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // The changed property is not checked: the text is cheap to rebuild, and the key is read again
    // from the tree.
    updateTrigKeyText();
}

void KovaQuilt2_MidiTrigMainPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void KovaQuilt2_MidiTrigMainPanel::resized()
{
    const auto W = getWidth();
    const auto m = juce::jmax (1, (int) (0.03 * getHeight()));
    const auto IW = juce::jmax (0, W - 2);
    const auto IH = juce::jmax (0, getHeight() - 2 * m);
    const auto RW = (int) (0.78 * IW);
    // The left column takes the rounding remainder: an inner width of 1000 gives 780 on the right,
    // 220 on the left, and the right column starts at x 221.
    const auto LW = IW - RW;
    const auto rightX = 1 + LW;

    // For an inner height of 101 the top band is 38 pixels, its row 35 after a tenth is taken off,
    // and 63 remain for the lower band.
    const auto topH = (int) (0.38 * IH);
    const auto rowH = topH - (int) (0.1 * topH);
    const auto bottom = IH - topH;

    // The switch is a square that starts one and a half row heights before the title, which leaves
    // half a row between them.
    powerToggle.setBounds ((int) (0.07 * W) - (int) (1.5 * rowH), m, rowH, rowH);
    titleLabel.setBounds ((int) (0.07 * W), m, LW - (int) (0.25 * LW), rowH);

    const auto b = (int) (0.92 * bottom);
    const auto h = b - (int) (0.038 * b);
    const auto d = (int) (0.1 * h);
    // The selector is pushed to the lower end of its band, then inset by d at top and bottom.
    modeSelector.setBounds (2, m + topH + (bottom - b) + d, juce::jmax (0, LW - 2), juce::jmax (0, h - 2 * d));

    const auto c = (int) (0.2 * RW);
    captionLabel.setBounds (rightX, m, c, topH - (int) (0.1 * topH));
    const auto dn = (int) (0.1 * bottom);
    noteLabel.setBounds (rightX, m + topH + dn, c, juce::jmax (0, bottom - 2 * dn));

    const auto rest = RW - c;
    const auto e = (int) (0.035 * rest);
    const auto J = (int) (0.3 * IH);
    const auto K = (int) (0.03 * IH);
    // Centres three rows and two gaps vertically. An inner height of 101 gives rows of 30 and gaps
    // of 3, 96 in total, so the block starts 2 pixels below the margin.
    const auto y0 = m + (int) (0.5 * (IH - 3 * J - 2 * K));

    for (int i = 0; i < 3; ++i)
        descriptionLabels[(size_t) i].setBounds (rightX + c + e, y0 + i * (J + K), juce::jmax (0, rest - e), J);
}
