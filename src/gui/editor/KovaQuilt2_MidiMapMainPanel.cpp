/*
 * Shows the three stored MIDI key ranges as text and offers a button that opens the map window. A
 * change in the tree schedules an asynchronous update, which renders the summaries into a cached
 * image and asks for a repaint; painting then just copies that image. Layout computes the three
 * boxes and renders again, because the image has the size of the summary area. Titles, range tops,
 * property names and boxes are parallel lists matched by index: transpose, snapshot, trigger.
 */
#include "KovaQuilt2_MidiMapMainPanel.h"

#include "gui/editor/MyDocumentWindowForMap.h"
#include "gui/editor/TabPanelBuildingBlocks.h"

namespace
{
    /** How far each range reaches above its base: 25 transpose keys, 12 snapshot keys, one trigger key. */
    constexpr int rangeTops[] = { 24, 11, -1 };
    // Same order as rangeTops, the property names and the boxes added during layout; an entry
    // moved in one list must move in the others.
    const char* const summaryTitles[] = { "Midi Transpose", "Midi Snapshot", "Midi Trigger" };
}

KovaQuilt2_MidiMapMainPanel::KovaQuilt2_MidiMapMainPanel (juce::ValueTree midiMapState) : midiMapTree (midiMapState)
{
    // Built but given no bounds: the page has no room for it.
    setUpPanelLabel (*this, titleLabel, labelLaf.get(), "Midi Note Map");

    setUpPanelLabel (*this, explanationLabel, labelLaf.get(), "Text");
    // Replaces the label look handed to the helper above, because this text spans three lines.
    explanationLabel.setLookAndFeel (&multilineLaf.get());
    explanationLabel.setText ("Control the MidiFX Transpose,\nMidi Trigger, and Snapshot\nselection with midi note inputs.",
                              juce::dontSendNotification);
    explanationLabel.getProperties().set ("fontsize", 0.25);
    explanationLabel.getProperties().set ("fontface", "Regular");

    addAndMakeVisible (mapEditorButton);
    mapEditorButton.setLookAndFeel (&buttonLaf.get());
    mapEditorButton.setColour (juce::TextButton::buttonColourId, (*themePalette)[5 + schemeIndex]);
    mapEditorButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
    mapEditorButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa9a9a9));
    mapEditorButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    mapEditorButton.setButtonText ("Map Editor");
    mapEditorButton.setTooltip ("Opens the midi map window.");
    mapEditorButton.getProperties().set ("fontsize", 0.47);
    mapEditorButton.getProperties().set ("fontface", "Medium");
    mapEditorButton.onClick = [this] { openMidiMapWindow (*this); };

    // From here on tree changes schedule a render; the first one comes from resized, once the
    // boxes exist.
    midiMapTree.addListener (this);
    setOpaque (true);
}

KovaQuilt2_MidiMapMainPanel::~KovaQuilt2_MidiMapMainPanel()
{
    // A pending update would otherwise call into a panel that is being destroyed.
    cancelPendingUpdate();
    midiMapTree.removeListener (this);
    titleLabel.setLookAndFeel (nullptr);
    explanationLabel.setLookAndFeel (nullptr);
    mapEditorButton.setLookAndFeel (nullptr);
}

juce::StringArray KovaQuilt2_MidiMapMainPanel::getSummaryTexts() const
{
    juce::StringArray texts;

    for (size_t i = 0; i < propertyNames.size(); ++i)
    {
        // Going through text accepts a key stored as a number or as a string. A missing property
        // becomes 129, which fails the 0 to 127 test below like any other value outside it, so the
        // dashes appear. A snapshot base of 48 reads as the names of 48 and 59, a transpose base
        // of 48 as those of 48 and 72.
        const auto n = midiMapTree.getProperty (propertyNames[i], 129).toString().getIntValue();

        if (! juce::isPositiveAndBelow (n, 128))
            texts.add ("--------");
        else if (rangeTops[i] < 0)
            texts.add (midiNoteName (n));
        else
            texts.add (midiNoteName (n) + " to " + midiNoteName (n + rangeTops[i]));
    }

    return texts;
}

void KovaQuilt2_MidiMapMainPanel::paintKeySummaries()
{
    // At least one pixel each way, so an empty summary area still gives a valid image. The format
    // has no alpha, so the page colour goes in first and the translucent rounded plate on top of
    // it.
    juce::Image image (juce::Image::RGB, juce::jmax (1, summaryArea.getWidth()), juce::jmax (1, summaryArea.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll ((*themePalette)[5 + schemeIndex]);
    g.setColour (juce::Colour (0x1dcae3f5));
    g.fillRoundedRectangle (image.getBounds().toFloat(), 4.0f);

    g.setColour (juce::Colour (0x97cae3f5));
    const auto firstHeight = summaryBoxes.isEmpty() ? 0 : summaryBoxes[0].getHeight();
    // Text height follows the first box, 27 percent of it: 40 pixels give 10.8 points. The lower
    // limit keeps the height above zero when there are no boxes yet.
    g.setFont (juce::Font ("Medium", 10.0f, juce::Font::plain).withPointHeight (juce::jmax (0.1f, 0.27f * (float) firstHeight)));

    const auto texts = getSummaryTexts();

    for (int i = 0; i < summaryBoxes.size(); ++i)
    {
        auto box = summaryBoxes[i];
        // The title takes the upper half, rounded down, and removing it leaves the rest for the
        // range: 41 pixels split into 20 and 21.
        const auto titleBox = box.removeFromTop ((int) (box.getHeight() * 0.5));
        g.drawFittedText (summaryTitles[i], titleBox, juce::Justification::centred, 1, 0.5f);
        g.drawFittedText (texts[i], box, juce::Justification::centred, 1, 0.5f);
    }

    summaryImage = image;
}

void KovaQuilt2_MidiMapMainPanel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // However many properties change before the message loop runs, they end in one render.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void KovaQuilt2_MidiMapMainPanel::handleAsyncUpdate()
{
    paintKeySummaries();
    repaint();
}

void KovaQuilt2_MidiMapMainPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);

    if (summaryImage.isValid())
        g.drawImageAt (summaryImage, summaryArea.getX(), summaryArea.getY());
}

void KovaQuilt2_MidiMapMainPanel::resized()
{
    const auto m = juce::jmax (1, (int) (getHeight() * 0.03));
    juce::Rectangle<int> area { 1, m, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2 * m) };

    // Slices are cut from the left, and each percentage applies to what is left at that point.
    // With 1000 pixels the text gets 255, the button column 149 of the remaining 745, the gap 29
    // of 596, and the summaries the last 567.
    explanationLabel.setBounds (area.removeFromLeft ((int) (area.getWidth() * 0.255)));
    const auto column = area.removeFromLeft ((int) (area.getWidth() * 0.2));
    mapEditorButton.setBounds (column.reduced ((int) (column.getWidth() * 0.1), (int) (column.getHeight() * 0.27)));
    area.removeFromLeft ((int) (area.getWidth() * 0.05));
    summaryArea = area;

    const auto w = summaryArea.getWidth();
    const auto h = summaryArea.getHeight();
    const auto margin = (int) (h * 0.05);
    // The last box takes the rounding remainder, so the three fill the width exactly: 100 pixels
    // give 33, 33 and 34. The boxes are relative to the summary area, since they are drawn inside
    // its image.
    const auto first = (int) (w * (1.0 / 3.0));
    const auto second = (int) ((w - first) * 0.5);
    summaryBoxes.clearQuick();
    summaryBoxes.add ({ 0, margin, first, h - 2 * margin });
    summaryBoxes.add ({ first, margin, second, h - 2 * margin });
    summaryBoxes.add ({ first + second, margin, w - first - second, h - 2 * margin });

    paintKeySummaries();
}
