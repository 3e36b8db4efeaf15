/*
 * Declares the note echo panel, which owns its step area, knobs, labels and toggle together with
 * their parameter bindings. A caller constructs it with the unit's data and then binds it once the
 * parameter state is at hand; the overrides let the rack reset, restore, enable and lay it out
 * like its other units. The order of the members matters, since it fixes the order of their
 * destruction.
 */
#pragma once

#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/midifx/KovaMidiFxPanelBase.h"
#include "gui/midifx/NoteEchoStepRows.h"
#include "gui/kit/ParameterAttachments.h"

class MidiFxNoteEchoData;

/** The note echo unit: the step area over "Delay" (synced in sixteenths, or free in
    milliseconds, as Sync says), "Offset", "Repeat" (which sets how many steps are active) and
    "Pitch". [message thread] */
class KovaMidiFX_NoteEcho : public KovaMidiFxPanelBase
{
public:
    explicit KovaMidiFX_NoteEcho (MidiFxNoteEchoData& data);
    ~KovaMidiFX_NoteEcho() override;

    /** Binds everything, replacing earlier bindings. */
    void attachNoteEchoUnit (juce::AudioProcessorValueTreeState& state);

    void resetUnit() override;
    /* Called when the panel is folded or unfolded; ends a drag target in the step area. */
    void minimiseChanged() override;
    void readUnitState (const juce::ValueTree& unitTree) override;
    void setUnitEnabled (bool on) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    NoteEcho_StepCtrlPanel& getStepArea() noexcept { return stepArea; }
    juce::Slider& getSyncedDelayKnob() noexcept { return syncedDelayKnob; }
    juce::Slider& getFreeDelayKnob() noexcept { return freeDelayKnob; }
    juce::TextButton& getSyncToggle() noexcept { return syncToggle; }
    juce::Slider& getOffsetKnob() noexcept { return offsetKnob; }
    juce::Slider& getRepeatKnob() noexcept { return repeatKnob; }
    juce::Slider& getPitchKnob() noexcept { return pitchKnob; }
    /** 0 "Delay", 1 "Offset", 2 "Repeat", 3 "Pitch". */
    juce::Label& getLabel (int i) noexcept;
    juce::Rectangle<float> getBodyPaintArea() const noexcept { return bodyPaintArea; }

private:
    void setupEchoKnob (juce::Slider& knob, const juce::String& name);
    void installTexts();
    void showDelayKnobForSync();

    /* Declared ahead of the controls, so these shared styles are released after the controls that
       point to them. */
    SpinLockedShared<KovaCLAF_MinMaxNumbBoxSlider> numbBoxLaf;
    SpinLockedShared<KovaCLAF_SyncButton> syncLaf;
    /* Written by resized() and read by paint(); a minimised panel keeps the value of its last full
       layout. */
    juce::Rectangle<float> bodyPaintArea;
    NoteEcho_StepCtrlPanel stepArea;
    juce::Label delayLabel;
    /* Two sliders on the same spot, each with its own parameter and range; sync decides which is
       visible. */
    juce::Slider syncedDelayKnob, freeDelayKnob;
    juce::TextButton syncToggle { "Sync" };
    juce::Label offsetLabel;
    juce::Slider offsetKnob;
    juce::Label repeatLabel;
    juce::Slider repeatKnob;
    juce::Label pitchLabel;
    juce::Slider pitchKnob;
    /* The bindings come after the controls, so they would be destroyed first even without the
       explicit clearing in the destructor. */
    std::vector<std::unique_ptr<KovaSliderAttachment>> knobAttachments;
    std::unique_ptr<KovaButtonAttachment> syncAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_NoteEcho)
};
