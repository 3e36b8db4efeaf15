#pragma once

#include <juce_events/juce_events.h>

/** MIDI-learn state: the learnable control ids, the controller assignments and a five-second
    learning window armed from a control's learn menu (the menu itself belongs to the editor,
    see MidiLearnMenu). [message thread] everything, the timer included. */
class KovaMidiLearnHandler : public juce::Timer
{
public:
    KovaMidiLearnHandler();
    ~KovaMidiLearnHandler() override;

    /** Menu item ids of the learn menu. */
    static constexpr int learnItemId = 1;
    static constexpr int unlearnItemId = 2;
    static constexpr int assignedCcItemId = 3;

    /** How long "Midi Learn" keeps the learning window open. */
    static constexpr int learnWindowMs = 5000;

    /** Acts on a learn-menu choice: 1 arms the learning window for id, 2 removes id's assignment. */
    void handleLearnMenuResult (const juce::String& id, int result);

    /** Removes id's assignment (if any) and closes the learning window. */
    void unlearn (const juce::String& id);

    /** The controller number assigned to id, -1 when none. */
    int getAssignedCc (const juce::String& id) const;

    bool isLearning() const noexcept { return learning; }
    const juce::String& getPendingId() const noexcept { return pendingId; }
    const juce::StringArray& getLearnableIds() const noexcept { return learnableIds; }
    bool isLearnable (const juce::String& id) const { return learnableIds.contains (id); }

    /** The learning window has run out. */
    void timerCallback() override;

private:
    /** The same list for every instance, built once per process and never changed. */
    static const juce::StringArray& sharedLearnableIds();

    juce::String pendingId;
    bool learning = false;
    juce::StringArray assignedIds;  // index = controller number, element = control id ("" = none)
    const juce::StringArray& learnableIds = sharedLearnableIds();

    JUCE_DECLARE_WEAK_REFERENCEABLE (KovaMidiLearnHandler)
    JUCE_DECLARE_NON_COPYABLE (KovaMidiLearnHandler)
};
