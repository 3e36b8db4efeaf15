/*
 * Builds gallery pages for the M5816, dark and Euclid sequencer panels at two sizes, for the
 * step-action popup, and for the Euclid display with a rendered rhythm. panelPage stores a size
 * and a fill function; when the page is built, PanelPage creates the panel through makePanel,
 * binds it to the processor's state, colours it and lets fill set the steps. The popup page needs
 * no processor, since it works on a step unit of its own.
 */
#include "GalleryPage.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/sequencers/dark/KovaQuilt2_DarkPanel.h"
#include "gui/sequencers/euclid/KovaQuilt2_EuclidPanel.h"
#include "gui/sequencers/m5816/KovaQuilt2_M5816Panel.h"
#include "gui/sequencers/m5816/M5816Seq_StepActPopup.h"
#include "harness/HostHarness.h"

namespace
{
    Kovastrata2_freeAudioProcessor& processorOf (GalleryContext& context)
    {
        return context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
    }

    /** Some steps set, so that every kind of control shows more than its default. */
    void fillM5816 (KovaQuilt2_M5816Panel& p)
    {
        for (int k = 0; k < stepgrid::numSteps; ++k)
        {
            // Scatters the values over 0 to 12 so that neighbours differ: step 2 gets 10, step 3
            // gets 15 % 13 = 2.
            p.pitchRow.getKnob (k).getMainKnob().setValue ((k * 5) % 13);
            p.slideRow.getButton (k).setToggleState (k % 3 == 1, juce::sendNotificationSync);
            p.onOffRow.getButton (k).setToggleState (k % 5 != 2, juce::sendNotificationSync);
            p.probRow.getSlider (k).setValue (1.0 - k / 20.0);

            auto& unit = p.stepActRow.getUnit (k);
            // Item ids run from 1, because a ComboBox uses 0 for no selection; step 6 gets 7 and
            // step 7 starts again at 1.
            unit.getCountBox().setSelectedId (k % 7 + 1, juce::dontSendNotification);
            unit.getSubStepButton (0).setToggleState (k % 2 == 0, juce::dontSendNotification);
            unit.getSubStepButton (1).setToggleState (true, juce::dontSendNotification);
            unit.getJoinButton (0).setToggleState (k % 3 == 0, juce::dontSendNotification);
            // The unit's controls were set without notification, so the layout is requested
            // explicitly here.
            unit.layoutUnit();
        }
    }

    void fillDark (KovaQuilt2_DarkPanel& p)
    {
        for (int k = 0; k < stepgrid::numSteps; ++k)
        {
            auto& unit = p.getStepUnit (k);
            // The divisor is a double, so the quotient keeps its fraction: step 6 gives 0.5 and
            // step 12 wraps to 0.
            unit.getPitchKnob().getMainKnob().setValue ((k % 12) / 12.0);
            unit.getStepButtons().getHiddenSlider (0).setValue (k % 3, juce::sendNotificationSync);
            // Changes every three steps while the first slider changes on each, so nine steps
            // cover all nine pairs: step 5 gives 2 and 1.
            unit.getStepButtons().getHiddenSlider (1).setValue ((k / 3) % 3, juce::sendNotificationSync);
            unit.getLockButton().setToggleState (k == 5, juce::dontSendNotification);
        }

        p.getStepUnit (2).setLedLit (true);
    }

    // Sets nothing; it exists because panelPage needs a fill function for the panel type.
    void fillEuclid (KovaQuilt2_EuclidPanel&) {}

    // Declared ahead of the specialisation, which needs a primary template to refer to; the
    // general body follows below.
    template <typename Panel>
    std::unique_ptr<Panel> makePanel (GalleryContext& context, juce::Value& position);

    // The Euclid panel also takes the processor's euclidParams by pointer, hence its own version.
    template <>
    std::unique_ptr<KovaQuilt2_EuclidPanel> makePanel (GalleryContext& context, juce::Value& position)
    {
        return std::make_unique<KovaQuilt2_EuclidPanel> (&processorOf (context).euclidParams, position);
    }

    template <typename Panel>
    std::unique_ptr<Panel> makePanel (GalleryContext&, juce::Value& position)
    {
        return std::make_unique<Panel> (position);
    }

    /** A sequencer panel at one size, coloured like the editor's scheme, over the tab colour. */
    template <typename Panel>
    class PanelPage : public juce::Component
    {
    public:
        PanelPage (GalleryContext& context, int width, int height, void (*fill) (Panel&))
            : panel (makePanel<Panel> (context, position))
        {
            setSize (width + 20, height + 20);
            panel->schemeIndex = 1;
            addAndMakeVisible (*panel);
            panel->setBounds (10, 10, width, height);
            panel->attachParameters (processorOf (context).getValueTreeState());
            panel->applyColourScheme();
            // Runs last, so that binding to the parameters cannot replace the values it sets.
            fill (*panel);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }

        // Declared before the panel, which is constructed from it and, being destroyed first,
        // never outlives it.
        juce::Value position { juce::var (-1) };
        std::unique_ptr<Panel> panel;
    };

    template <typename Panel>
    GalleryPage panelPage (const juce::String& name, int width, int height, void (*fill) (Panel&))
    {
        return { name, [width, height, fill] (GalleryContext& context) -> std::unique_ptr<juce::Component>
                 { return std::make_unique<PanelPage<Panel>> (context, width, height, fill); },
                 {} };
    }

    /** The step-action editor of a "/4" step with joins, built directly at its unit's popup size. */
    class PopupPage : public Stage
    {
    public:
        PopupPage() : Stage (260, 130)
        {
            // Only the popup is placed on the stage; the unit supplies its state, which is set
            // before the popup is constructed from it.
            unit.setSize (52, 31);
            unit.schemeIndex = 1;
            unit.applyColourScheme();
            unit.getCountBox().setSelectedId (1, juce::dontSendNotification);
            unit.getSubStepButton (0).setToggleState (true, juce::dontSendNotification);
            unit.getSubStepButton (3).setToggleState (true, juce::dontSendNotification);
            unit.getJoinButton (1).setToggleState (true, juce::dontSendNotification);

            auto popup = std::make_unique<M5816Seq_StepActUnit::StepActPopupWndw> (1, unit);
            auto& w = place (std::move (popup), { 20, 10, 156, 86 }, "StepActPopupWndw /4");
            w.resized();
        }

        M5816Seq_StepActUnit unit { 0 };
    };
}

GalleryPage makeM5816PanelPage() { return panelPage<KovaQuilt2_M5816Panel> ("m5816-panel", 932, 328, fillM5816); }
GalleryPage makeM5816PanelLargePage() { return panelPage<KovaQuilt2_M5816Panel> ("m5816-panel-large", 1873, 666, fillM5816); }
GalleryPage makeDarkPanelPage() { return panelPage<KovaQuilt2_DarkPanel> ("dark-panel", 932, 328, fillDark); }
GalleryPage makeDarkPanelLargePage() { return panelPage<KovaQuilt2_DarkPanel> ("dark-panel-large", 1873, 666, fillDark); }
GalleryPage makeEuclidPanelPage() { return panelPage<KovaQuilt2_EuclidPanel> ("euclid-panel", 932, 328, fillEuclid); }
GalleryPage makeEuclidPanelLargePage() { return panelPage<KovaQuilt2_EuclidPanel> ("euclid-panel-large", 1873, 666, fillEuclid); }

GalleryPage makeM5816PopupPage()
{
    return { "m5816-step-popup", [] (GalleryContext&) { return std::unique_ptr<juce::Component> (new PopupPage()); }, {} };
}

GalleryPage makeEuclidMarkerPage()
{
    auto page = panelPage<KovaQuilt2_EuclidPanel> ("euclid-marker", 932, 328, fillEuclid);
    page.prepare = [] (juce::Component& c)
    {
        // The cast must name the very type panelPage built; with another panel type it yields null
        // and the page stays as it is.
        if (auto* p = dynamic_cast<PanelPage<KovaQuilt2_EuclidPanel>*> (&c))
        {
            p->panel->getDisplay().renderRhythm (true, 21);
            p->panel->getDisplay().repaint();
        }
    };
    return page;
}
