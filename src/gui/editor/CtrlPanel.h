#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_TabbedComp.h"
#include "gui/sequencers/HexaSeq_CtrlPanel.h"

/** The left column of the sequencer area: the control strip of the sequencer shown, as the only
    page of a tab component whose tabs never show. The strips of the other sequencers come with
    their panels. [message thread] */
class CtrlPanel : public KovaStrata2_GuiBase
{
public:
    CtrlPanel();
    ~CtrlPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    HexaSeq_CtrlPanel& getHexaStrip() noexcept { return hexaStrip; }
    juce::TabbedComponent& getTabs() noexcept { return tabs; }

private:
    SpinLockedShared<KovaCLAF_TabbedComp> tabLook;
    HexaSeq_CtrlPanel hexaStrip;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CtrlPanel)
};
