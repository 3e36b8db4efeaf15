#pragma once

#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"

/** The lower pages' place in the 1140 x 650 window. */
inline const juce::Rectangle<int> lowerPageBounds { 436, 378, 694, 53 };

/** The settings file outlives a test's processor: put the key maps back to their defaults. */
inline void restoreDefaultMidiMap (juce::ValueTree& midiMap)
{
    midiMap.setProperty ("midimap_tp", 60, nullptr);
    midiMap.setProperty ("midimap_snap", 36, nullptr);
    midiMap.setProperty ("midimap_trig", 48, nullptr);
}

/** Stands in for the sequencer-mode panel: the drag container that snapshot drags go through. */
struct DragHost : public juce::Component,
                  public juce::DragAndDropContainer
{
};

/** A page inside the opened editor, under a drag container, at its place in the window. */
struct LowerPageFixture : public KitFixture
{
    OpenEditor editor = openEditor();
    DragHost dragHost;
    juce::ValueTree midiMap = processor.midiMapStateTree;

    LowerPageFixture()
    {
        editor->addAndMakeVisible (dragHost);
        dragHost.setBounds (editor->getLocalBounds());
        // The map window's lists announce their first selection asynchronously: let them, so
        // that they cannot write the old keys over a test's own.
        dispatchPendingMessages();
    }

    ~LowerPageFixture() override
    {
        dragHost.deleteAllChildren();
        restoreDefaultMidiMap (midiMap);
    }

    /** Places the page, attached first as its owner does. */
    template <typename Page>
    Page& place (std::unique_ptr<Page> page)
    {
        auto& ref = *page;
        dragHost.addAndMakeVisible (page.release());
        ref.setBounds (lowerPageBounds);
        return ref;
    }

    /** A component's bounds in the window. */
    juce::Rectangle<int> inWindow (juce::Component& c) const { return editor->getLocalArea (&c, c.getLocalBounds()); }

    /** Waits for a condition on the message loop, long enough for a 100 ms timer. */
    template <typename Condition>
    bool waitFor (Condition&& done) { return runMessageLoopUntil (std::forward<Condition> (done), messageLoopWatchdogMs); }
};

/** The call-out box the editor shows, if any. */
inline juce::CallOutBox* findCallOut (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;

    return nullptr;
}
