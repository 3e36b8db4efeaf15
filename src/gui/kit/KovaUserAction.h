#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KovaValueTreeHandler.h"

/** One action of the user's that may set any number of parameters: a command (randomise, clear,
    shift, a preset, an initialise), or a choice that sets a value and others with it. While it
    lives, every set its thread makes is the user's edit, and the outermost action makes one step of
    the undo history of all of them: the controls it changes must take their values within it,
    synchronously. Without a handler it makes no scope. [message thread] */
class KovaUserAction
{
public:
    using Step = KovaValueTreeHandler::UserEdit::Step;

    explicit KovaUserAction (KovaValueTreeHandler* handler, Step step = Step::begins) noexcept;
    /** For the processor whose editor holds component; no scope outside such an editor. */
    explicit KovaUserAction (const juce::Component& withinEditor, Step step = Step::begins);

private:
    const KovaValueTreeHandler::UserEdit edit;

    JUCE_DECLARE_NON_COPYABLE (KovaUserAction)
};

/** A stroke of the mouse over several controls (bars painted, toggles swiped, a wave dragged over
    steps): one action of the user's, whose first change begins its step and whose later changes
    join it, whatever control each one reaches. [message thread] */
class KovaUserStroke
{
public:
    /** A new stroke: the mouse has gone down, or a drag has come in. */
    void start() noexcept { begun = false; }

    /** Makes change, whatever it sets, a part of the stroke. */
    template <typename Change>
    void apply (const juce::Component& withinEditor, Change&& change)
    {
        const KovaUserAction part (withinEditor, std::exchange (begun, true) ? KovaUserAction::Step::joins
                                                                             : KovaUserAction::Step::begins);
        change();
    }

private:
    bool begun = false;
};
