// The editor's menu commands, the main menu and the preset browser.

#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/KovaStrata2_MainPanel.h"

juce::String Kovastrata2_freeAudioProcessorEditor::getAboutText()
{
    return juce::String ("KOVA-Strata2 free by KOVA-Plugins, 2026\n") + "ver " + KovaStrata2_MenuPanel::versionText;
}

// Takes ids from both menus and from stepPreset. Preset ids reach the default branch, where
// loadPresetById looks them up in the list; an id outside the list gives an empty path there and
// loads nothing.
void Kovastrata2_freeAudioProcessorEditor::handleMenuCommand (int commandId)
{
    switch (commandId)
    {
        case saveCommand:             savePreset (false); break;
        case saveAsCommand:           savePreset (true); break;
        case initialiseCommand:       initialiseAll(); break;
        case setPresetFolderCommand:
            presetFolderChooser.choosePresetFolder (audioProcessor, menuBarAnchor (KovaStrata2_MenuPanel::menu));
            break;
        case openPresetFolderCommand: openPresetFolder(); break;
        case homePageCommand:
        case manualPageCommand:
        case bugReportCommand:        openWebLink (commandId); break;
        case aboutCommand:            showMessageWindow (getAboutText()); break;
        case resetWindowSizeCommand:  setBounds (getX(), getY(), baseWidth, baseHeight); break;
        default:
            // The scale range is tested first because its ids are positive too and would otherwise
            // be taken as list positions. Id 100000024 is 5 above the first, so it gives 5 x 0.1 +
            // 0.5 = 1.0, the base size.
            if (commandId >= firstScaleCommand && commandId <= lastScaleCommand)
                setWindowScale (scaleForCommand (commandId));
            else if (commandId >= 0)
                loadPresetById (commandId);
            break;
    }
}

void Kovastrata2_freeAudioProcessorEditor::initialiseAll()
{
    audioProcessor.loadInitPreset();
    // Set after the load, so this name stands whatever name the load leaves. With the path emptied
    // next, no file is current and a plain save goes on to the save-as chooser.
    audioProcessor.setPresetName ("init*");
    audioProcessor.setCurrentPresetPath ({});

    if (mainPanel != nullptr)
    {
        mainPanel->resetRackUnlessLocked();
        mainPanel->refreshAfterInit();
    }
}

void Kovastrata2_freeAudioProcessorEditor::openPresetFolder()
{
    if (mainPanel == nullptr)
        return;

    const auto path = audioProcessor.presetLocation.toString();

    // The order matters: juce::File expects an absolute path and asserts on a relative one in
    // debug builds, so the path is tested before a File is made from it.
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
    {
        if (openExternally != nullptr)
            openExternally (path);

        return;
    }

    auto& menuBar = mainPanel->getMenuBar();
    menuBar.showPresetFolderNotFound (menuBar.getButton (KovaStrata2_MenuPanel::menu));
}

void Kovastrata2_freeAudioProcessorEditor::setWindowScale (float scale)
{
    setBounds (getX(), getY(), (int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale));

    // The settings are written only when the factor really changes, and a failed write is reported
    // at the menu button.
    if (scale != audioProcessor.windowScaleFactor)
        reportSettingsSave (audioProcessor.setWindowScaleFactor (scale));
}

juce::PopupMenu::Options Kovastrata2_freeAudioProcessorEditor::popupOptionsFor (juce::Component& target,
                                                                                int maxColumns) const
{
    // Sizes follow the editor's width, so the menus scale with the window: at 1000 pixels the
    // minimum width is 200.
    const auto w = (float) getWidth();
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) (w * 0.2f))
        .withMaximumNumColumns (maxColumns)
        .withStandardItemHeight ((int) (w * 0.024f))
        .withTargetComponent (&target);
}

void Kovastrata2_freeAudioProcessorEditor::showMainMenu (juce::Button& menuButton)
{
    // showMenuAsync returns at once and the callback runs later, when the editor or the button may
    // be gone; the safe pointers then compare equal to null.
    auto safeThis = juce::Component::SafePointer<Kovastrata2_freeAudioProcessorEditor> (this);
    auto safeButton = juce::Component::SafePointer<juce::Button> (&menuButton);

    buildMainMenu().showMenuAsync (popupOptionsFor (menuButton, 16), [safeThis, safeButton] (int id)
    {
        if (safeThis == nullptr)
            return;

        if (id > 0)
            safeThis->handleMenuCommand (id);

        // Reached for a dismissed menu (id 0) as well, so the button does not stay drawn as
        // pressed.
        if (safeButton != nullptr)
            safeButton->setState (juce::Button::buttonNormal);
    });
}

void Kovastrata2_freeAudioProcessorEditor::showPresetMenu (juce::Button& presetButton)
{
    const juce::String folderPath = audioProcessor.presetLocation.toString();

    if (folderPath.isEmpty() || ! juce::File::isAbsolutePath (folderPath))
    {
        // No menu opens on this path, so no callback would release the button later.
        presetButton.setState (juce::Button::buttonNormal);
        repaint();
        return;
    }

    lastMenuResult = 0;
    // Must come before menuFor, since the item ids are positions in the list as it stands after
    // this update.
    updatePresetList (folderPath, audioProcessor.currentPresetPath);
    auto menu = presetList.menuFor (audioProcessor.currentPresetPath);

    auto safeThis = juce::Component::SafePointer<Kovastrata2_freeAudioProcessorEditor> (this);
    auto safeButton = juce::Component::SafePointer<juce::Button> (&presetButton);

    menu.showMenuAsync (popupOptionsFor (presetButton, 8), [safeThis, safeButton] (int id)
    {
        if (safeThis == nullptr)
            return;

        safeThis->lastMenuResult = id;

        if (id > 0)
        {
            safeThis->handleMenuCommand (id);
            juce::Component::unfocusAllComponents();
        }

        if (safeButton != nullptr)
            safeButton->setState (juce::Button::buttonNormal);

        safeThis->repaint();
    });
}

void Kovastrata2_freeAudioProcessorEditor::stepPreset (bool next)
{
    const juce::String folderPath = audioProcessor.presetLocation.toString();
    const auto current = audioProcessor.currentPresetPath;

    updatePresetList (folderPath, current);
    // The id is 0 when the list is empty, which both tests below let pass without loading.
    auto id = chooseSteppedPresetId (current, next);

    // A listed preset that went away: the folder changed on disk since the walk.
    if (id >= 1 && getPresetFile (id).isEmpty())
    {
        // Walks the folder whatever update decided, then the step is chosen again from the same
        // current preset, because positions may have shifted.
        presetList.rebuild (folderPath, current);
        id = chooseSteppedPresetId (current, next);
    }

    if (id >= 1 && id <= getPresetPaths().size())
        handleMenuCommand (id);
}
