#pragma once

#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

/** An opened 1140 x 650 window on the "Mod" page, and ways to reach the modulation panels in it. */
struct ModPanelFixture : public KitFixture
{
    ModPanelFixture()
    {
        processor.windowScaleFactor = 1.0f;
        processor.getUiStateTree().setProperty ("modsnapwndw", 0, nullptr);
        processor.getUiStateTree().setProperty ("bottompanel", 1, nullptr);
        editorWindow = openEditor();
        editor = dynamic_cast<Kovastrata2_freeAudioProcessorEditor*> (editorWindow.get());
    }

    ~ModPanelFixture() override
    {
        auto ui = processor.getUiStateTree();

        for (int k = 1; k <= 4; ++k)
            ui.setProperty ("macrobutton_mode" + juce::String (k), 0, nullptr);
    }

    OpenEditor editorWindow;
    Kovastrata2_freeAudioProcessorEditor* editor = nullptr;

    KovaQuilt2_SeqModeMainPanel& seqMode() { return *editor->getMainPanel()->getSeqModePanel(); }
    KovaQuilt2_ModMainPanel& strip() { return seqMode().getModulationStrip(); }
    ModFloatingWndw& floating() { return seqMode().getFloatingEditor(); }
    KovaModUnitPanel& unitEditor() { return floating().getUnitEditor (0); }
    LfoUnitPanel& lfo() { return unitEditor().getLfoPanel(); }

    /** A component's bounds in the window. */
    juce::Rectangle<int> inEditor (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); }

    /** Waits for timers and asynchronous updates. */
    template <typename Condition>
    bool waitFor (Condition&& done, int ms = messageLoopWatchdogMs) { return runMessageLoopUntil (std::forward<Condition> (done), ms); }

    /** Opens the floating window on unit 1 through the strip's window button. */
    void openUnitWindow()
    {
        strip().getUnitPanel (0).getWindowButton().triggerClick();
        waitFor ([this] { return seqMode().getFloatingWindow().getParentComponent() != nullptr; });
    }
};
