/*
 * Turns a click on a control into a learn menu and passes the answer to the handler.
 * handleLearnClick resolves the clicked component to a learnable id, showLearnMenu opens the menu
 * built by createLearnMenu, and the result arrives later through a callback. No state is kept here
 * between the click and the answer.
 */
#include "gui/editor/MidiLearnMenu.h"

#include "core/KovaMidiLearnHandler.h"

juce::String MidiLearnMenu::findLearnableId (const KovaMidiLearnHandler& handler, const juce::Component* clicked)
{
    if (clicked == nullptr)
        return {};

    // The component's own ID wins over its parent's. The search stops at the direct parent, so a
    // control nested deeper inside a learnable one finds nothing.
    if (const auto own = clicked->getComponentID(); handler.isLearnable (own))
        return own;

    if (const auto* parent = clicked->getParentComponent())
        if (const auto parentId = parent->getComponentID(); handler.isLearnable (parentId))
            return parentId;

    return {};
}

void MidiLearnMenu::handleLearnClick (KovaMidiLearnHandler& handler, const juce::MouseEvent& e)
{
    // originalComponent is the component that was really clicked, even when the event reaches a
    // listener registered on a parent.
    const auto id = findLearnableId (handler, e.originalComponent);

    if (id.isNotEmpty())
        showLearnMenu (handler, e, id);
}

void MidiLearnMenu::showLearnMenu (KovaMidiLearnHandler& handler, const juce::MouseEvent& e, const juce::String& id)
{
    // Modal loops are off in this build, so the menu reports its choice through a callback;
    // the handler may be gone by the time the menu closes.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (e.originalComponent)
                             .withMinimumWidth (78)
                             .withStandardItemHeight (35)
                             .withMaximumNumColumns (4);

    createLearnMenu (handler, id).showMenuAsync (options,
                                                 [weakHandler = juce::WeakReference<KovaMidiLearnHandler> (&handler), id] (int result)
                                                 {
                                                     // The id was captured by copy, since the caller's
                                                     // string need not outlive the call that opened the
                                                     // menu.
                                                     if (weakHandler != nullptr)
                                                         weakHandler->handleLearnMenuResult (id, result);
                                                 });
}

juce::PopupMenu MidiLearnMenu::createLearnMenu (const KovaMidiLearnHandler& handler, const juce::String& id)
{
    const auto cc = handler.getAssignedCc (id);

    juce::PopupMenu menu;
    menu.addItem (KovaMidiLearnHandler::learnItemId, "Midi Learn", true);
    menu.addItem (KovaMidiLearnHandler::unlearnItemId, "Midi UnLearn", true);
    menu.addSeparator();
    // Disabled, so it only informs. Controller 0 is a valid assignment, hence the test for >= 0; a
    // negative number shows as "---".
    menu.addItem (KovaMidiLearnHandler::assignedCcItemId,
                  "Assigned CC: " + (cc >= 0 ? juce::String (cc) : juce::String ("---")), false);
    return menu;
}
