#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/kit/laf/KovaCLAF_LinearSliders.h"
#include "gui/kit/laf/KovaCLAF_WaveformLooks.h"
#include "gui/kit/ParameterAttachments.h"

/** The eight waveform weights of a probability LFO as vertical bars with their wave icons. The
    bars ignore the mouse: the panel hands every press and drag to the bar under the pointer, so a
    drag across the row sets each bar it passes. [message thread] */
class KovaProbLFO_WaveProbSliderPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr int numBars = 8;

    explicit KovaProbLFO_WaveProbSliderPanel (int colourIndex);
    ~KovaProbLFO_WaveProbSliderPanel() override;

    /** Binds bar k - 1 to "mod" + N + "_plfo_wp" + k; the panel's id becomes "problfo1". */
    void attach (juce::AudioProcessorValueTreeState& state, int unitIndex);

    /** The first bar whose bounds hold the point, or null. */
    juce::Slider* sliderAt (juce::Point<int> p);

    juce::Slider& getBar (int i) noexcept { return *bars[(size_t) i]; }
    juce::Label& getBarLabel (int i) noexcept { return *labels[(size_t) i]; }
    juce::Slider* getDragTarget() const noexcept { return dragTarget; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;

private:
    void press (const juce::MouseEvent&, juce::Point<float> at);
    void release (const juce::MouseEvent&);

    SpinLockedShared<KovaMod2_CLAF_ProbLFO_ProbSlider> barLook;
    SpinLockedShared<KovaMod2_CLAF_WaveformLabel> labelLook;
    std::array<std::unique_ptr<juce::Slider>, numBars> bars;
    std::array<std::unique_ptr<juce::Label>, numBars> labels;
    juce::Slider* dragTarget = nullptr;
    /** A press and the drag that follows it: one action of the user's, whatever bars it sets. */
    KovaUserStroke stroke;
    std::array<juce::Rectangle<int>, numBars> barBounds, labelBounds;
    juce::OwnedArray<KovaSliderAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaProbLFO_WaveProbSliderPanel)
};
