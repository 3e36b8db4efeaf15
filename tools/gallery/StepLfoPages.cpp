#include "GalleryPage.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "modulation/StepLfoParams.h"

// The step-LFO editor in the floating window: a shaped row with a wrapping, dimmed window
// (start 14, size 4), some locks and steps off, in either rate mode.
GalleryPage makeModWindowStepLfoPage (bool rateMode2)
{

    std::vector<std::pair<juce::String, float>> params { { "mod_unit1_type", 2.0f },
                                                         { "mod1_slfo_start", 14.0f },
                                                         { "mod1_slfo_size", 4.0f },
                                                         { "mod1_slfo_wave", 3.0f },
                                                         { "mod1_slfo_stepratemode", rateMode2 ? 1.0f : 0.0f } };

    for (int i = 1; i <= 16; ++i)
    {
        const auto id = juce::String (i);
        params.push_back ({ "mod1_slfo_vl" + id, 0.15f + 0.05f * (float) ((i * 7) % 17) });
        params.push_back ({ "mod1_slfo_w" + id, (float) ((i - 1) % 13) });
        params.push_back ({ "mod1_slfo_m1_r" + id, (float) ((i * 5) % 26) });
        params.push_back ({ "mod1_slfo_m2_r" + id, 0.0625f * (float) (i - 1) });
    }

    for (const auto* id : { "mod1_slfo_lk2", "mod1_slfo_lk15" })
        params.push_back ({ id, 1.0f });

    for (const auto* id : { "mod1_slfo_on3", "mod1_slfo_on16" })
        params.push_back ({ id, 0.0f });

    return makeModWindowPage (rateMode2 ? "mod-window-slfo-mode2" : "mod-window-slfo", std::move (params),
                              [] (KovaQuilt2_SeqModeMainPanel& seqMode)
                              {
                                  // The dimming follows Start and Size after a short delay.
                                  auto& frame = seqMode.getFloatingEditor().getUnitEditor (0).getStepLfoPanel();
                                  frame.timerCallback (KovaMod_StepLfoPanel::windowTimerId);
                                  // The LED on step 16, as the engine reports it and the processor's timer publishes it.
                                  frame.getRecord()->currentStep = 15;
                                  frame.getRecord()->currentStepValue = 15;
                              });
}
