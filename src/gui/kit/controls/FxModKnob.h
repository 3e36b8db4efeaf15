#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_ModKnob.h"
#include "gui/kit/controls/KitSlider.h"
#include "gui/kit/ParameterAttachments.h"

/** One modulation slot of a parameter P: a small bipolar depth knob bound to P + "_moddepN" and a
    hidden source slider bound to P + "_modsrcN" (0 none, 1..4 modulation units, 5..12 macros).
    The source comes from the right-click menu, from dropping "Mod1".."Mod4" or "Macro1".."Macro8",
    or from the owner. [message thread] */
class FxModKnob : public KovaStrata2_GuiBase,
                  public juce::DragAndDropTarget
{
public:
    /** The depth knob: a right click opens the slot's source menu; a detent at +0.5 depth. */
    class PopupSlider : public KitSlider
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
        double snapValue (double attemptedValue, DragMode) override;
    };

    FxModKnob();
    ~FxModKnob() override;

    /** Binds the depth knob and the source slider, refreshes, and brings a depth without a
        source back to 0: the plug-in's own set, no edit of the user's (the slot only appears). */
    void attachModSlot (juce::AudioProcessorValueTreeState& state, const juce::String& sourceParamId,
                        const juce::String& depthParamId);

    /** Label, colours, cursor and the owning knob's ring colour, from the current source. It
        only shows: a source the host or a restore changed leaves the depth as it is, since a
        depth without a source modulates nothing and is not drawn. */
    void refreshModSlot();

    /** Opens the source menu inside the editor; nothing when disabled or outside an editor. */
    void showModSourceMenu();
    /** The source menu: "Clear" 1, "Mod Unit 1".."Mod Unit 4" 2..5, "Macro 1".."Macro 8" 6..13. */
    static juce::PopupMenu buildModSourceMenu();
    /** What a menu result does: r != 0 sets source r - 1; 0 (dismissed) changes nothing. */
    void applyModSourceMenuResult (int result);

    void setBackgroundColour (juce::Colour);
    void setOutlineColour (juce::Colour);

    bool hasSource() const { return sourceSlider.getValue() > 0.0; }
    double getSource() const { return sourceSlider.getValue(); }
    /** Sets the source as a preset or the owner chooses it: without one, the depth returns to 0.
        The parameters take the values at once, within the action that sets them. */
    void setSource (double source);
    /** Sets the source as the user chooses it (a drop, the menu): an action of its own, and an
        edit gesture on the source's parameter, within which the source, and a depth it clears,
        are set. */
    void chooseSource (double source);
    /** Sets the depth at once, as a preset or the owner sets it. */
    void setDepth (double depth) { depthKnob.setValue (depth, juce::sendNotificationSync); }
    double getDepth() const { return depthKnob.getValue(); }
    /** Depth 0, then source 0, at once. */
    void clear();

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;

    /** The drag descriptions a slot accepts; index i stands for source i + 1. */
    static const juce::StringArray& getSourceNames();
    /** The label of a source, "" outside 0..12. */
    static juce::String labelFor (int source);

    static constexpr auto depthTooltip = "Mod depth of this parameter, right click/drag&drop to assign a mod source";

    PopupSlider& getDepthKnob() noexcept { return depthKnob; }

private:
    SpinLockedShared<KovaCLAF_ModKnob3> modKnob3Laf;
    SpinLockedShared<KovaCLAF_ModKnob2> modKnob2Laf;

public:
    /** 0 for the first slot of the owning control, 1 for the second; set by the owner. */
    int slotIndex = 0;

private:
    PopupSlider depthKnob;
    KitSlider sourceSlider;
    juce::Colour slotBackgroundColour { 0xff000000 };
    juce::Colour slotOutlineColour { 0xff909090 };
    juce::Colour assignedTextBoxColour { 0xff303030 };
    std::array<juce::Colour, 5> sourceColours;
    std::unique_ptr<KovaSliderAttachment> depthAttachment;
    std::unique_ptr<KovaSliderAttachment> sourceAttachment;
    juce::RangedAudioParameter* sourceParameter = nullptr;
    juce::RangedAudioParameter* depthParameter = nullptr;
    KovaValueTreeHandler* handler = nullptr;

    /** Brings the depth back to 0 through its knob when the slot has no source. */
    void clearDepthWithoutSource();
    /** Brings the depth parameter back to 0 when the slot has no source, as the plug-in's own
        set rather than the user's. */
    void clearDepthParameterWithoutSource();
    /** The source into the slider, notifying its attachment as said; then what it shows, and the
        depth it clears. */
    void applySource (double source, juce::NotificationType notification);

    void setupModKnobChild (juce::Slider& slider, const juce::String& name, const juce::String& tooltip, juce::Colour trackColour);
    /** The colour a hovering source lights the slot in: its colour brightened by 0.3. */
    juce::Colour dragHighlightFor (int nameIndex) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModKnob)
};
