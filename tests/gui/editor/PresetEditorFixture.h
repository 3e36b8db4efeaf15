#pragma once

#include "../kit/KitFixture.h"

#include "core/PresetArchive.h"
#include "gui/kit/KovaMessageWindow.h"
#include "gui/kit/KovaOverWritePresetWndw.h"
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "support/ScratchFolder.h"

/** An open editor on a scratch preset folder, with the save-as chooser, the write and the system
    opener replaced, so that no dialog, browser or file manager ever opens. */
struct PresetEditorFixture : public KitFixture
{
    ScratchFolder scratch;
    juce::File root = scratch.getFolder().getChildFile ("presets");
    OpenEditor window = openEditor();
    Kovastrata2_freeAudioProcessorEditor& editor = dynamic_cast<Kovastrata2_freeAudioProcessorEditor&> (*window);

    /** What the save-as chooser answers next; an empty File cancels. */
    juce::File nextChosenFile;
    int chooserOpenings = 0;
    juce::StringArray opened;

    PresetEditorFixture()
    {
        root.createDirectory();
        processor.presetLocation = root.getFullPathName();
        processor.windowScaleFactor = 1.0f;
        editor.openExternally = [this] (const juce::String& target) { opened.add (target); };
        editor.chooseSaveAsFile = [this] (const juce::File&, std::function<void (const juce::File&)> onChosen)
        {
            ++chooserOpenings;

            if (nextChosenFile != juce::File())
                onChosen (std::exchange (nextChosenFile, juce::File()));
        };
    }

    ~PresetEditorFixture() override
    {
        // A box left open would block the next test's components.
        if (auto* box = callOut())
        {
            box->dismiss();
            runMessageLoopUntil ([this] { return callOut() == nullptr; });
        }

        window.reset();
        processor.windowScaleFactor = 1.0f;
        processor.saveSettings();
    }

    KovaStrata2_MenuPanel& menuBar() { return editor.getMainPanel()->getMenuBar(); }
    juce::TextButton& barButton (KovaStrata2_MenuPanel::ButtonIndex index) { return menuBar().getButton (index); }

    /** A preset file under the root holding the current state with the given stored name. */
    juce::File writePreset (const juce::String& relativePath, const juce::String& storedName)
    {
        const auto file = root.getChildFile (relativePath);
        auto xml = processor.createStateXml();
        xml->setAttribute ("presetName", storedName);
        EXPECT_TRUE (PresetArchive::write (*xml, file, PresetArchive::entryNameFor (file)));
        return file;
    }

    /** The call-out box the editor shows, if any. */
    juce::CallOutBox* callOut()
    {
        for (auto* child : editor.getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                return box;

        return nullptr;
    }

    /** The message of the call-out box the editor shows, or empty without one. */
    juce::String callOutMessage()
    {
        auto* box = callOut();
        auto* shown = box != nullptr ? findChild<KovaMessageWindow> (*box) : nullptr;
        return shown != nullptr ? shown->getMessage() : juce::String();
    }

    /** Closes the call-out box the editor shows. */
    void dismissCallOut()
    {
        if (auto* box = callOut())
            box->dismiss();

        runMessageLoopUntil ([this] { return callOut() == nullptr; });
    }

    /** Answers the open overwrite question with a click on one of its buttons. */
    void answer (int choice)
    {
        auto* box = callOut();
        ASSERT_NE (box, nullptr);
        auto* question = findChild<KovaOverWritePresetWndw> (*box);
        ASSERT_NE (question, nullptr);
        (choice == 0 ? question->getOverwriteButton() : question->getSaveAsNewButton()).triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([this] { return callOut() == nullptr; }));
    }

    juce::String stateText()
    {
        return processor.createStateXml()->toString();
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }
};
