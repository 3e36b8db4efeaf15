#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"

#include <functional>

/** The owner of the question asked when a name picked in a save-as chooser lands on another
    preset that already exists (the chooser warns only about the exact file picked), for the
    editor's presets and for the preset choosers of the panels. An invisible child of the editor,
    so that the question window can find the editor. [message thread] */
class PresetSaveAsQuestion : public KovaStrata2_GuiBase
{
public:
    PresetSaveAsQuestion() { setInterceptsMouseClicks (false, false); }

    /** Asks at target; onAnswer gets 0 (overwrite) or 1 (save as new). False outside an editor. */
    bool ask (juce::Component& target, std::function<void (int)> onAnswer)
    {
        pendingAnswer = std::move (onAnswer);
        return confirmOverwrite (target) != nullptr;
    }

    void handleOverwriteChoice (int choice) override
    {
        if (auto answer = std::exchange (pendingAnswer, nullptr))
            answer (choice);
    }

private:
    std::function<void (int)> pendingAnswer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSaveAsQuestion)
};
