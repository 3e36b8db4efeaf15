/*
 * Paints a row of piano keys from pure geometry: getKeyStartPosition and isBlack give keyBounds,
 * and paint scales everything by the stored key width, so changing that width only needs a
 * repaint.
 */
#include "MapKeyboardPicture.h"

namespace
{
    const juce::Colour whiteKeyColour { 0xffdddddd };
    const juce::Colour blackKeyColour { 0xff040404 };
    const juce::Colour separatorColour { 0xff040404 };
}

MapKeyboardPicture::MapKeyboardPicture()
{
    setInterceptsMouseClicks (false, false);
}

void MapKeyboardPicture::setKeyWidth (float width)
{
    if (width != keyWidth)
    {
        keyWidth = width;
        repaint();
    }
}

bool MapKeyboardPicture::isBlack (int note) noexcept
{
    // Bits 1, 3, 6, 8 and 10 of the mask are the black semitones counted from C; note 61 gives 61
    // % 12 = 1, so black. The note must not be negative, or the shift count would be too.
    return ((1 << (note % 12)) & 0x54a) != 0;
}

float MapKeyboardPicture::getKeyStartPosition (int note) const noexcept
{
    // Offsets within an octave in white-key widths; black keys sit across the gap between whites.
    constexpr float r = blackNoteWidthProportion;
    static const float notePositions[] = { 0.0f, 1.0f - r * 0.6f, 1.0f, 2.0f - r * 0.4f, 2.0f, 3.0f,
                                           4.0f - r * 0.7f, 4.0f, 5.0f - r * 0.5f, 5.0f, 6.0f - r * 0.3f, 6.0f };
    // Negative notes count as 0, which keeps the table index in range. Note 61 at width 16 gives
    // (5 * 7 + 0.58) * 16 = 569.28.
    const auto n = juce::jmax (0, note);
    return ((float) (n / 12) * 7.0f + notePositions[n % 12]) * keyWidth;
}

juce::Rectangle<float> MapKeyboardPicture::keyBounds (int note) const noexcept
{
    const auto width = isBlack (note) ? keyWidth * blackNoteWidthProportion : keyWidth;
    return { getKeyStartPosition (note), 0.0f, width, (float) getHeight() };
}

void MapKeyboardPicture::paint (juce::Graphics& g)
{
    g.setColour (whiteKeyColour);
    // Relies on the last note being white: note 127 starts at 74 key widths, so 75 widths are
    // filled.
    g.fillRect (getLocalBounds().toFloat().withWidth (getKeyStartPosition (numNotes - 1) + keyWidth));

    g.setColour (separatorColour);

    for (int note = 0; note < numNotes; ++note)
        if (! isBlack (note))
            g.fillRect (keyBounds (note).withWidth (1.0f).translated (keyWidth, 0.0f));

    g.fillRect (0.0f, 0.0f, 1.0f, (float) getHeight());
    g.setColour (blackKeyColour);

    // Black keys come last so that they cover the separators running beneath them.
    for (int note = 0; note < numNotes; ++note)
        if (isBlack (note))
            g.fillRect (keyBounds (note));
}
