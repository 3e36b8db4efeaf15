#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/laf/KovaCLAF_EditorButtons.h"
#include "gui/kit/resources/SpinLockedShared.h"

/** One snapshot button. Held for more than 200 ms and dragged, it drags "snap" + its number
    through the nearest enclosing drag container; dropped on another snapshot button, it asks
    whether to copy its snapshot there. [message thread] */
class SnapButtonBase : public juce::TextButton,
                       public juce::DragAndDropContainer,
                       public juce::DragAndDropTarget
{
public:
    static constexpr int numSnapshots = 12;
    /** A press must be held longer than this before a drag may start. */
    static constexpr juce::int64 holdBeforeDragMs = 200;

    explicit SnapButtonBase (int index);

    int getIndex() const noexcept { return index; }

    /** "snap" + index + 1. */
    juce::String getDragDescription() const { return dragDescriptions[index]; }

    /** Whether the event comes from a press held long enough for a drag. */
    static bool holdAllowsDrag (const juce::MouseEvent&) noexcept;

    void mouseDrag (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    /** The copy question shown by a drop: the content of its call-out box. */
    class KovaConfirmWndw : public juce::Component
    {
    public:
        struct Colours
        {
            juce::Colour background, text, button, buttonOn, buttonTextOff, buttonTextOn;
        };

        KovaConfirmWndw (int source, int target, SnapButtonBase* targetButton, const juce::String& text, Colours);
        ~KovaConfirmWndw() override;

        /** OK (copy true) copies the source snapshot onto the target; both then close the box. */
        void choose (bool copy);

        juce::TextButton& getOkButton() noexcept { return okButton; }
        juce::TextButton& getCancelButton() noexcept { return cancelButton; }
        const juce::String& getQuestion() const noexcept { return questionText; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        SpinLockedShared<KovaCLAF_FlatButton> flatButtonLaf;
        juce::Rectangle<int> textArea, windowBounds;
        juce::Array<juce::Rectangle<int>> buttonRects;
        const juce::String questionText;
        const Colours colours;
        juce::TextButton okButton { "OK" }, cancelButton { "Cancel" };
        const int sourceIndex, targetIndex;
        juce::Component::SafePointer<SnapButtonBase> target;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaConfirmWndw)
    };

protected:
    /** Starts the drag through the container; a seam, since a drag needs a real pointer. */
    virtual void startSnapDrag (juce::DragAndDropContainer& container, const juce::String& description);

private:
    int indexOfDescription (const SourceDetails&) const;

    const int index;
    juce::StringArray dragDescriptions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapButtonBase)
};
