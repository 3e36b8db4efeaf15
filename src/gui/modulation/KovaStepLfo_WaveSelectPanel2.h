#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_WaveformLooks.h"

#include <array>
#include "gui/kit/ParameterAttachments.h"

/** A wave of the palette: clicked it selects the wave, dragged it carries "steplfo" + its index
    onto the step row. The drag runs in the nearest drag container above the palette, which must
    hold the step row too (the step-LFO editor frame), or no step is ever found as a target. */
class WaveSelButton : public juce::TextButton
{
public:
    explicit WaveSelButton (int index) : waveIndex (index) {}

    /** The text a drag of this wave carries. */
    juce::String dragDescription() const { return "steplfo" + juce::String (waveIndex); }

    /** The container a drag runs in: the nearest one above the button, or null. */
    juce::DragAndDropContainer* findDragContainer() { return juce::DragAndDropContainer::findParentDragContainerFor (this); }

    void mouseDrag (const juce::MouseEvent&) override;

    const int waveIndex;
};

/** The step LFO's wave palette: 13 waves as a radio group over the unit's hidden wave selector.
    A click writes the wave parameter; host changes of it do not move the buttons. [message thread] */
class KovaStepLfo_WaveSelectPanel2 : public KovaStrata2_GuiBase
{
public:
    static constexpr int numWaves = 13;

    KovaStepLfo_WaveSelectPanel2();
    ~KovaStepLfo_WaveSelectPanel2() override;

    /** Binds the selector to waveId and lights the stored wave (13, the default, lights "Bias"). */
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& waveId);

    WaveSelButton& getButton (int k) noexcept { return *buttons[(size_t) k]; }
    juce::Slider& getWaveSelector() noexcept { return waveSelector; }
    int getSelectedWave() const noexcept { return selectedWave; }

    const juce::StringArray waveNames { "Sin",    "SinRev", "Tri",    "TriRev", "Up",     "Down",     "UpC1",
                                        "DownC1", "UpC2",   "DownC2", "RectUp", "RectDown", "Bias" };

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void layoutChildren() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SpinLockedShared<KovaMod2_CLAF_SLfoButton2> buttonLook;
    std::array<std::unique_ptr<WaveSelButton>, numWaves> buttons;
    std::array<juce::Rectangle<int>, numWaves> cells;
    int selectedWave = 0;
    juce::Slider waveSelector;
    std::unique_ptr<KovaSliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStepLfo_WaveSelectPanel2)
};
