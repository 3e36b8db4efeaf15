#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/SpinLockedShared.h"

/** The "Midi Input Map" window: it lives inside the editor as a child, not on the desktop, and
    its close button only takes it out of the editor. [message thread] */
class MyDocumentWindowForMap : public juce::DocumentWindow
{
public:
    /** Titled "Midi Input Map", ID "midimap", black, always on top, draggable, close button only;
        shows the content without owning it. */
    explicit MyDocumentWindowForMap (juce::Component& content);
    ~MyDocumentWindowForMap() override;

    /** Sizes and shows the window centred in the editor, as its topmost child. */
    void openInside (juce::Component& editor);

    void closeButtonPressed() override;

private:
    SpinLockedShared<KovaCLAF_Base> baseLaf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyDocumentWindowForMap)
};

/** The "Map Editor" action: opens the editor's map window from a component inside the editor;
    does nothing outside one. */
void openMidiMapWindow (juce::Component& from);
