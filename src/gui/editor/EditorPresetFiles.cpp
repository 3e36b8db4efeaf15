// The editor's preset files: save, save as, load, load by list position and drop.

#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "core/PresetFiles.h"
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/kit/MidiFxPresetIO.h"

namespace
{
    /** The state file a picked name stands for, whose name the archive entry takes: a trailing
        ".zip" (exactly that) is dropped, then ".kovapreset" is added unless the name already ends
        with it in any case. "Bass" and "Bass.zip" give "Bass.kovapreset", "Bass.KOVAPRESET" stays,
        and "Bass.ZIP" gives "Bass.ZIP.kovapreset". */
    juce::File stateFileForPickedFile (const juce::File& picked)
    {
        auto name = picked.getFileName();

        if (name.endsWith (PresetFiles::presetArchiveExtension))
            name = name.dropLastCharacters (juce::String (PresetFiles::presetArchiveExtension).length());

        if (! PresetFiles::hasExtension (juce::File (name), PresetFiles::presetExtension))
            name += PresetFiles::presetExtension;

        return picked.getSiblingFile (name);
    }
}

void Kovastrata2_freeAudioProcessorEditor::savePreset (bool saveAs)
{
    const auto current = audioProcessor.currentPresetPath;

    // Only a file that still reads as a preset is overwritten: a load by position makes the file
    // current before reading it, so a foreign or broken file may be current.
    if (! saveAs && current.isNotEmpty() && juce::File::isAbsolutePath (current)
        && PresetArchive::read (juce::File (current)) != nullptr)
    {
        const juce::File archive (current);
        writePreset (archive, PresetArchive::entryNameFor (archive), false);
        return;
    }

    saveAsPreset();
}

bool Kovastrata2_freeAudioProcessorEditor::writePreset (const juce::File& zipFile, const juce::String& entryName,
                                                        bool makeCurrent)
{
    const auto name = zipFile.getFileNameWithoutExtension();
    auto state = audioProcessor.createStateXml();
    state->setAttribute ("presetName", name);

    // A failed save says why and changes nothing: the name and the current file stay.
    if (const auto written = PresetArchive::write (*state, zipFile, entryName, presetFileWriter); ! written)
    {
        MidiFxPresetIO::showSaveFailure (menuBarAnchor (makeCurrent ? KovaStrata2_MenuPanel::saveAs
                                                                    : KovaStrata2_MenuPanel::save),
                                         written);
        return false;
    }

    audioProcessor.setPresetName (name);

    if (makeCurrent)
    {
        audioProcessor.setCurrentPresetPath (zipFile.getFullPathName());
        audioProcessor.lastPresetSaveFolder = zipFile.getParentDirectory().getFullPathName();
    }

    return true;
}

void Kovastrata2_freeAudioProcessorEditor::saveAsPreset()
{
    const auto& lastFolder = audioProcessor.lastPresetSaveFolder;
    const auto startPath = lastFolder.isNotEmpty() ? lastFolder : audioProcessor.presetLocation.toString();
    const auto start = juce::File::isAbsolutePath (startPath) ? juce::File (startPath) : juce::File();

    if (chooseSaveAsFile == nullptr)
        return;

    chooseSaveAsFile (start, [safeThis = juce::Component::SafePointer<Kovastrata2_freeAudioProcessorEditor> (this)] (
                                 const juce::File& picked)
    {
        if (safeThis != nullptr && picked != juce::File())
            safeThis->saveAsPicked (picked);
    });
}

void Kovastrata2_freeAudioProcessorEditor::saveAsPicked (const juce::File& picked)
{
    const auto stateFile = stateFileForPickedFile (picked);
    const auto target = stateFile.withFileExtension (PresetFiles::presetArchiveExtension);
    const auto entryName = stateFile.getFileName();

    // The chooser asked about the picked file only: "Bass" would silently replace "Bass.zip".
    if (target.exists() && target != picked)
    {
        auto safeThis = juce::Component::SafePointer<Kovastrata2_freeAudioProcessorEditor> (this);
        saveAsQuestion.ask (saveAsAnchor(), [safeThis, target, entryName] (int choice)
        {
            if (safeThis == nullptr)
                return;

            if (choice == 0)
                safeThis->writePreset (target, entryName, true);
            else if (choice == 1)
                safeThis->saveAsPreset();
        });
        return;
    }

    writePreset (target, entryName, true);
}

juce::Component& Kovastrata2_freeAudioProcessorEditor::menuBarAnchor (int buttonIndex)
{
    if (mainPanel != nullptr)
        return mainPanel->getMenuBar().getButton ((KovaStrata2_MenuPanel::ButtonIndex) buttonIndex);

    return *this;
}

juce::Component& Kovastrata2_freeAudioProcessorEditor::saveAsAnchor()
{
    return menuBarAnchor (KovaStrata2_MenuPanel::saveAs);
}

void Kovastrata2_freeAudioProcessorEditor::reportSettingsSave (const FileReplace::Result& result)
{
    MidiFxPresetIO::showSaveFailure (menuBarAnchor (KovaStrata2_MenuPanel::menu), result);
}

void Kovastrata2_freeAudioProcessorEditor::launchSaveAsChooser (const juce::File& start,
                                                               std::function<void (const juce::File&)> onChosen)
{
    saveAsFileChooser = std::make_unique<juce::FileChooser> ("save preset as...", start, "*.kovapreset; *.zip");

    constexpr auto chooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                           | juce::FileBrowserComponent::warnAboutOverwriting;

    saveAsFileChooser->launchAsync (chooserFlags, [chosen = std::move (onChosen)] (const juce::FileChooser& chooser)
    {
        // Cancelled: an empty result, and nothing happens.
        if (chooser.getResult() != juce::File())
            chosen (chooser.getResult());
    });
}

bool Kovastrata2_freeAudioProcessorEditor::loadPresetFile (const juce::File& file)
{
    const auto state = PresetArchive::read (file);

    if (state == nullptr)
        return false;

    audioProcessor.restoreStateFromXml (state.get());
    return true;
}

void Kovastrata2_freeAudioProcessorEditor::loadPresetById (int id)
{
    const auto path = getPresetFile (id);

    if (path.isEmpty())
        return;

    // Made current first, so that the arrows step on from it even when it does not load.
    audioProcessor.setCurrentPresetPath (path);
    loadPresetFile (juce::File (path));
}

void Kovastrata2_freeAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty() || ! juce::File::isAbsolutePath (files[0]))
        return;

    const juce::File file (files[0]);

    // Only the exact lower-case extension: a drop is taken as a preset by its name alone.
    if (file.getFileName().endsWith (PresetFiles::presetArchiveExtension))
        loadPresetFile (file);
}
