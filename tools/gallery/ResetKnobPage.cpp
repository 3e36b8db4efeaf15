/*
 * Shows one reset knob inside a real sequencer-mode panel, then opens the knob's count window and
 * types 16 into it. The knob sits in a subclass of that panel, with the processor supplying the
 * panel's sources; the page is built first and the window opened afterwards by the prepare step.
 */
#include "GalleryPage.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "harness/PluginWithEditor.h"
#include "gui/kit/controls/ResetKnob.h"
#include "gui/kit/laf/KovaCLAF_RingKnob.h"

namespace
{
    /** A sequencer-mode panel 650 high showing only a reset knob; `prepare` opens its window. */
    class ResetPanel : public KovaQuilt2_SeqModeMainPanel
    {
    public:
        explicit ResetPanel (const SeqModeSources& sources) : KovaQuilt2_SeqModeMainPanel (sources)
        {
            // Runs before the knob is added, since the loop would hide it too; the children stay
            // alive, only invisible.
            for (auto* child : getChildren())
                child->setVisible (false);

            addAndMakeVisible (knob);
            knob.setKnobName ("Reset");
            knob.setBounds (40, 40, 60, 100);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }

        ResetKnob knob;
    };
}

GalleryPage makeResetKnobPage()
{
    return { "reset-knob", [] (GalleryContext& context)
    {
        auto& processor = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        auto panel = std::make_unique<ResetPanel> (Kovastrata2_freeAudioProcessorEditor::panelSourcesFor (processor));
        panel->setSize (420, 650);
        return std::unique_ptr<juce::Component> (std::move (panel));
    },
    [] (juce::Component& page)
    {
        // The window is looked up as the box's first child, and a failed cast skips the typing.
        if (auto* panel = dynamic_cast<ResetPanel*> (&page))
            if (auto* box = panel->knob.showResetCountWindow())
                if (auto* window = dynamic_cast<KovaResetCountWndw*> (box->getChildComponent (0)))
                    window->getEditor().setText ("16");
    }, true };
}
