#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/KovaComboBox.h"
#include "gui/kit/KovaStrata2_GuiBase.h"

/** The content of the "Midi Input Map" window: a keyboard of the 128 notes with the three key
    ranges marked under it, and the three lists that choose their base notes. It writes the
    processor's MidiMapState tree and reads it back on every paint. [message thread] */
class KovaTarn2_MidiMapPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr int noKeyItemId = 129;

    explicit KovaTarn2_MidiMapPanel (juce::ValueTree midiMapState);
    ~KovaTarn2_MidiMapPanel() override;

    /** Stores the chosen list's item id - 1 in its property, without undo: "----" stores 128. */
    void applyNoteChoice (juce::ComboBox* list);

    /** 0 transpose, 1 snapshot, 2 trigger. */
    KovaComboBox& getList (int index) noexcept { return lists[(size_t) index]; }
    juce::Label& getSectionLabel (int index) noexcept { return sectionLabels[(size_t) index]; }
    juce::MidiKeyboardComponent& getKeyboard() noexcept { return keyboard; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int storedNote (int index) const;
    void paintOctaveNames (juce::Graphics&);
    void paintRangeMarker (juce::Graphics&, int index, int numKeys, juce::Point<int> shift, const juce::String& text);
    float paintTriggerMarker (juce::Graphics&);
    float keyStart (int note) const;

    // Nothing plays notes into the state: the keyboard is a picture of the keys.
    juce::MidiKeyboardState keyboardState;
    juce::MidiKeyboardComponent keyboard { keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };
    juce::Rectangle<int> keyboardArea, controlArea;
    std::array<juce::Rectangle<float>, 3> rangeBoxes;
    juce::Rectangle<float> octaveNameBox;
    std::array<juce::Label, 3> sectionLabels;
    std::array<KovaComboBox, 3> lists;
    std::array<juce::Array<int>, 3> itemNotes;
    const std::array<juce::Identifier, 3> propertyNames { "midimap_tp", "midimap_snap", "midimap_trig" };
    const juce::Colour background { 0xff2e3d4a };
    juce::ValueTree midiMapTree;
    juce::Colour lastTextColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaTarn2_MidiMapPanel)
};
