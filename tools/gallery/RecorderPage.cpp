/*
 * Builds two gallery pages for the MIDI recorder. The first sets two recorder panels side by side
 * on the same processor's record data and parameter state, then drives a take through the second
 * one in a fixed order: length, button click, armed flag, transport, and both timer callbacks. The
 * other page shows a corner of the complete editor, and its prepare step types a count into the
 * window opened from the length knob.
 */
#include "GalleryPage.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/midifx/KovaQuilt2_RecorderPanel.h"
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "harness/HostHarness.h"

namespace
{
    /** Dispatches messages until done holds (the button's click is posted, not immediate). */
    template <typename Condition>
    void dispatchUntil (Condition&& done)
    {
        // Gives up after 1000 passes, about two seconds when the queue stays idle, so a return
        // does not prove that done holds.
        for (int i = 0; i < 1000 && ! done(); ++i)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (2);
    }

    /** Records a one-bar take, as the record button, the transport and the hand-over timer do. */
    void recordTake (HostHarness& host, KovaQuilt2_RecorderPanel& panel)
    {
        auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        auto* length = processor.getValueTreeState().getParameter ("record_leng");
        // setValueNotifyingHost takes a normalised value, so the length of 1 is converted from the
        // parameter's own range first.
        length->setValueNotifyingHost (length->convertTo0to1 (1.0f));

        panel.getRecordButton().triggerClick();
        dispatchUntil ([&processor] { return processor.midiRecData.armed.load(); });
        host.transport.bpm = 120.0;
        host.transport.ppqPosition = 0.0;
        host.transport.playing = true;
        // Two bars run for a one-bar take, which leaves a whole bar beyond its end.
        host.runBars (2.0, 512);
        host.transport.playing = false;
        host.processBlock (512);

        // Both callbacks are called directly instead of waiting for the timers; the processor's
        // hand-over runs before the panel's.
        processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
        panel.timerCallback (KovaQuilt2_RecorderPanel::armTimer);
    }

    /** Closes the window as a host does: it tells the processor before deleting it. */
    struct CloseEditor
    {
        void operator() (juce::AudioProcessorEditor* editor) const
        {
            // The processor keeps a pointer to its active editor and drops it here; left in place,
            // it would dangle after the delete.
            editor->processor.editorBeingDeleted (editor);
            delete editor;
        }
    };

    /** A window onto the lower right corner of the editor: the rack window's recorder in its frame. */
    class EditorCorner : public juce::Component
    {
    public:
        explicit EditorCorner (HostHarness& host)
            : editor (host.getProcessor().createEditorIfNeeded())
        {
            setSize (440, 320);
            addAndMakeVisible (*editor);
            // Moves editor point (700, 330) to the origin, so the 440 by 320 page shows x 700 to
            // 1140 and y 330 to 650.
            editor->setTopLeftPosition (-700, -330);
        }

        KovaQuilt2_RecorderPanel* getPanel()
        {
            auto* window = dynamic_cast<Kovastrata2_freeAudioProcessorEditor*> (editor.get());
            auto* mainPanel = window != nullptr ? window->getMainPanel() : nullptr;
            return mainPanel != nullptr ? &mainPanel->getRackWindow().getRecorderPanel() : nullptr;
        }

    private:
        std::unique_ptr<juce::AudioProcessorEditor, CloseEditor> editor;
    };
}

GalleryPage makeRecorderPanelPage()
{
    return { "recorder-panel", [] (GalleryContext& context)
    {
        auto& data = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>().midiRecData;
        auto& state = context.host.getProcessorAs<Kovastrata2_freeAudioProcessor>().getValueTreeState();
        auto stage = std::make_unique<Stage> (560, 230, juce::Colour (0xff616263));

        auto& before = stage->place (std::make_unique<KovaQuilt2_RecorderPanel> (data), { 20, 20, 242, 170 },
                                     "before a take");
        before.attachParameters (state);

        auto& after = stage->place (std::make_unique<KovaQuilt2_RecorderPanel> (data), { 298, 20, 242, 170 },
                                    "after a one-bar take");
        after.attachParameters (state);
        recordTake (context.host, after);
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}

GalleryPage makeRecorderCountWindowPage()
{
    return { "recorder-count-window", [] (GalleryContext& context)
    {
        return std::unique_ptr<juce::Component> (std::make_unique<EditorCorner> (context.host));
    },
    [] (juce::Component& page)
    {
        // A missing link anywhere in this chain leaves the page unprepared and raises no error.
        if (auto* corner = dynamic_cast<EditorCorner*> (&page))
            if (auto* panel = corner->getPanel())
                if (auto* box = panel->getLengthKnob().showCountWindow())
                    if (auto* window = dynamic_cast<KovaRecLengCountWndw*> (box->getChildComponent (0)))
                        window->getEditor().setText ("16");
    }, true };
}
