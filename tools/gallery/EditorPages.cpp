/*
 * Makes the pages that show the whole plug-in window in different states. Each page goes through
 * editorPage, which sets a few uistate properties and opens an editor on the shared harness
 * processor; some add a prepare step that resizes the window, clicks a button or plays a drop. The
 * holder restores the uistate on destruction, so that one page's settings don't reach the next.
 */
#include "GalleryPage.h"

#include "gui/editor/KovaStrata2_MainPanel.h"
#include "harness/PluginWithEditor.h"

namespace
{
    /** A plug-in window on the gallery's processor, opened with some uistate properties set; they
        are put back when the page goes. The window is made directly, as no host holds it. */
    class EditorHolder : public juce::Component
    {
    public:
        // The copy is taken before the body changes anything. It has to be createCopy, since a
        // plain ValueTree copy shares its data with the original and would change along with it.
        EditorHolder (Kovastrata2_freeAudioProcessor& p, const juce::NamedValueSet& uiProperties)
            : processor (p), savedUiState (p.getUiStateTree().createCopy())
        {
            // Set before the editor is made, so that it finds these values when it opens.
            for (const auto& property : uiProperties)
                processor.getUiStateTree().setProperty (property.name, property.value, nullptr);

            editor.reset (dynamic_cast<Kovastrata2_freeAudioProcessorEditor*> (Kovastrata2_freeAudioProcessorEditor::createFor (processor)));
            addAndMakeVisible (*editor);
            setSize (editor->getWidth(), editor->getHeight());
        }

        ~EditorHolder() override
        {
            // The editor goes first, so it doesn't react to the properties being put back. The
            // restore also removes properties that the saved tree lacks, but leaves child trees
            // alone.
            editor.reset();
            processor.getUiStateTree().copyPropertiesFrom (savedUiState, nullptr);
        }

        Kovastrata2_freeAudioProcessorEditor& getEditor() { return *editor; }

    private:
        Kovastrata2_freeAudioProcessor& processor;
        const juce::ValueTree savedUiState;
        std::unique_ptr<Kovastrata2_freeAudioProcessorEditor> editor;
    };

    GalleryPage editorPage (const juce::String& name, juce::NamedValueSet uiProperties)
    {
        // The properties are captured by value because build runs long after editorPage has
        // returned.
        return { name, [uiProperties] (GalleryContext& context)
        {
            auto& processor = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
            return std::unique_ptr<juce::Component> (std::make_unique<EditorHolder> (processor, uiProperties));
        }, {} };
    }

    /** The snapshot page's buttons and the map page, through the editor's main panel. */
    KovaQuilt2_SeqModeMainPanel& seqModePanelOf (juce::Component& page)
    {
        // Only valid for a page made by editorPage: the cast to a reference throws for another
        // component type.
        return *dynamic_cast<EditorHolder&> (page).getEditor().getMainPanel()->getSeqModePanel();
    }

    juce::NamedValueSet properties (std::initializer_list<std::pair<const char*, int>> list)
    {
        juce::NamedValueSet set;

        for (const auto& [name, value] : list)
            set.set (name, value);

        return set;
    }
}

// These five pages differ only in their two properties: the compact one has bottompanel at 0, the
// others step modsnapwndw from 0 to 3.
GalleryPage makeEditorPage()        { return editorPage ("editor", properties ({ { "bottompanel", 1 }, { "modsnapwndw", 0 } })); }
GalleryPage makeEditorCompactPage() { return editorPage ("editor-compact", properties ({ { "bottompanel", 0 }, { "modsnapwndw", 0 } })); }
GalleryPage makeEditorSnapPage()    { return editorPage ("editor-lower-snap", properties ({ { "bottompanel", 1 }, { "modsnapwndw", 1 } })); }
GalleryPage makeEditorTrigPage()    { return editorPage ("editor-lower-trig", properties ({ { "bottompanel", 1 }, { "modsnapwndw", 2 } })); }
GalleryPage makeEditorMapPage()     { return editorPage ("editor-lower-map", properties ({ { "bottompanel", 1 }, { "modsnapwndw", 3 } })); }

// A host that forces a size of another shape on the window (a window manager maximised it): the
// whole editor stays in view, at the top left.
GalleryPage makeEditorWideHostPage()
{
    auto page = editorPage ("editor-wide-host", properties ({ { "bottompanel", 1 }, { "modsnapwndw", 0 } }));
    page.prepare = [] (juce::Component& holder)
    {
        dynamic_cast<EditorHolder&> (holder).getEditor().setSize (1912, 1142);
        // The holder has to grow with the editor, since the snapshot covers the holder's own
        // bounds.
        holder.setSize (1912, 1142);
        settleMessages();
    };
    return page;
}

GalleryPage makeEditorMapWindowPage()
{
    auto page = editorPage ("editor-map-window", properties ({ { "bottompanel", 1 }, { "modsnapwndw", 3 } }));
    page.prepare = [] (juce::Component& holder)
    {
        // triggerClick only posts the click, so the messages must run before the map window can
        // exist.
        seqModePanelOf (holder).getMidiMapPanel().getMapEditorButton().triggerClick();
        settleMessages();
    };
    return page;
}

GalleryPage makeEditorCopyQuestionPage()
{
    auto page = editorPage ("editor-copy-question", properties ({ { "bottompanel", 1 }, { "modsnapwndw", 1 } }));
    page.prepare = [] (juce::Component& holder)
    {
        auto& buttons = seqModePanelOf (holder).getSnapshotPanel().getSnapshotButtons();
        // Plays the end of a drag without a mouse: the button at index 2 is the source and the one
        // at index 6 takes the drop.
        buttons.getButton (6).itemDropped ({ "snap3", &buttons.getButton (2), {} });
        settleMessages();
    };
    page.opensCallOut = true;
    return page;
}
