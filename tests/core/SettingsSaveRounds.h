#pragma once

#include "common/FileReplace.h"
#include "core/PluginSettingState.h"

#include <chrono>
#include <thread>

/** Two savers of the settings file, in two processes or two threads, run in step: each changes
    a key of its own and saves once a round, and a round starts once both have saved the one
    before, so that their saves of a round overlap. After both saved a round, the file must hold
    each saver's change of that round: the other saver's next save reads the file after it. */
namespace SettingsSaveRounds
{
    constexpr int rounds = 100;  // the values are MIDI-map notes, 0 .. 129

    struct Outcome
    {
        int lost = 0;         // rounds whose change the file did not hold once both had saved
        int failed = 0;       // saves that reported an error
        bool stalled = false; // the partner did not finish a round in time
    };

    /** The last round the saver named who has saved, as it told in folder; -2 before it started. */
    inline int roundSavedBy (const juce::File& folder, const juce::String& who)
    {
        const auto text = folder.getChildFile (who + ".round").loadFileAsString().trim();
        return text.isEmpty() ? -2 : text.getIntValue();
    }

    inline bool tell (const juce::File& folder, const juce::String& who, int round)
    {
        const juce::String text (round);
        return (bool) FileReplace::write (folder.getChildFile (who + ".round"), text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    /** False when the partner has not saved round within a generous wait. */
    inline bool waitFor (const juce::File& folder, const juce::String& partner, int round)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);

        while (roundSavedBy (folder, partner) < round)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;

            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }

        return true;
    }

    inline int storedNote (const char* key)
    {
        PluginSettingState reader;
        reader.loadSettings();
        return (int) reader.midiMapStateTree.getProperty (key, -1);
    }

    /** Saves key as 0 .. rounds - 1 in the settings file named by XDG_CONFIG_HOME, in step with
        partner through the files in folder. */
    inline Outcome saveInStep (const char* key, const juce::File& folder, const juce::String& self, const juce::String& partner)
    {
        Outcome outcome;
        PluginSettingState settings;
        settings.loadSettings();

        // Both are ready before the first round: a process may take a while to start.
        if (! tell (folder, self, -1) || ! waitFor (folder, partner, -1))
            return { 0, 0, true };

        for (int round = 0; round < rounds; ++round)
        {
            settings.midiMapStateTree.setProperty (key, round, nullptr);

            if (! settings.saveSettings())
                ++outcome.failed;

            if (! tell (folder, self, round) || ! waitFor (folder, partner, round))
                return { outcome.lost, outcome.failed, true };

            if (storedNote (key) != round)
                ++outcome.lost;
        }

        return outcome;
    }
}
