#include "gui/kit/KovaUserAction.h"

namespace
{
    /** The handler whose parameters the editor that holds component edits, or null outside the
        editor of a processor that has one. */
    KovaValueTreeHandler* findEditedHandler (const juce::Component& component)
    {
        auto* editor = dynamic_cast<const juce::AudioProcessorEditor*> (&component);

        if (editor == nullptr)
            editor = component.findParentComponentOfClass<juce::AudioProcessorEditor>();

        return editor != nullptr ? dynamic_cast<KovaValueTreeHandler*> (editor->getAudioProcessor()) : nullptr;
    }
}

KovaUserAction::KovaUserAction (KovaValueTreeHandler* handler, Step step) noexcept
    : edit (handler, KovaValueTreeHandler::anyParameter, step)
{
}

KovaUserAction::KovaUserAction (const juce::Component& withinEditor, Step step)
    : KovaUserAction (findEditedHandler (withinEditor), step)
{
}
