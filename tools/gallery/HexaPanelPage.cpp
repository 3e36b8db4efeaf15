#include "GalleryPage.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "gui/sequencers/HexaSeq_CtrlPanel.h"
#include "gui/sequencers/KovaQuilt2_HexaPanel.h"
#include "harness/HostHarness.h"

namespace
{
    /** The Hexa control strip and panel at their editor sizes, inside a main panel whose display
        scale is shifted (root D, shift on), so that the pitch names read two semitones up. */
    class HexaPage : public KovaStrata2_MainPanel
    {
    public:
        explicit HexaPage (Kovastrata2_freeAudioProcessor& processor)
            : KovaStrata2_MainPanel (Kovastrata2_freeAudioProcessorEditor::panelSourcesFor (processor),
                                     processor.getMidiFxTree(), processor.midiRecData)
        {
            setSize (1140, 380);
            auto& state = processor.getValueTreeState();
            const float pitches[] = { 0.0f, 2.0f, 4.0f, 5.0f, 7.0f, 9.0f, 12.0f };

            for (int n = 1; n <= 7; ++n)
                setParameter (state, "hexa_pitch" + juce::String (n), pitches[n - 1]);

            setParameter (state, "hexa_pitch2_modsrc1", 1.0f);
            setParameter (state, "hexa_pitch2_moddep1", 0.6f);
            setParameter (state, "hexa_stepact2", 0.2f);
            setParameter (state, "hexa_centerstepact1", 0.9f);
            setParameter (state, "hexa_stepoct3", 1.0f);
            setParameter (state, "seq_shuffle", 0.75f);
            setParameter (state, "seq_reset", 16.0f);
            setParameter (state, "seq_pshift", 7.0f);

            addAndMakeVisible (strip);
            strip.setBounds (9, 10, 173, 328);
            strip.attachParameters (state);

            // Coloured before the first layout, as the sequencer-mode panel does: the hexagon's
            // picture takes its colours when it is drawn, on resize.
            // Scheme 1 is the one the editor uses ("colorMode").
            addAndMakeVisible (panel);
            panel.schemeIndex = 1;
            panel.applyColourScheme();
            panel.setBounds (198, 10, 932, 328);
            panel.attachParameters (state);

            setDisplayScale (true, 2, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
            panel.hexagon.updatePitchNames();
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff202020));
            g.setColour (juce::Colour (0xffcccccc));
            g.setFont (juce::Font ("Medium", 12.0f, juce::Font::plain));
            g.drawText (caption, 9, 350, 1120, 16, juce::Justification::left);
        }

        /** The LED follows the engine only while showing, so it needs a desktop window. */
        void lightCell (int cell)
        {
            if (juce::SystemStats::getEnvironmentVariable ("KOVA_GALLERY_WINDOWS", {}) != "1")
            {
                caption = "HexaSeq_CtrlPanel, KovaQuilt2_HexaPanel, scale root D with shift (LED: run under a window manager)";
                return;
            }

            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);
            position = cell;

            // The Value tells its listeners asynchronously; the page is drawn right after this.
            for (int i = 0; i < 500 && panel.hexagon.getStepLed().getBounds().isEmpty(); ++i)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (2);

            caption = "HexaSeq_CtrlPanel, KovaQuilt2_HexaPanel, scale root D with shift, LED on cell " + juce::String (cell);
        }

        juce::Value position { juce::var (-1) };
        HexaSeq_CtrlPanel strip;
        KovaQuilt2_HexaPanel panel { position };
        juce::String caption;

    private:
        static void setParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
        {
            auto* p = state.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        }
    };
}

GalleryPage makeHexaPanelPage()
{
    return { "hexa-panel",
             [] (GalleryContext& context)
             {
                 auto& processor = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
                 return std::unique_ptr<juce::Component> (new HexaPage (processor));
             },
             [] (juce::Component& page)
             {
                 if (auto* hexaPage = dynamic_cast<HexaPage*> (&page))
                     hexaPage->lightCell (3);
             } };
}
