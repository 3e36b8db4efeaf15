/*
 * Puts the snapshot buttons and a MIDI switch in a left column and the chainer panel to their
 * right. Two independent paths drive the key label: the listener on the MIDI map tree rewrites its
 * text, while the switch's click handler shows or hides it. attachParameters passes the parameter
 * state on to the children and binds the switch itself.
 */
#include "KovaQuilt2_SnapMainPanel.h"

#include "gui/editor/TabPanelBuildingBlocks.h"

KovaQuilt2_SnapMainPanel::KovaQuilt2_SnapMainPanel (juce::Value& position, juce::ValueTree midiMapState)
    : chainerPanel (position), midiMapTree (midiMapState)
{
    addAndMakeVisible (snapshotButtons);
    setUpPanelLabel (*this, titleLabel, labelLaf.get(), "Pattern Snapshot");
    setUpPanelLabel (*this, keyLabel, labelLaf.get(), "--------");
    keyLabel.setJustificationType (juce::Justification::centred);
    setUpPanelToggleButton (*this, midiCtrlToggle, toggleLaf.get(), "MidiCtrl",
                            "Set the midi control on/off,  you can select the snapshot via mapped midi note input");
    // The attachment clicks the toggle synchronously, so the label follows the parameter from any source.
    midiCtrlToggle.onClick = [this] { keyLabel.setVisible (midiCtrlToggle.getToggleState()); };
    addAndMakeVisible (chainerPanel);
    midiMapTree.addListener (this);
    setOpaque (true);
    // The listener hears only later changes, so the present map is read once here.
    updateSnapKeyText();
}

KovaQuilt2_SnapMainPanel::~KovaQuilt2_SnapMainPanel()
{
    // Removed first, so that no map change can call into a panel that is being torn down.
    midiMapTree.removeListener (this);
    toggleAttachment.reset();
    titleLabel.setLookAndFeel (nullptr);
    keyLabel.setLookAndFeel (nullptr);
    midiCtrlToggle.setLookAndFeel (nullptr);
}

void KovaQuilt2_SnapMainPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    snapshotButtons.attach (state);
    chainerPanel.attachParameters (state);
    toggleAttachment = std::make_unique<KovaButtonAttachment> (state, "snapshot_snapmidi", midiCtrlToggle);
    // Sets the starting visibility even if binding the switch caused no click, as when the
    // parameter already matches its state.
    keyLabel.setVisible (midiCtrlToggle.getToggleState());
}

void KovaQuilt2_SnapMainPanel::updateSnapKeyText()
{
    // Reading through text lets a number and a numeric string give the same result. A base of 60
    // names notes 60 to 71; a base of 120 would end at 131, so its upper note is held at 127.
    const auto base = midiMapTree.getProperty ("midimap_snap", 129).toString().getIntValue();

    // A stored 128 ("----") or a missing key names no notes, like the map page's summary.
    const auto text = juce::isPositiveAndBelow (base, 128)
                          ? midiNoteName (base) + " to " + midiNoteName (juce::jlimit (0, 127, base + 11))
                          : juce::String ("--------");
    keyLabel.setText (text, juce::dontSendNotification);
}

void KovaQuilt2_SnapMainPanel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // Reacts to a change of any property without checking which; an unrelated one just produces
    // the same text again.
    updateSnapKeyText();
}

void KovaQuilt2_SnapMainPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void KovaQuilt2_SnapMainPanel::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto m = juce::jmax (1, (int) (0.03 * H));
    const auto innerWidth = juce::jmax (0, W - 2);
    const auto innerHeight = juce::jmax (0, H - 2 * m);

    const auto chainerWidth = (int) (0.65 * innerWidth);
    // L takes the remainder rather than its own 35%, so truncation loses no pixel between the
    // columns.
    const auto L = innerWidth - chainerWidth;
    auto chainerArea = juce::Rectangle<int> (1 + L, m, chainerWidth, innerHeight).reduced (1);
    chainerArea.removeFromLeft (juce::jmax (1, (int) (0.015 * chainerArea.getWidth())));
    chainerPanel.setBounds (chainerArea);

    // The upper 40% is the title row, the rest the buttons. With innerHeight = 203, top is 81, R
    // 73, rest 122 and rowHeight 112; the buttons start 10 pixels below top and are 107 high.
    const auto top = (int) (0.4 * innerHeight);
    const auto R = top - (int) (0.1 * top);
    const auto rest = innerHeight - top;
    const auto rowHeight = (int) (0.92 * rest);
    snapshotButtons.setBounds (1, m + top + (rest - rowHeight), L, rowHeight - (int) (0.05 * rowHeight));

    const auto margin = (int) (0.04 * L);
    const auto r = L - margin;
    const auto titleWidth = r - (int) (0.5 * r);
    auto x = 1 + margin;
    titleLabel.setBounds (x, m, titleWidth, R);
    x += titleWidth;

    auto r2 = (int) (0.5 * r);
    const auto gap = (int) (0.1 * r2);
    x += gap;
    r2 -= gap;
    // The toggle is a square of the row's height unless the column is too narrow for it.
    const auto toggleWidth = juce::jmin (R, r2);
    midiCtrlToggle.setBounds (x, m, toggleWidth, R);
    x += toggleWidth;

    // The label is pushed to the right end of the usable width. With L = 360 and R = 73, r3 is 83,
    // usable 73 and keyWidth 67, which leaves 6 pixels after the toggle.
    const auto r3 = r2 - toggleWidth;
    const auto usable = r3 - (int) (0.13 * r3);
    const auto keyWidth = (int) (0.93 * usable);
    keyLabel.setBounds (x + usable - keyWidth, m, keyWidth, R);
}
