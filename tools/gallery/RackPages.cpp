/*
 * Builds two pages that show the rack window on the harness processor's state. Parameters are set
 * first, then makeRackStage writes the order text into the state and creates the window, so the
 * window starts out from both. The second page also has a prepare step, since its drop highlight
 * needs a window that already exists.
 */
#include "GalleryPage.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/midifx/KovaMidiFX_MainPanel.h"
#include "gui/midifx/KovaMidiFX_RackContentPanel.h"
#include "harness/HostHarness.h"

namespace
{
    /** The rack window at its editor size over a caption, built on the harness processor's state
        with the given order text. */
    std::unique_ptr<Stage> makeRackStage (GalleryContext& context, const juce::String& order, const juce::String& caption)
    {
        auto& processor = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        // The order is written before the panel below is constructed from the same tree.
        processor.getMidiFxTree().setProperty ("midifx_order", order, nullptr);

        auto stage = std::make_unique<Stage> (1160, 230);
        stage->place (std::make_unique<KovaMidiFX_MainPanel> (processor.getValueTreeState(), processor.getMidiFxTree(),
                                                              processor.midiRecData),
                      { 10, 10, 1140, 188 }, caption);
        return stage;
    }

    // Returns the first rack window among the page's direct children, or null if there is none.
    // The page keeps ownership.
    KovaMidiFX_MainPanel* rackWindowOf (juce::Component& page)
    {
        for (auto* c : page.getChildren())
            if (auto* window = dynamic_cast<KovaMidiFX_MainPanel*> (c))
                return window;

        return nullptr;
    }
}

GalleryPage makeRackPage()
{
    return { "midifx-rack", [] (GalleryContext& context)
    {
        auto& state = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>().getValueTreeState();
        // Takes values in the parameter's own units and converts them to 0 to 1: fx_tp 7 is the +7
        // st of the caption, and fx_scale_root 2 is D.
        auto set = [&state] (const char* id, float v) { state.getParameter (id)->setValueNotifyingHost (state.getParameter (id)->convertTo0to1 (v)); };
        set ("fx_tp", 7.0f);
        set ("fx_oct", -1.0f);
        set ("fx_scale_root", 2.0f);
        auto stage = makeRackStage (context, "MIDIFX:20 10 40",
                                    "KovaMidiFX_MainPanel: Transpose +7 st, Octave -1, Scale root D; the recorder on the right");
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}

GalleryPage makeRackMinimisedPage()
{
    return { "midifx-rack-minimised", [] (GalleryContext& context)
    {
        auto& state = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>().getValueTreeState();
        // Zero is the low end of the 0 to 1 range whatever the units, so no conversion is needed
        // to switch the unit off.
        state.getParameter ("fx_oct_onoff")->setValueNotifyingHost (0.0f);
        // Compared with the \"20 10 40\" of the other page, the first and last numbers end in 1
        // here: these are the two minimised units, while Octave keeps its 10.
        auto stage = makeRackStage (context, "MIDIFX:21 10 41",
                                    "Transpose and Scale minimised, Octave switched off and highlighted as a drop target");
        return std::unique_ptr<juce::Component> (std::move (stage));
    },
    [] (juce::Component& page)
    {
        if (auto* window = rackWindowOf (page))
        {
            if (auto* rack = window->getRackContent())
            {
                auto& oct = rack->getOctUnit();
                // The drag is made up, with the Transpose unit as its source. No exit or drop is
                // sent after it, so the highlight is still there when the page is drawn.
                oct.itemDragEnter ({ KovaMidiFxPanelBase::dragDescriptionFor (1), &rack->getTranspUnit(), {} });
            }
        }
    } };
}
