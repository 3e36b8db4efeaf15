#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/midifx/DragOutFile.h"

/** The recorder panel's drag-out icon: a press writes the last take as "file.mid" (see
    DragOutFile) and hands the file to the system as an external drag, which a host drops on a
    track. [message thread] */
class DdMidiFileItem : public juce::Component,
                       public juce::DragAndDropContainer,
                       public juce::SettableTooltipClient
{
public:
    DdMidiFileItem (const juce::String& text, juce::Colour iconColour);

    void resized() override;
    void paint (juce::Graphics&) override;

    /** Any button: writes the file, then starts the drag; a failed write starts none and tells
        the user why. */
    void mouseDown (const juce::MouseEvent&) override;
    /** The drag begins on the press; moving adds nothing. */
    void mouseDrag (const juce::MouseEvent&) override {}

    /** Writes the published take of the editor's processor (an empty take outside an editor). */
    DragOutFile::Written writeTakeFile() const;

    /** Whether the last press's external drag started (Linux needs a real, pressed window). */
    bool didLastDragStart() const noexcept { return lastDragStarted; }

    const juce::Path& getIcon() const noexcept { return icon; }

    /** The icon's outline in its 512 x 512 design box, decoded from the stored bytes. */
    static juce::Path loadIconPath();

    static constexpr juce::uint32 backgroundColour = 0xff202020;

private:
    juce::String itemText;
    juce::Colour iconColour;
    juce::Path icon;
    bool lastDragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DdMidiFileItem)
};
