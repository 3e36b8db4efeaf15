#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_TabbedComp.h"
#include "gui/sequencers/HexaSeq_CtrlPanel.h"
#include "gui/sequencers/ctrl/AcidSeq_CtrlPanel.h"
#include "gui/sequencers/ctrl/DarkSeq_CtrlPanel.h"
#include "gui/sequencers/ctrl/M5816Seq_CtrlPanel.h"
#include "gui/sequencers/ctrl/Step16Seq_CtrlPanel.h"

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
    /** The strips of the sequencers not shown: held here, outside the tab, never placed. */
    std::array<SeqCtrlStripBase*, 5> getFurtherStrips() noexcept { return { &acidStrip, &darkStrip, &m5816Strip, &step16Strip, &euclidStrip }; }
    juce::TabbedComponent& getTabs() noexcept { return tabs; }

private:
    SpinLockedShared<KovaCLAF_TabbedComp> tabLook;
    AcidSeq_CtrlPanel acidStrip;
    DarkSeq_CtrlPanel darkStrip;
    M5816Seq_CtrlPanel m5816Strip;
    Step16Seq_CtrlPanel step16Strip;
    HexaSeq_CtrlPanel hexaStrip;
    EuclidSeq_CtrlPanel euclidStrip;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CtrlPanel)
};
