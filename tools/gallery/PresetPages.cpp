/*
 * Builds pages for the menu bar, the preset messages, the about window and the preset menu. The
 * menu bar page places bare panels on a stage, while the others go through windowPage, which makes
 * a whole editor and then runs an opening function on it, followed by a short spell of message
 * handling. The preset menu page replaces that second step altogether, as its menu must still be
 * open when the page is drawn.
 */
#include "GalleryPage.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "harness/HostHarness.h"

namespace
{
    // Runs 50 rounds, each of which handles one waiting message or, with none waiting, sleeps for
    // 2 ms. An idle queue therefore costs about 100 ms, and a busy one cannot hold the page for
    // ever.
    void settlePresetPage()
    {
        for (int i = 0; i < 50; ++i)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (2);
    }

    /** The whole window with one of the preset messages open over it. */
    class WindowWithMessage : public juce::Component
    {
    public:
        explicit WindowWithMessage (Kovastrata2_freeAudioProcessor& p)
            : editor (dynamic_cast<Kovastrata2_freeAudioProcessorEditor*> (Kovastrata2_freeAudioProcessorEditor::createFor (p)))
        {
            addAndMakeVisible (*editor);
            // The page is exactly the size of the editor, so positions in the one hold in the
            // other.
            setSize (editor->getWidth(), editor->getHeight());
        }

        Kovastrata2_freeAudioProcessorEditor& getEditor() { return *editor; }

    private:
        std::unique_ptr<Kovastrata2_freeAudioProcessorEditor> editor;
    };

    GalleryPage windowPage (const juce::String& name, std::function<void (Kovastrata2_freeAudioProcessorEditor&)> open)
    {
        return { name, [] (GalleryContext& context)
        {
            auto& processor = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
            // A folder that is not there, which the folder-not-found page depends on. It is set
            // before the editor is created.
            processor.presetLocation = "/nonexistent/preset/folder";
            processor.setPresetName ("Deep Bass Walk");
            return std::unique_ptr<juce::Component> (std::make_unique<WindowWithMessage> (processor));
        },
        [open] (juce::Component& page)
        {
            // The opening function runs first, so the messages it posts are handled by the
            // settling that follows.
            open (dynamic_cast<WindowWithMessage&> (page).getEditor());
            settlePresetPage();
        } };
    }
}

GalleryPage makeMenuBarPage()
{
    return { "menu-bar", [] (GalleryContext& context)
    {
        auto& processor = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        auto stage = std::make_unique<Stage> (1180, 150);

        auto& plain = stage->place (std::make_unique<KovaStrata2_MenuPanel> (processor.getUiStateTree()),
                                    { 20, 20, 1140, 23 }, "1140 x 23, the name \"Preset\"");
        juce::ignoreUnused (plain);

        // The star at the end belongs to the name and is what makes it the modified one of the
        // caption.
        juce::Value longName ("A rather long preset name that the button has to fit*");
        auto& named = stage->place (std::make_unique<KovaStrata2_MenuPanel> (processor.getUiStateTree()),
                                    { 20, 70, 1140, 23 }, "a long modified name");
        named.bindPresetName (longName);

        // A state tree of its own keeps the switched-off bottom panel to this one bar; the
        // processor's tree, used by the two bars above, is left alone.
        juce::ValueTree hidden ("uistate");
        hidden.setProperty ("bottompanel", 0, nullptr);
        stage->place (std::make_unique<KovaStrata2_MenuPanel> (hidden), { 20, 115, 570, 12 }, "570 x 12, Bottom off");
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}

GalleryPage makeSaveQuestionPage()
{
    auto page = windowPage ("editor-save-question", [] (Kovastrata2_freeAudioProcessorEditor& editor)
    {
        editor.getMainPanel()->getMenuBar().confirmSave();
    });
    // windowPage does not set this flag, so the page sets it afterwards.
    page.opensCallOut = true;
    return page;
}

GalleryPage makeFolderNotFoundPage()
{
    auto page = windowPage ("editor-folder-not-found", [] (Kovastrata2_freeAudioProcessorEditor& editor)
    {
        // The command ends in the message because windowPage has pointed the preset location at a
        // missing folder.
        editor.handleMenuCommand (KovaMainMenuHandler::openPresetFolderCommand);
    });
    page.opensCallOut = true;
    return page;
}

GalleryPage makeAboutPage()
{
    return windowPage ("editor-about", [] (Kovastrata2_freeAudioProcessorEditor& editor)
    {
        editor.handleMenuCommand (KovaMainMenuHandler::aboutCommand);
    });
}

GalleryPage makePresetMenuPage()
{
    // The opening function is empty because prepare is replaced below, which drops the settling as
    // well.
    auto page = windowPage ("editor-preset-menu", [] (Kovastrata2_freeAudioProcessorEditor&) {});

    // The preset menu over a small folder whose archive goes deeper than the walk, so that the
    // menu ends with its note. The editor's own menu is a window of its own, which a snapshot
    // leaves out: here it opens inside the page, last, with no message handled before the drawing.
    page.prepare = [] (juce::Component& component)
    {
        auto& editor = dynamic_cast<WindowWithMessage&> (component).getEditor();
        // The temporary file serves for its unique name, which is used here as a folder.
        const juce::TemporaryFile folderName;
        const auto folder = folderName.getFile();
        auto archive = juce::String ("Archive");

        // \"Archive\" with 33 more levels gives 34 nested folders, and Lost.zip lies in the last
        // one.
        for (int level = 0; level < 33; ++level)
            archive << "/2019";

        // create also makes the parent folders, so none are made by hand. The files stay empty.
        for (const auto& path : { juce::String ("Bass/Deep Bass Walk.zip"), juce::String ("Bass/Sub Pulse.zip"),
                                  juce::String ("Leads/Acid Lead 2.zip"), juce::String ("Init Arp.zip"),
                                  juce::String ("Slow Chords.zip"), archive + "/Lost.zip" })
            folder.getChildFile (path).create();

        const auto current = folder.getChildFile ("Init Arp.zip").getFullPathName();
        // The list is filled before the menu is asked for, while the folder still exists. The same
        // current path goes to both calls.
        editor.updatePresetList (folder.getFullPathName(), current);
        auto& button = editor.getMainPanel()->getMenuBar().getButton (KovaStrata2_MenuPanel::preset);
        // With the page as its parent the menu becomes part of the page, and the async call
        // returns without waiting for a choice.
        editor.getPresetList().menuFor (current).showMenuAsync (editor.popupOptionsFor (button, 8)
                                                                    .withParentComponent (&component));
        // The folder can go now, as the list and the menu have been made from it.
        folder.deleteRecursively();
    };

    return page;
}
