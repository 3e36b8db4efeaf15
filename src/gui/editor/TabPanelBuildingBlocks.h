#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/MidiNoteNames.h"

// The pieces shared by the pages under the sequencer-mode panel's selector: the note names (kit) and
// the set-up of their labels, toggles and number boxes. Shared looks are released
// by destroying the SpinLockedShared member that holds them. [message thread]

/** A label of a page: visible child on top, text, look, centred-left, scheme background, light text. */
void setUpPanelLabel (KovaStrata2_GuiBase& panel, juce::Label& label, juce::LookAndFeel& look, const juce::String& text);

/** setUpPanelLabel, centred. */
void setUpPanelLabelCentred (KovaStrata2_GuiBase& panel, juce::Label& label, juce::LookAndFeel& look,
                             const juce::String& text);

/** A toggle of a page: visible child on top, text, look, toggling, tooltip and the page colours. */
void setUpPanelToggleButton (KovaStrata2_GuiBase& panel, juce::TextButton& button, juce::LookAndFeel& look,
                             const juce::String& text, const juce::String& tooltip);

/** A number box of a page: a rotary drag slider without text box, named for its look. */
void setUpPanelNumberBox (KovaStrata2_GuiBase& panel, juce::Slider& box, juce::LookAndFeel& look, const juce::String& name);

/** setUpPanelNumberBox for a chainer step, with its tooltip. */
void setUpPanelStepBox (KovaStrata2_GuiBase& panel, juce::Slider& box, juce::LookAndFeel& look, const juce::String& name);

/** Sets a look only where it differs, so that an unchanged look costs no repaint. */
inline void setLookIfDifferent (juce::Component& c, juce::LookAndFeel& look)
{
    if (&c.getLookAndFeel() != &look)
        c.setLookAndFeel (&look);
}

/** The editor's processor type, found through the editor among the ancestors; null outside one. */
class Kovastrata2_freeAudioProcessor;
Kovastrata2_freeAudioProcessor* findEditorProcessor (const juce::Component& c);
