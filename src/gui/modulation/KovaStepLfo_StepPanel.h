#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/kit/OneShotTimer.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_LinearSliders.h"

#include <array>
#include "gui/kit/ParameterAttachments.h"

/** A step's amplitude slider: a vertical slider that knows its step. */
class IndexSlider : public juce::Slider
{
public:
    explicit IndexSlider (int stepIndex) : index (stepIndex) {}

    const int index;
};

/** The step LFO's step row: 16 amplitude bars drawing each step's wave scaled by its amplitude,
    edited by pressing and dragging across the row (locked steps stay), wave drops from the palette
    ("steplfo" + k; with Shift held every unlocked step the pointer crosses takes the wave), and a
    LED on the playing step. It keeps the "stepwave" tree that presets carry. [message thread] */
class KovaStepLfo_StepPanel : public KovaStrata2_GuiBase,
                              public juce::DragAndDropTarget,
                              public juce::SettableTooltipClient
{
public:
    static constexpr int numSteps = 16;
    static constexpr int numWaves = 13;

    KovaStepLfo_StepPanel();
    ~KovaStepLfo_StepPanel() override;

    /** Binds step i's wave slider to waveId + i and its amplitude slider to ampId + i (i = 1..16). */
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& waveId, const juce::String& ampId);

    /** Builds the tree when needed, then stores each step's amplitude and wave. */
    void writeState();
    /** Applies a "stepwave" tree read from a preset or the clipboard; bad values fall back or are
        limited to the controls' ranges. */
    void readState (const juce::ValueTree& tree);
    /** A fresh "stepwave" tree at the defaults, which becomes the member tree. */
    void createStateTree();
    juce::ValueTree getStateTree() const { return stateTree; }

    /** Rotates waves and amplitudes one step inside the window start .. start + size (wrapping):
        direction 0 towards the window's first step, any other towards its last. */
    void shiftSteps (int direction, int start, int size);

    /** The wave that a drag description carries, or -1 when it is not one of the palette's. */
    int waveOfDescription (const juce::var& description) const;

    IndexSlider& getAmpSlider (int step) noexcept { return *ampSliders[(size_t) step]; }
    juce::Slider& getWaveSlider (int step) noexcept { return waveSliders[(size_t) step]; }
    juce::Label& getLed() noexcept { return led; }
    int getCurrentStep() const noexcept { return currentStep; }
    const std::array<juce::Rectangle<int>, numSteps>& getStepCells() const noexcept { return stepCells; }

    /** The lock row's copy of the locks; a locked step ignores edits, drops and randomize. */
    std::array<bool, numSteps> lockFlags {};

    /** Follows the unit's current step; the frame points it at the record's Value. */
    juce::Value currentStepValue;

    void connectHook() override;
    void refreshColours() override;
    void layoutChildren() override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value&) override;
    void enablementChanged() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

protected:
    /** Whether Shift is down now; read at the moment of each drag move. */
    virtual bool isShiftHeld() const;

private:
    IndexSlider* stepAt (juce::Point<int> p) const;
    void pressStep (const juce::MouseEvent& e, juce::Point<int> at);
    void endGesture (const juce::MouseEvent& e);
    void setWaveAt (const SourceDetails&);
    void setSuffix (int step, int wave);
    void fadeGhostFrom (juce::Rectangle<int> bounds);
    void colourLed (juce::Label&, juce::uint8 alpha);
    bool connectedInEditor() const;

    SpinLockedShared<KovaMod2_CLAF_StepLedLabel> ledLook;
    SpinLockedShared<KovaMod2_CLAF_WaveSlider> sliderLook;

    std::array<std::unique_ptr<IndexSlider>, numSteps> ampSliders;
    std::array<juce::Slider, numSteps> waveSliders;
    juce::Label ledGhost, led;
    int currentStep = 0;
    juce::ComponentAnimator animator;
    std::array<juce::Rectangle<int>, numSteps> stepCells;
    IndexSlider* currentSlider = nullptr;
    /** A press and the drag that follows it over the bars, or a wave dragged over the steps:
        one action of the user's, whatever it sets. */
    KovaUserStroke stroke;

    juce::ValueTree stateTree;
    juce::StringArray dragDescriptions;
    juce::OwnedArray<KovaSliderAttachment> attachments;
    OneShotTimer delayedConnect;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStepLfo_StepPanel)
};
