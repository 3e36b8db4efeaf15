/*
 * Builds pages that show a cut-out of the full plug-in editor. cutOutPage gives a page two steps:
 * the first creates a ModCutOut, which sets the parameters and then the editor, and the second,
 * prepare, opens the floating mod window if asked and lets messages settle. makeModWindowPage
 * wraps that second step to run one more function on the open window. The pages work on the
 * gallery's own processor, so the cut-out puts its parameters back when it is destroyed.
 */
#include "GalleryPage.h"

#include "gui/editor/KovaStrata2_MainPanel.h"
#include "harness/PluginWithEditor.h"

namespace
{
    /** A window on the gallery's processor seen through a cut-out: the page is the area given,
        and the window sits behind it at its own coordinates. The parameters set for the page go
        back to their defaults when it goes. */
    class ModCutOut : public juce::Component
    {
    public:
        ModCutOut (Kovastrata2_freeAudioProcessor& p, juce::Rectangle<int> area, std::vector<std::pair<juce::String, float>> params)
            : processor (p), changed (std::move (params))
        {
            // The panel state and the parameters are written before the editor is created, so the
            // editor is built on them.
            processor.getUiStateTree().setProperty ("modsnapwndw", 0, nullptr);
            processor.getUiStateTree().setProperty ("bottompanel", 1, nullptr);

            for (const auto& [id, value] : changed)
                setParam (id, value);

            editor.reset (dynamic_cast<Kovastrata2_freeAudioProcessorEditor*> (Kovastrata2_freeAudioProcessorEditor::createFor (processor)));
            addAndMakeVisible (*editor);
            // Moving the editor by the negated corner brings the area to the page's origin. For
            // windowArea the editor sits at -300, -62, and the 540 by 292 page clips the rest of
            // it.
            editor->setTopLeftPosition (-area.getPosition());
            setSize (area.getWidth(), area.getHeight());
        }

        ~ModCutOut() override
        {
            // The editor goes first, so it does not follow the parameters back to their defaults.
            editor.reset();

            // getDefaultValue is already in the 0 to 1 range, so nothing is converted here, unlike
            // in setParam. The parameters return to their defaults, not to the values they had
            // before the page.
            for (const auto& [id, value] : changed)
                if (auto* parameter = processor.getValueTreeState().getParameter (id))
                    parameter->setValueNotifyingHost (parameter->getDefaultValue());
        }

        KovaQuilt2_SeqModeMainPanel& seqMode() { return *editor->getMainPanel()->getSeqModePanel(); }

    private:
        // Takes a value in the parameter's own units and converts it for the host call. An id that
        // the processor does not know is skipped without a message, so a mistyped one leaves the
        // page at its previous value.
        void setParam (const juce::String& id, float value)
        {
            if (auto* parameter = processor.getValueTreeState().getParameter (id))
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }

        // Held by reference and used in the destructor, so the processor has to outlive the page.
        Kovastrata2_freeAudioProcessor& processor;
        std::vector<std::pair<juce::String, float>> changed;
        std::unique_ptr<Kovastrata2_freeAudioProcessorEditor> editor;
    };

    GalleryPage cutOutPage (const juce::String& name, juce::Rectangle<int> area,
                            std::vector<std::pair<juce::String, float>> params, bool openWindow)
    {
        // The area and the parameters are captured by copy, because the page is built after this
        // function has returned.
        GalleryPage page { name, [area, params] (GalleryContext& context)
        {
            auto& processor = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
            return std::unique_ptr<juce::Component> (std::make_unique<ModCutOut> (processor, area, params));
        }, {} };

        page.prepare = [openWindow] (juce::Component& component)
        {
            // Opening comes before settling, so that messages posted by the new window are handled
            // too. The cast to a reference throws if the component is not a ModCutOut.
            if (openWindow)
                dynamic_cast<ModCutOut&> (component).seqMode().showFloatingModWindow (0);

            settleMessages();
        };

        return page;
    }

    // Both areas are in editor coordinates. The window area ends at y 354, above the strip's top
    // at 370, so the two cut-outs do not overlap.
    const juce::Rectangle<int> stripArea { 430, 370, 706, 69 };
    const juce::Rectangle<int> windowArea { 300, 62, 540, 292 };
}

GalleryPage makeModWindowPage (const juce::String& name, std::vector<std::pair<juce::String, float>> params,
                               std::function<void (KovaQuilt2_SeqModeMainPanel&)> afterOpening)
{
    auto page = cutOutPage (name, windowArea, std::move (params), true);
    // A copy of the first step is kept, because the assignment below replaces it and the new step
    // has to call it.
    const auto open = page.prepare;

    page.prepare = [open, afterOpening] (juce::Component& component)
    {
        open (component);

        // An empty function is allowed and skipped; calling it would throw.
        if (afterOpening)
        {
            afterOpening (dynamic_cast<ModCutOut&> (component).seqMode());
            settleMessages();
        }
    };

    return page;
}

GalleryPage makeModStripPage()
{
    return cutOutPage ("mod-strip", stripArea, { { "mod_macro2", 0.6f }, { "mod_macro6", 1.0f } }, false);
}

GalleryPage makeModStripOffPage()
{
    return cutOutPage ("mod-strip-unit-off", stripArea, { { "mod_unit1_onoff", 0.0f } }, false);
}

GalleryPage makeModWindowLfoPage (int wave)
{
    const char* const waves[] = { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };
    // The limit keeps the index inside the eight names: 9 becomes 7, \"Rnd\", and -1 becomes 0,
    // \"Sin\". The same k is the parameter value, so the names must stay in the order of the wave
    // choices.
    const auto k = juce::jlimit (0, 7, wave);

    // A few pages also show phase, invert and the synced rate.
    return cutOutPage ("mod-window-lfo-" + juce::String (waves[k]), windowArea,
                       { { "mod1_lfo_wave", (float) k }, { "mod1_lfo_ph", k == 1 ? 0.25f : 0.0f },
                         { "mod1_lfo_inv", k == 2 ? 1.0f : 0.0f }, { "mod1_lfo_sync", k == 3 ? 1.0f : 0.0f } },
                       true);
}

GalleryPage makeModWindowTypePage()
{
    return cutOutPage ("mod-window-type-mpe", windowArea, { { "mod_unit1_type", 3.0f } }, true);
}
