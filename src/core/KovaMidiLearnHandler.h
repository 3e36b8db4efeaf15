#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** MIDI-learn state: the learnable control ids, the controller assignments and a five-second
    learning window armed from a control's learn menu.
    [message thread] everything: the mouse handler, the menu, the timer. */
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

    /** Entry for a control's mouse handler: offers the learn menu for the learnable id of the
        clicked component or of its parent, and nothing when neither is learnable. */
    virtual void handleLearnClick (const juce::MouseEvent& e);

    /** The id the learn menu is offered for: the component's own ID when learnable, else its
        parent's when learnable, else empty. */
    juce::String findLearnableId (const juce::Component* clicked) const;

    /** Shows the learn menu for id at the clicked component; the chosen item reaches
        handleLearnMenuResult when the menu closes (0 when dismissed). */
    void showLearnMenu (const juce::MouseEvent& e, const juce::String& id);

    /** Acts on a learn-menu choice: 1 arms the learning window for id, 2 removes id's assignment. */
    void handleLearnMenuResult (const juce::String& id, int result);

    juce::PopupMenu createLearnMenu (const juce::String& id) const;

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
    void buildLearnableIds();

    juce::String pendingId;
    bool learning = false;
    juce::StringArray assignedIds;  // index = controller number, element = control id ("" = none)
    juce::StringArray learnableIds;

    JUCE_DECLARE_WEAK_REFERENCEABLE (KovaMidiLearnHandler)
    JUCE_DECLARE_NON_COPYABLE (KovaMidiLearnHandler)
};
