#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KovaMidiLearnHandler;

/** The learn menu a learnable control offers on its mouse handler: "Midi Learn", "Midi UnLearn"
    and the assigned controller, acting on the processor's KovaMidiLearnHandler.
    [message thread] */
struct MidiLearnMenu
{
    /** Entry for a control's mouse handler: offers the learn menu for the learnable id of the
        clicked component or of its parent, and nothing when neither is learnable. */
    static void handleLearnClick (KovaMidiLearnHandler& handler, const juce::MouseEvent& e);

    /** The id the learn menu is offered for: the component's own ID when learnable, else its
        parent's when learnable, else empty. */
    static juce::String findLearnableId (const KovaMidiLearnHandler& handler, const juce::Component* clicked);

    /** Shows the learn menu for id at the clicked component; the chosen item reaches
        handleLearnMenuResult when the menu closes (0 when dismissed). */
    static void showLearnMenu (KovaMidiLearnHandler& handler, const juce::MouseEvent& e, const juce::String& id);

    static juce::PopupMenu createLearnMenu (const KovaMidiLearnHandler& handler, const juce::String& id);
};
