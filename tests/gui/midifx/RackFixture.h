/*
 * Gives the rack tests an open editor and replaces the preset dialogs with scripted answers. The
 * constructor installs hooks that record what the rack asked for and reply from nextChosen and
 * overwriteAnswer, so a test fills those in before it triggers an action and reads the recorded
 * lists afterwards. The destructor puts the former hooks back. The accessors look the panels up
 * from the editor on every call.
 */
#pragma once

#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"

#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/midifx/KovaMidiFX_MainPanel.h"
#include "gui/midifx/KovaMidiFX_RackContentPanel.h"
#include "gui/kit/MidiFxPresetIO.h"
#include "support/ScratchFolder.h"

/** The editor open on the harness processor, its rack, and every chooser, question and notice of
    the rack answered here instead of on screen. */
struct RackFixture : public KitFixture
{
    RackFixture()
    {
        MidiFxPresetIO::Hooks hooks;
        hooks.chooseFile = [this] (const MidiFxPresetIO::ChooserRequest& request, MidiFxPresetIO::ChooserCallback callback)
        {
            chooserRequests.push_back (request);
            // Answers at once, inside the call. With nothing queued it passes an empty File, which
            // is what a cancelled chooser yields.
            callback (nextChosen.empty() ? juce::File() : takeChosen());
        };
        hooks.askOverwrite = [this] (juce::Component&, std::function<void (int)> onChoice)
        {
            ++overwriteQuestions;

            // A negative answer leaves the question open: it is counted, but onChoice is never
            // called.
            if (overwriteAnswer >= 0)
                onChoice (overwriteAnswer);
        };
        hooks.folderNotFound = [this] (juce::Component&, juce::Component&, juce::Rectangle<int> size)
        {
            folderNotFoundSizes.push_back (size);
        };
        hooks.openFolder = [this] (const juce::File& f) { openedFolders.push_back (f); };
        hooks.saveFailed = [this] (juce::Component&, const juce::String& message) { saveFailures.add (message); };
        previousHooks = MidiFxPresetIO::setHooks (std::move (hooks));
    }

    ~RackFixture() override
    {
        // The hooks capture this and write to members declared after editor, which would be
        // destroyed before it. Closing the editor here, while those members and the hooks still
        // exist, keeps a late call from reaching dead objects.
        editor.reset();
        MidiFxPresetIO::setHooks (std::move (previousHooks));
    }

    // Hands out the queued files in the order they were added. The queue must not be empty.
    juce::File takeChosen()
    {
        auto f = nextChosen.front();
        nextChosen.erase (nextChosen.begin());
        return f;
    }

    KovaMidiFX_MainPanel& window() { return *findChild<KovaMidiFX_MainPanel> (*editor); }
    KovaMidiFX_RackContentPanel& rack() { return *window().getRackContent(); }
    KovaStrata2_MainPanel& mainPanel() { return *findChild<KovaStrata2_MainPanel> (*editor); }
    juce::String orderText() { return processor.getMidiFxTree().getProperty ("midifx_order").toString(); }

    /** A component's bounds in the editor's coordinates. */
    juce::Rectangle<int> place (juce::Component& c) { return editor->getLocalArea (c.getParentComponent(), c.getBounds()); }

    /** The ids, texts and enabled states of a menu's top level. */
    static std::vector<std::tuple<int, juce::String, bool>> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<std::tuple<int, juce::String, bool>> items;

        // The iterator stands before the first item until next() is called, and it does not
        // descend into submenus.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                items.emplace_back (it.getItem().itemID, it.getItem().text, it.getItem().isEnabled);

        return items;
    }

    OpenEditor editor = openEditor();
    MidiFxPresetIO::Hooks previousHooks;
    std::vector<MidiFxPresetIO::ChooserRequest> chooserRequests;
    std::vector<juce::File> nextChosen;
    int overwriteQuestions = 0;
    // Passed to onChoice as the user's choice; the default of -1 means no reply.
    int overwriteAnswer = -1;
    std::vector<juce::Rectangle<int>> folderNotFoundSizes;
    std::vector<juce::File> openedFolders;
    juce::StringArray saveFailures;  // the messages of failed saves, as the user would read them
    ScratchFolder scratch;
};
