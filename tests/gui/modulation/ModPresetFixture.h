#pragma once

#include "ModPanelFixture.h"

#include "gui/kit/MidiFxPresetIO.h"
#include "support/ScratchFolder.h"

/** The editor open on the harness processor, with every chooser, question, notice and the
    clipboard of the preset handlers answered here instead of on screen. */
struct ModPresetFixture : public ModPanelFixture
{
    ModPresetFixture()
    {
        MidiFxPresetIO::Hooks hooks;
        hooks.chooseFile = [this] (const MidiFxPresetIO::ChooserRequest& request, MidiFxPresetIO::ChooserCallback callback)
        {
            chooserRequests.push_back (request);
            auto chosen = nextChosen.empty() ? juce::File() : nextChosen.front();

            if (! nextChosen.empty())
                nextChosen.erase (nextChosen.begin());

            callback (chosen);
        };
        hooks.askOverwrite = [this] (juce::Component&, std::function<void (int)> onChoice)
        {
            ++overwriteQuestions;

            if (overwriteAnswer >= 0)
                onChoice (overwriteAnswer);
        };
        hooks.confirmReplace = [this] (juce::Component&, std::function<void (bool)> onAnswer)
        {
            ++replaceQuestions;
            onAnswer (replaceAnswer);
        };
        hooks.folderNotFound = [this] (juce::Component&, juce::Component&, juce::Rectangle<int>) { ++folderNotFoundNotices; };
        hooks.openFolder = [this] (const juce::File& f) { openedFolders.push_back (f); };
        hooks.saveFailed = [this] (juce::Component&, const juce::String& message) { saveFailures.add (message); };
        hooks.writeClipboard = [this] (const juce::String& text) { clipboard = text; };
        hooks.readClipboard = [this] { return clipboard; };
        previousHooks = MidiFxPresetIO::setHooks (std::move (hooks));
    }

    ~ModPresetFixture() override { MidiFxPresetIO::setHooks (std::move (previousHooks)); }

    /** Writes text into a file below the preset folder, making its folders. */
    juce::File makeFile (const juce::String& relativePath, const juce::String& text)
    {
        const auto f = folder.getChildFile (relativePath);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text);
        return f;
    }

    MidiFxPresetIO::Hooks previousHooks;
    std::vector<MidiFxPresetIO::ChooserRequest> chooserRequests;
    std::vector<juce::File> nextChosen;
    int overwriteQuestions = 0;
    int overwriteAnswer = -1;
    /** "Overwrite existing file?" before Save replaces the current file: OK or Cancel. */
    int replaceQuestions = 0;
    bool replaceAnswer = false;
    int folderNotFoundNotices = 0;
    std::vector<juce::File> openedFolders;
    juce::StringArray saveFailures;  // the messages of failed saves, as the user would read them
    juce::String clipboard;
    ScratchFolder scratch;
    juce::File folder = scratch.getFolder().getChildFile ("presets");
};
