/*
 * Lays out and binds a bar of clock controls: caption, step length, clock type and channel in an
 * upper row, the host sync box below. The constructor sets up looks, colours and menu items
 * without touching any parameter. attachParameters then connects the controls to the state and may
 * be called again to rebind them. The clock type selector binds itself and is only passed the
 * state here.
 */
#include "gui/editor/ClockSetPanel.h"
#include "gui/kit/KitLayout.h"

namespace
{
    using kit::trunc;
}

ClockSetPanel::ClockSetPanel()
{
    const auto panelColour = (*palette)[5];
    const auto textColour = (*palette)[111].brighter (1.3f);
    const auto outlineColour = (*palette)[111].brighter (0.1f);

    addAndMakeVisible (caption);
    caption.setText ("Clock", juce::dontSendNotification);
    caption.setLookAndFeel (&captionLook.get());
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::backgroundColourId, panelColour);
    caption.setColour (juce::Label::textColourId, textColour);
    caption.setOpaque (true);

    addAndMakeVisible (clockControl);
    clockControl.setLookAndFeel (&numbBoxLook.get());
    clockControl.setName ("Clock");
    clockControl.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    clockControl.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The sweep runs from 234 to 486 degrees, clockwise from the top in JUCE's convention. That is
    // 252 degrees in total, centred on the top.
    clockControl.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    clockControl.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    clockControl.setColour (juce::Slider::backgroundColourId, panelColour);
    clockControl.setColour (juce::Slider::textBoxTextColourId, textColour);
    clockControl.setColour (juce::Slider::textBoxOutlineColourId, outlineColour);
    clockControl.setOpaque (true);
    clockControl.setTooltip ("Sets the base clock speed");

    addAndMakeVisible (clockType);

    addAndMakeVisible (hostSync);
    hostSync.setLookAndFeel (&tickLook.get());
    hostSync.setButtonText ("Seq start pos sync to host song");
    hostSync.setColour (juce::TextButton::buttonColourId, panelColour);
    hostSync.setColour (juce::ToggleButton::textColourId, textColour);
    hostSync.setColour (juce::ToggleButton::tickColourId, textColour);
    hostSync.setColour (juce::ToggleButton::tickDisabledColourId, (*palette)[111].brighter (0.5f));
    hostSync.setTooltip ("If active, the start pos of the sequencer will sync to host song start pos.");

    addAndMakeVisible (channelBox);
    channelBox.setColour (juce::ComboBox::backgroundColourId, panelColour);
    channelBox.setColour (juce::ComboBox::textColourId, textColour);
    channelBox.setColour (juce::ComboBox::outlineColourId, outlineColour);
    channelBox.setOpaque (true);
    channelBox.setLookAndFeel (&menuLook.get());

    // Item ids start at 1 because JUCE reserves 0 for no selection, so an id equals its channel
    // number while the item's index is one less. The items are added here so that they exist
    // before the box is attached.
    for (int n = 1; n <= 16; ++n)
        channelBox.addItem ("CH " + juce::String (n), n);

    setOpaque (true);
}

ClockSetPanel::~ClockSetPanel()
{
    // The attachments go first, while the controls they refer to still exist. The looks are
    // detached next, since a JUCE component does not own its look and must not be left pointing at
    // one that is gone.
    channelAttachment.reset();
    hostSyncAttachment.reset();
    clockAttachment.reset();

    channelBox.setLookAndFeel (nullptr);
    hostSync.setLookAndFeel (nullptr);
    clockControl.setLookAndFeel (nullptr);
    caption.setLookAndFeel (nullptr);
}

juce::String ClockSetPanel::clockText (double value)
{
    static const juce::StringArray names { "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };
    // The fraction is cut off before clamping, so 5.9 gives "1/4", while 12 gives "1/64" and -3
    // gives "8/1".
    return names[juce::jlimit (0, 9, (int) value)];
}

void ClockSetPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    clockType.attachParameters (state);

    // The old attachment is dropped before the new one is built; with the assignment alone, both
    // would be connected to the control while the new one is being constructed. The same holds for
    // the two below.
    clockAttachment.reset();
    clockAttachment = std::make_unique<KovaSliderAttachment> (state, "seq_clock", clockControl);
    hostSyncAttachment.reset();
    hostSyncAttachment = std::make_unique<KovaButtonAttachment> (state, "seq_clkstrthostsync", hostSync);
    channelAttachment.reset();
    channelAttachment = std::make_unique<KovaComboBoxAttachment> (state, "seq_midich", channelBox);

    // Installed after the attachment is made, so that it replaces any text function the attachment
    // sets on the slider. updateText then refreshes the text even though the value has not
    // changed.
    clockControl.textFromValueFunction = [] (double v) { return clockText (v); };
    clockControl.updateText();
}

void ClockSetPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*palette)[5]);
}

void ClockSetPanel::resized()
{
    const auto W = getWidth(), H = getHeight();

    auto mv = trunc ((float) H * 0.01f);
    mv = mv < 2 ? 1 : mv;
    const auto innerH = juce::jmax (0, H - 2 * mv);
    const auto row = juce::jmin (trunc ((float) innerH * 0.53f), innerH);

    // Inset of the upper row, taken off at its top and bottom; the max below keeps the height t
    // from going negative in a very low panel.
    const auto iv = -trunc ((float) row * -0.12f);
    const auto y = mv + iv;
    const auto t = juce::jmax (0, row - 2 * iv);
    const auto innerW = W >= 3 ? W - 2 : 0;

    // The caption's share is taken from the full width, but each later share is a part of what
    // remains: r after the caption, r2 after the clock, r3 after the clock type. Changing one
    // fraction therefore moves and resizes everything to its right.
    const auto L = juce::jmax (0, juce::jmin (innerW, trunc ((float) W * 0.15f)));
    caption.setBounds (1, y + 1, L, t < 3 ? 0 : t - 2);

    const auto r = innerW - L;
    const auto v = juce::jmin (r, trunc ((float) r * 0.37f));
    const auto s = juce::jmin (v, trunc ((float) v * 0.1f));
    clockControl.setBounds (1 + L + s, y, v - s, t);

    const auto r2 = r - v;
    const auto B = juce::jmin (r2, trunc ((float) r2 * 0.58f));
    const auto c = trunc ((float) B * 0.1f);
    clockType.setBounds (1 + L + v + c, y, juce::jmax (0, B - c), t);

    const auto r3 = r2 - B;
    const auto D = juce::jmin (r3, trunc ((float) r3 * 0.9f));
    const auto e = trunc ((float) t * 0.01f);
    // Right-aligned: L + v + B + r3 adds up to innerW, so the box ends at 1 + innerW whatever D
    // is, and the unused part of r3 becomes the gap on its left.
    channelBox.setBounds (1 + L + v + B + r3 - D, y + e, juce::jmax (0, D), juce::jmax (0, t - 2 * e));

    const auto lower = innerH - row;
    const auto b = trunc ((float) lower * 0.12f);
    hostSync.setBounds (1, mv + row + b, innerW, juce::jmax (0, lower - 2 * b));
}
