#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_EditorButtons.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/modulation/DraggableItemBase.h"
#include "gui/modulation/ModSigDispCom.h"
#include "gui/kit/ParameterAttachments.h"

/** The strip of one modulation unit: power switch, level bar, drag item "Mod" + N and the button
    that opens the floating window on the unit. Only unit 0's strip is shown and laid out; the
    others have no parameters in this edition. [message thread] */
class KovaQuilt2_ModUnitPanel : public KovaStrata2_GuiBase
{
public:
    explicit KovaQuilt2_ModUnitPanel (int unit);
    ~KovaQuilt2_ModUnitPanel() override;

    /** Binds the power button to "mod_unit" + N + "_onoff" and applies its state. Without that
        parameter the button stays off and the strip shows only its background. */
    void attach (juce::AudioProcessorValueTreeState& state);

    /** The level bar, drag item and window button follow the power button. */
    void applyPowerState();

    /** Opens, switches or closes the floating window on this unit through the sequencer-mode
        panel above; nothing without one. */
    void openUnitWindow();

    juce::TextButton& getPowerButton() noexcept { return powerButton; }
    juce::TextButton& getWindowButton() noexcept { return windowButton; }
    DraggableItemBase& getDragItem() noexcept { return dragItem; }
    ModSigDispCom& getLevelBar() noexcept { return levelBar; }

    /** The cached background; empty before the first layout. */
    juce::Image getBackgroundImage() const;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Colour unitColour() const { return (*themePalette)[94 + unitIndex]; }
    void renderBackground();

    SpinLockedShared<KovaCLAF_PowerButton2> powerLook;
    SpinLockedShared<KovaCLAF_ModPanelPopupButton> popupLook;
    juce::Rectangle<int> powerBounds, windowBounds, itemBounds;
    juce::Path outline;
    juce::Image background;
    juce::TextButton powerButton, windowButton;
    DraggableItemBase dragItem;
    ModSigDispCom levelBar;
    std::unique_ptr<KovaButtonAttachment> powerAttachment;
    juce::CriticalSection backgroundLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_ModUnitPanel)
};
