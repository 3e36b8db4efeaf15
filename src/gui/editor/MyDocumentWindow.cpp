/*
 * Detaches the sequencer-mode panel's floating window from the editor when its close button is
 * pressed, and does nothing if the editor, main panel or panel is absent.
 */
#include "gui/editor/MyDocumentWindow.h"

#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

void MyDocumentWindow::closeButtonPressed()
{
    auto* editor = findParentEditor (this);

    if (editor == nullptr || editor->getMainPanel() == nullptr)
        return;

    if (auto* panel = editor->getMainPanel()->getSeqModePanel())
    {
        auto& window = panel->getFloatingWindow();

        if (window.getParentComponent() == editor)
            editor->removeChildComponent (&window);
    }
}
