/*
 * Shows and edits which MIDI notes start the transpose, snapshot and trigger ranges. The
 * constructor fills the three lists and selects the stored notes; a later choice goes through
 * applyNoteChoice into the tree, and the repaint it asks for draws the markers from the tree, not
 * from the lists. resized places the keyboard and the boxes that paint measures from, so it has to
 * run first. Index 0, 1 or 2 means the same range in the lists, properties, defaults and marker
 * boxes.
 */
#include "KovaTarn2_MidiMapPanel.h"

#include "gui/editor/TabPanelBuildingBlocks.h"

namespace
{
    constexpr int defaultNotes[] = { 60, 36, 48 };
    // Ten full octaves give 70 white keys, and notes 120 to 127 add C, D, E, F and G.
    constexpr int numWhiteKeys = 75;   // of the notes 0..127
    const char* const sectionTexts[] = { "Midi Transpose (Uses 25 keys)", "Snapshot Change (Uses 12 keys)", "Midi Trigger(Uses 1 key)" };
    const char* const listNames[] = { "Midi Transp", "Midi Snapshot", "Midi Trig" };

    /** Transpose bases are the C notes up to 96; snapshot bases 0..120; the trigger any note. */
    juce::Array<int> notesOfList (int index)
    {
        juce::Array<int> notes;

        // The transpose list steps by 12, so a position in it is not a note; in the other two,
        // position n is note n, which paintOctaveNames relies on.
        if (index == 0)
            for (int n = 0; n <= 96; n += 12)
                notes.add (n);
        else
            for (int n = 0; n <= (index == 1 ? 120 : 127); ++n)
                notes.add (n);

        return notes;
    }

    /** Draws text on one line, centred, squeezed horizontally down to the scale. */
    void drawFitted (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, float minimumScale)
    {
        g.drawFittedText (text, box.toNearestInt(), juce::Justification::centred, 1, minimumScale);
    }

    juce::Font mediumFont (float height)
    {
        // The floor keeps the height positive when a small window leaves a text box with no
        // height.
        return juce::Font ("Medium", juce::jmax (0.1f, height), juce::Font::plain);
    }

    /** All 128 keys at once, black keys as long as the white ones, no note names, and no
        response to the mouse or the computer keyboard: a picture the markers are drawn under. */
    void setUpKeyboardPicture (juce::MidiKeyboardComponent& keyboard)
    {
        keyboard.setScrollButtonsVisible (false);
        // Starting at note 0 without scroll buttons makes key positions count from the keyboard's
        // left edge, as keyStart and the marker widths assume.
        keyboard.setAvailableRange (0, 127);
        keyboard.setBlackNoteLengthProportion (1.0f);
        keyboard.setInterceptsMouseClicks (false, false);
        keyboard.setWantsKeyboardFocus (false);
        keyboard.clearKeyMappings();

        using K = juce::MidiKeyboardComponent;
        // An alpha of 00 hides the hover overlay, note labels, arrows and shadow.
        const std::pair<int, juce::uint32> colours[] = {
            { K::whiteNoteColourId, 0xffdddddd },         { K::blackNoteColourId, 0xff040404 },
            { K::keySeparatorLineColourId, 0xff040404 },  { K::mouseOverKeyOverlayColourId, 0x00dddddd },
            { K::keyDownOverlayColourId, 0xffe4dd43 },    { K::textLabelColourId, 0x00000000 },
            { K::upDownButtonBackgroundColourId, 0x00dddddd }, { K::upDownButtonArrowColourId, 0x00dddddd },
            { K::shadowColourId, 0x00dddddd }
        };

        for (const auto& [id, argb] : colours)
            keyboard.setColour (id, juce::Colour (argb));
    }
}

KovaTarn2_MidiMapPanel::KovaTarn2_MidiMapPanel (juce::ValueTree midiMapState) : midiMapTree (midiMapState)
{
    setUpKeyboardPicture (keyboard);
    addAndMakeVisible (keyboard);

    for (int i = 0; i < 3; ++i)
    {
        auto& label = sectionLabels[(size_t) i];
        addAndMakeVisible (label);
        label.setText (sectionTexts[i], juce::dontSendNotification);
        label.setEditable (false);
        label.setJustificationType (juce::Justification::centred);
        label.setOpaque (true);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff232e38));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffeeeeee));

        auto& list = lists[(size_t) i];
        addAndMakeVisible (list);
        list.setName (listNames[i]);
        list.setEditableText (false);
        list.setJustificationType (juce::Justification::centred);
        list.setScrollWheelEnabled (true);
        list.setTextWhenNothingSelected ("----");
        list.setColour (juce::ComboBox::textColourId, juce::Colour (0xffeeeeee));
        list.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff5e6973));
        list.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff232e38));
        // applyNoteChoice reads this back to learn which range the list belongs to.
        list.getProperties().set ("index", i);
        list.onChange = [this, &list] { applyNoteChoice (&list); };

        itemNotes[(size_t) i] = notesOfList (i);

        // Id 0 means nothing selected in a combo box, so ids are note + 1: note 127 gets 128,
        // which leaves 129 free for "----".
        for (const auto note : itemNotes[(size_t) i])
            list.addItem (midiNoteName (note), note + 1);

        list.addItem ("----", noKeyItemId);

        const auto stored = (int) midiMapTree.getProperty (propertyNames[(size_t) i], defaultNotes[i]);

        // A stored note the list does not offer, such as 61 for transpose, selects nothing and
        // stays in the tree. Otherwise onChange runs later and writes the same note back, which
        // also stores the default where the property was absent: 60 selects id 61 and is stored as
        // 60.
        if (list.indexOfItemId (stored + 1) >= 0 && list.isItemEnabled (stored + 1))
            list.setSelectedId (stored + 1, juce::sendNotificationAsync);
    }
}

KovaTarn2_MidiMapPanel::~KovaTarn2_MidiMapPanel()
{
    // midiMapTree is declared after the lists and so destroyed before them; without its callback a
    // list can no longer reach the tree during teardown.
    for (auto& list : lists)
        list.onChange = nullptr;
}

void KovaTarn2_MidiMapPanel::applyNoteChoice (juce::ComboBox* list)
{
    if (list == nullptr)
        return;

    const auto i = juce::jlimit (0, 2, list->getProperties()["index"].toString().getIntValue());
    // With nothing selected the id is 0 and -1 is stored, which draws no marker, just like 128.
    midiMapTree.setProperty (propertyNames[(size_t) i], list->getSelectedId() - 1, nullptr);
    repaint();
}

int KovaTarn2_MidiMapPanel::storedNote (int index) const
{
    // Falls back to the constructor's defaults, so marker and list agree before a choice is
    // stored.
    return (int) midiMapTree.getProperty (propertyNames[(size_t) index], defaultNotes[index]);
}

float KovaTarn2_MidiMapPanel::keyStart (int note) const
{
    return (float) keyboard.getX() + keyboard.getKeyStartPosition (note);
}

void KovaTarn2_MidiMapPanel::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    auto bounds = getLocalBounds();
    keyboardArea = bounds.removeFromTop ((int) (H * 0.65));
    controlArea = bounds;

    // At width 800 a key is 10.192 wide and 75 of them plus 1 round to 765, so the keyboard starts
    // at 400 - 382 = 18.
    const auto kw = juce::jmax (1.0f, 0.013f * ((float) W - 2.0f * (float) W * 0.01f));

    if (kw != keyboard.getKeyWidth())
        keyboard.setKeyWidth (kw);

    const auto keyboardWidth = juce::roundToInt ((float) numWhiteKeys * kw + 1.0f);
    const auto areaHeight = (float) keyboardArea.getHeight();
    keyboard.setBounds (W / 2 - keyboardWidth / 2, juce::roundToInt (areaHeight * 0.15f), keyboardWidth,
                        juce::roundToInt (areaHeight * 0.7f * 0.45f));

    const auto nameBottom = (float) keyboard.getY() - 0.07f * (float) keyboard.getHeight();
    // On a very low panel the fixed top margin could fall below nameBottom; the minimum keeps the
    // box height from going negative.
    const auto nameTop = juce::jmin ((float) (int) (H * 0.02), nameBottom);
    octaveNameBox = { (float) keyboard.getX(), nameTop, kw, nameBottom - nameTop };

    auto R = controlArea.reduced ((int) (controlArea.getWidth() * 0.01), (int) (controlArea.getHeight() * 0.2));
    const auto c = (int) (R.getWidth() * 0.3);
    const auto gap = (int) (R.getWidth() * 0.04);
    // Three columns of 30% and two gaps of 4% take 98% of the width; half of the rest centres
    // them.
    const auto x0 = R.getX() + (int) ((R.getWidth() - 3 * c - 2 * gap) * 0.5);
    const auto labelRow = R.removeFromTop ((int) (R.getHeight() * 0.4));
    const auto listHeight = (int) (R.getHeight() * 0.65);
    const auto listWidth = juce::jmax (0, c - 2 * (int) (c * 0.27));

    for (int k = 0; k < 3; ++k)
    {
        const auto labelX = x0 + k * (c + gap);
        sectionLabels[(size_t) k].setBounds (labelX, labelRow.getY(), c, labelRow.getHeight());
        lists[(size_t) k].setBounds (labelX + c / 2 - listWidth / 2, R.getBottom() - listHeight, listWidth, listHeight);
    }
}

void KovaTarn2_MidiMapPanel::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (background.darker (0.8f));
    g.fillRect (0, controlArea.getY(), getWidth(), 1);

    paintOctaveNames (g);
    // A marker that gets drawn replaces this with a brighter colour, and the warning text takes
    // whichever was set last.
    lastTextColour = background.brighter (0.6f);
    paintRangeMarker (g, 0, 25, { 2, 2 }, "Midi Transpose");
    paintRangeMarker (g, 1, 12, { 1, 2 }, "Snapshot");
    const auto h = paintTriggerMarker (g);

    // Starts half a name box below the trigger line. At height 400 the keyboard ends at 121 and h
    // is 95.22, so top is 231 and the warning gets 28 pixels above the divider at 260.
    const auto top = (float) (int) (octaveNameBox.getHeight() * 0.5f + (float) keyboard.getBottom() + 1.0f + 2.0f + h);
    const auto boxTop = top < (float) controlArea.getY() ? top : (float) controlArea.getY() - 1.0f;
    const juce::Rectangle<float> warningBox { 0.0f, boxTop, (float) getWidth(), juce::jmax (0.0f, (float) controlArea.getY() - 1.0f - boxTop) };
    g.setColour (lastTextColour);
    g.setFont (mediumFont (0.59f * warningBox.getHeight()));
    drawFitted (g, "*Please don't assign multiple functions to the keys.  It won't work.", warningBox, 0.3f);
}

void KovaTarn2_MidiMapPanel::paintOctaveNames (juce::Graphics& g)
{
    g.setColour (background.brighter (0.6f));
    g.setFont (mediumFont (octaveNameBox.getHeight() * 0.5f));

    for (int n = 0; n <= 120; n += 12)
        drawFitted (g, lists[2].getItemText (n), octaveNameBox.withX (keyStart (n)), 0.5f);
}

void KovaTarn2_MidiMapPanel::paintRangeMarker (juce::Graphics& g, int index, int numKeys, juce::Point<int> shift,
                                               const juce::String& text)
{
    const auto base = storedNote (index);

    if (! juce::isPositiveAndBelow (base, 128))
        return;

    const auto boxHeight = (float) keyboard.getHeight() * 0.45f;
    auto& box = rangeBoxes[(size_t) index];
    // The width is where key numKeys starts, counted from note 0, whatever the base: 12 gives
    // seven white keys.
    box = { keyStart (base), (float) keyboard.getBottom() + 1.0f, keyboard.getKeyStartPosition (numKeys), boxHeight };
    const auto inner = juce::Rectangle<float> (box.getX() + (float) shift.x, box.getY() + (float) shift.y,
                                               juce::jmax (0.0f, box.getWidth() - 2.0f * (float) shift.x),
                                               juce::jmax (0.0f, box.getHeight() - 2.0f * (float) shift.y));

    juce::Path bracket;
    bracket.startNewSubPath (inner.getTopLeft());
    bracket.lineTo (inner.getBottomLeft());
    bracket.lineTo (inner.getBottomRight());
    bracket.lineTo (inner.getTopRight());
    g.setColour (background.brighter (0.5f));
    g.strokePath (bracket, juce::PathStrokeType (1.2f));

    lastTextColour = background.brighter (0.9f);
    g.setColour (lastTextColour);
    g.setFont (mediumFont (0.55f * inner.getHeight()));
    // The trimmed bottom lifts the text off the bracket's lower line.
    drawFitted (g, text, inner.withTrimmedBottom (inner.getHeight() * 0.15f), 0.3f);
}

float KovaTarn2_MidiMapPanel::paintTriggerMarker (juce::Graphics& g)
{
    // Returned even when no marker is drawn, so the warning keeps its place.
    const auto h = juce::jmax (0.0f, (float) keyboard.getHeight() * 1.21f - 4.0f);
    const auto note = storedNote (2);

    if (! juce::isPositiveAndBelow (note, 128))
        return h;

    const auto x = keyStart (note) + keyboard.getKeyWidth() * 0.5f;
    const auto top = (float) keyboard.getBottom() + 1.0f + 2.0f;
    const auto arm = keyboard.getKeyStartPosition (18);
    // From note 64 up the arm turns left, which keeps it and its text from running off the right
    // end.
    const auto pointsLeft = note >= 64;
    const auto end = pointsLeft ? x - arm : x + arm;

    juce::Path line;
    line.startNewSubPath (x, top);
    line.lineTo (x, top + h);
    line.lineTo (end, top + h);
    g.setColour (background.brighter (0.5f));
    g.strokePath (line, juce::PathStrokeType (1.2f));

    auto& box = rangeBoxes[2];
    // The lower 40% of the line puts the text below the range brackets, which are only 0.45 of the
    // keyboard's height.
    box = { juce::jmin (x, end), top + 0.6f * h, arm, 0.4f * h };
    lastTextColour = background.brighter (0.9f);
    g.setColour (lastTextColour);
    g.setFont (mediumFont (0.19f * h));
    drawFitted (g, "Midi Trigger", box, 0.3f);
    return h;
}
