/*
 * Builds the combo box page: the plug-in's editor with a short list and a 20-item list placed on
 * it, the long one opened by the prepare callback once the page is shown. The boxes are members of
 * the stage but children of the editor, so the destructor takes them off it before the editor
 * goes.
 */
#include "GalleryPage.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/kit/KovaComboBox.h"
#include "harness/HostHarness.h"

namespace
{
    /** The real editor with two combo boxes, one of them open: the popup is the editor's child. */
    class ComboStage : public juce::Component
    {
    public:
        explicit ComboStage (juce::AudioProcessor& processor) : editor (processor.createEditorIfNeeded())
        {
            setSize (editor->getWidth(), editor->getHeight());
            addAndMakeVisible (*editor);

            shortList.addItemList ({ "1/4", "1/8", "1/16", "1/32" }, 1);
            // Ids start at 1 here, so 3 selects "1/16".
            shortList.setSelectedId (3, juce::dontSendNotification);
            editor->addAndMakeVisible (shortList);
            shortList.setBounds (40, 40, 140, 26);

            for (int i = 1; i <= 20; ++i)
                longList.addItem ("Item " + juce::String (i), i);

            longList.setSelectedId (12, juce::dontSendNotification);
            editor->addAndMakeVisible (longList);
            longList.setBounds (300, 40, 140, 26);
        }

        ~ComboStage() override
        {
            // Order matters: open menus close while their box still exists, and the processor
            // hears of the editor's end before the editor is deleted, or it would keep a pointer
            // to a dead one.
            juce::PopupMenu::dismissAllActiveMenus();
            editor->removeChildComponent (&shortList);
            editor->removeChildComponent (&longList);
            editor->processor.editorBeingDeleted (editor.get());
        }

        KovaComboBox longList { "20 items: four columns" };

    private:
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        KovaComboBox shortList { "A short list" };
    };
}

GalleryPage makeComboBoxPage()
{
    return { "combo-box",
             [] (GalleryContext& context) { return std::unique_ptr<juce::Component> (new ComboStage (context.host.getProcessor())); },
             [] (juce::Component& page) { static_cast<ComboStage&> (page).longList.showPopup(); } };
}
