/*
 * Builds gallery pages for the acid and step16 panels at two sizes, for the five control strips
 * side by side, and for a step16 panel with a step LED lit. PanelPage owns a panel and the
 * juce::Value it is constructed from, binds the panel to the processor's state and fills in its
 * steps. The LED page adds a prepare step that puts the component on the desktop, waits for it to
 * show and then changes the position.
 */
#include "GalleryPage.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/sequencers/acid/KovaQuilt2_AcidPanel.h"
#include "gui/sequencers/ctrl/AcidSeq_CtrlPanel.h"
#include "gui/sequencers/ctrl/DarkSeq_CtrlPanel.h"
#include "gui/sequencers/ctrl/M5816Seq_CtrlPanel.h"
#include "gui/sequencers/ctrl/Step16Seq_CtrlPanel.h"
#include "gui/sequencers/step16/KovaQuilt2_Step16Panel.h"
#include "harness/HostHarness.h"

namespace
{
    juce::AudioProcessorValueTreeState& stateOf (GalleryContext& context)
    {
        return context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>().getValueTreeState();
    }

    /** Some steps set, so that every kind of control shows more than its default. */
    void fillAcid (KovaQuilt2_AcidPanel& p)
    {
        for (int k = 0; k < stepgrid::numSteps; ++k)
        {
            p.pitchOct.getKnob (k).getMainKnob().setValue ((k * 5) % 13);
            // Covers -2 to 2 in turn: step 0 gives -2, step 4 gives 2, step 5 starts over.
            p.pitchOct.getOctSlider (k).setValue (k % 5 - 2);
            p.accentRow.getButton (k).setToggleState (k % 4 == 0, juce::sendNotificationSync);
            p.slideRow.getButton (k).setToggleState (k % 3 == 1, juce::sendNotificationSync);
            // The moduli differ so that the states overlap: step 4 has accent and slide, step 7
            // slides but is off.
            p.onOffRow.getButton (k).setToggleState (k % 5 != 2, juce::sendNotificationSync);
            p.lockRow.getButton (k).setToggleState (k == 6, juce::sendNotificationSync);
            p.probRow.getSlider (k).setValue (1.0 - k / 20.0);
        }

        p.modRow.getUnit (2).getPair (1).getModSlot (0).setSource (1);
        p.modRow.getUnit (2).getPair (1).getModSlot (0).setDepth (0.6);
    }

    void fillStep16 (KovaQuilt2_Step16Panel& p)
    {
        for (int k = 0; k < stepgrid::numSteps; ++k)
        {
            p.pitchRow.getKnob (k).getMainKnob().setValue ((k * 3) % 11);
            p.veloRow.getBox (k).getNumberBox().setValue (k / 16.0);
            p.lockRow.getButton (k).setToggleState (k == 9, juce::sendNotificationSync);
            p.probRow.getSlider (k).setValue (k % 4 == 3 ? 0.4 : 1.0);
            p.stepActRow.getUnit (k).getActionSlider().setValue (k % 8, juce::sendNotificationSync);
        }

        p.stepActRow.getUnit (2).getToggle().setToggleState (true, juce::sendNotificationSync);
    }

    /** A 16-step panel at one size, coloured like the editor's scheme, over the tab colour. */
    template <typename Panel>
    class PanelPage : public juce::Component
    {
    public:
        PanelPage (GalleryContext& context, int width, int height, void (*fill) (Panel&))
        {
            setSize (width + 20, height + 20);
            panel.schemeIndex = 1;
            panel.applyColourScheme();
            addAndMakeVisible (panel);
            panel.setBounds (10, 10, width, height);
            panel.attachParameters (stateOf (context));
            // Filled after the binding, so the page shows these values and not what the controls
            // take over from the parameters.
            fill (panel);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }

        /** The LEDs follow the engine only while showing, which takes a desktop window. */
        void lightStep (int step)
        {
            // Unless this variable is exactly 1, no window opens and the position stays unchanged.
            if (juce::SystemStats::getEnvironmentVariable ("KOVA_GALLERY_WINDOWS", {}) != "1")
                return;

            // isShowing holds only for a component with a native window behind it, which this call
            // creates.
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);

            // Waits at most 200 passes, around 0.4 seconds when idle, and then goes on whether or
            // not the LEDs are showing.
            for (int i = 0; i < 200 && ! panel.stepLed.isShowing(); ++i)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (2);

            // A juce::Value tells its listeners asynchronously, so the loop after this must
            // dispatch messages before the change can reach them.
            position = step;

            for (int i = 0; i < 50; ++i)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (2);
        }

        // Starts at -1, which is no step index, and stands before the panel because members are
        // built in declaration order and the panel is constructed from it.
        juce::Value position { juce::var (-1) };
        Panel panel { position };
    };

    /** The five control strips side by side at one size. */
    class StripsPage : public Stage
    {
    public:
        // Strips start at 20 + i * (width + 20): with width 171 the fifth begins at 784 and ends
        // at 955, leaving a margin of 20 on the 975 wide stage.
        StripsPage (GalleryContext& context, int width, int height)
            : Stage (5 * (width + 20) + 20, height + 40)
        {
            auto& state = stateOf (context);
            const juce::String names[] = { "AcidSeq_CtrlPanel", "DarkSeq_CtrlPanel", "M5816Seq_CtrlPanel",
                                           "Step16Seq_CtrlPanel", "EuclidSeq_CtrlPanel" };
            // place takes over each strip and returns its concrete type; the base pointers let one
            // loop bind them all.
            SeqCtrlStripBase* strips[] = { &place (std::make_unique<AcidSeq_CtrlPanel>(), { 20, 10, width, height }, names[0]),
                                           &place (std::make_unique<DarkSeq_CtrlPanel>(), { 40 + width, 10, width, height }, names[1]),
                                           &place (std::make_unique<M5816Seq_CtrlPanel>(), { 60 + 2 * width, 10, width, height }, names[2]),
                                           &place (std::make_unique<Step16Seq_CtrlPanel>(), { 80 + 3 * width, 10, width, height }, names[3]),
                                           &place (std::make_unique<EuclidSeq_CtrlPanel>(), { 100 + 4 * width, 10, width, height }, names[4]) };

            for (auto* strip : strips)
                strip->attachParameters (state);
        }
    };

    GalleryPage panelPage (const juce::String& name, int width, int height, bool acid)
    {
        // The size and the choice are captured by value, as the page is built after this function
        // has returned; the two branches yield different types, hence the explicit return type.
        return { name, [width, height, acid] (GalleryContext& context) -> std::unique_ptr<juce::Component>
                 {
                     if (acid)
                         return std::make_unique<PanelPage<KovaQuilt2_AcidPanel>> (context, width, height, fillAcid);

                     return std::make_unique<PanelPage<KovaQuilt2_Step16Panel>> (context, width, height, fillStep16);
                 },
                 {} };
    }
}

GalleryPage makeAcidPanelPage() { return panelPage ("acid-panel", 932, 328, true); }
GalleryPage makeAcidPanelLargePage() { return panelPage ("acid-panel-large", 1873, 666, true); }
GalleryPage makeStep16PanelPage() { return panelPage ("step16-panel", 932, 328, false); }
GalleryPage makeStep16PanelLargePage() { return panelPage ("step16-panel-large", 1873, 666, false); }

GalleryPage makeCtrlStripsPage()
{
    return { "ctrl-strips", [] (GalleryContext& context) { return std::unique_ptr<juce::Component> (new StripsPage (context, 171, 326)); }, {} };
}

GalleryPage makeCtrlStripsLargePage()
{
    return { "ctrl-strips-large", [] (GalleryContext& context) { return std::unique_ptr<juce::Component> (new StripsPage (context, 352, 664)); }, {} };
}

GalleryPage makeStepLedPage()
{
    auto page = panelPage ("step16-led-lit", 932, 328, false);
    page.prepare = [] (juce::Component& c)
    {
        // The page was made with acid false, so it holds a step16 panel, and the cast has to name
        // that type.
        if (auto* p = dynamic_cast<PanelPage<KovaQuilt2_Step16Panel>*> (&c))
            p->lightStep (5);
    };
    return page;
}
