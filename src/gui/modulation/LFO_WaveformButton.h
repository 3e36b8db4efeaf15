#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_WaveformLooks.h"
#include "gui/kit/ParameterAttachments.h"

/** The LFO's eight wave buttons in a 4 x 2 grid, one lit, on a hidden slider bound to the wave
    parameter. Every change asks the enclosing LFO panel for a new shape. [message thread] */
class LFO_WaveformButton : public KovaStrata2_GuiBase
{
public:
    static constexpr int numWaves = 8;

    LFO_WaveformButton();
    ~LFO_WaveformButton() override;

    /** Binds the hidden slider to id; nothing is bound when the state has no such parameter. */
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    int getCurrentIndex() const noexcept { return currentIndex; }
    juce::TextButton& getButton (int i) { return *buttons[(size_t) i]; }
    juce::Slider& getWaveSlider() noexcept { return waveSlider; }

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;
    void refreshColours() override;
    void layoutChildren() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::StringArray waveNames { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };

private:
    void requestShapeRender();

    SpinLockedShared<KovaCLAF_WaveformButton> buttonLook;
    int currentIndex = 0;
    std::array<std::unique_ptr<juce::TextButton>, numWaves> buttons;
    juce::Slider waveSlider;
    std::unique_ptr<KovaSliderAttachment> attachment;
    juce::Rectangle<int> innerArea;
    std::array<juce::Rectangle<int>, numWaves> cells;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFO_WaveformButton)
};
