#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A picture of the 128-note keyboard for the map window: white keys of a set width, black keys
    drawn at full key length, the key geometry of JUCE's keyboard component; it takes no clicks
    and never shows pressed keys. [message thread] */
class MapKeyboardPicture : public juce::Component
{
public:
    static constexpr int numNotes = 128;
    static constexpr int numWhiteKeys = 75;
    static constexpr float blackNoteWidthProportion = 0.7f;

    MapKeyboardPicture();

    void setKeyWidth (float width);
    float getKeyWidth() const noexcept { return keyWidth; }

    /** The left edge of a note's key from the left edge of note 0. */
    float getKeyStartPosition (int note) const noexcept;

    void paint (juce::Graphics&) override;

private:
    static bool isBlack (int note) noexcept;
    juce::Rectangle<float> keyBounds (int note) const noexcept;

    float keyWidth = 16.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapKeyboardPicture)
};
