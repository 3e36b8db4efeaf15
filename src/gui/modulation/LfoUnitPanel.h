#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/controls/FxKnob.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_LinearSliders.h"
#include "gui/kit/laf/KovaCLAF_OtherRotaries.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/modulation/LFO_WaveformButton.h"
#include "gui/modulation/LfoWaveDisplay.h"
#include "gui/kit/ParameterAttachments.h"

class LfoParams;

/** The "LFO" tab of a unit editor: wave, Rate (with Sync), Phase, Offset, Jitter, Width, Smooth,
    Invert, Square and Saturate on the unit's "mod" + N + "_lfo_..." parameters, and the shape with
    the running phase. Timer 0 (10 ms, one-shot) re-renders the shape after a change; timer 1
    (60 ms) polls the engine's phase while the panel shows. [message thread] */
class LfoUnitPanel : public KovaStrata2_GuiBase
{
public:
    explicit LfoUnitPanel (LfoParams* params);
    ~LfoUnitPanel() override;

    /** Binds every control to "mod" + (unitIndex + 1) + its suffix; ids the state lacks stay unbound. */
    void attach (juce::AudioProcessorValueTreeState& state, int unitIndex);

    /** The Rate popup: the synced division with Sync on, else the rate the engine plays. */
    juce::String rateText (double value) const;

    /** The free rate's text for a 0..1 setting: the engine's rate, three decimals cut, "Hz". */
    static juce::String freeRateText (double value);

    /** The drawn shape's settings, read from the controls. */
    LfoShapeSettings getShapeSettings() const;

    void timerCallback (int timerId) override;
    void visibilityChanged() override;
    void layoutChildren() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    enum Knob { rate, phase, offset, jitter, width, smooth, numKnobs };
    enum Toggle { sync, invert, square, saturate, numToggles };

    FxKnob& getKnob (Knob k) noexcept { return *knobs[(size_t) k]; }
    juce::TextButton& getToggle (Toggle t) noexcept { return *toggles[(size_t) t]; }
    juce::Label& getWidthLabel() noexcept { return widthLabel; }
    LFO_WaveformButton& getWaveformChooser() noexcept { return waveChooser; }
    LfoWaveDispPanel& getDisplay() noexcept { return display; }

private:
    void setupRotary (FxKnob&, const juce::String& name, const juce::String& tooltip);
    void setupToggle (juce::TextButton&, const juce::String& text, const juce::String& tooltip);
    void setupWidthSlider();
    void pollPhase();
    void requestShapeRender() { startTimer (0, 10); }

    SpinLockedShared<KovaCLAF_FlatKnob> knobLook;
    SpinLockedShared<KovaCLAF_LfoButton> toggleLook;
    SpinLockedShared<KovaCLAF_SliderLabel> labelLook;
    SpinLockedShared<KovaCLAF_SmthSlider> smoothLook;
    SpinLockedShared<KovaCLAF_HoriSlider> widthLook;

    juce::Array<juce::Rectangle<int>> toggleRow, knobRow;
    juce::Rectangle<int> displayBounds, chooserBounds, widthBounds, labelBounds, smoothBounds;

    LFO_WaveformButton waveChooser;
    std::array<std::unique_ptr<FxKnob>, numKnobs> knobs;
    std::array<std::unique_ptr<juce::TextButton>, numToggles> toggles;
    juce::Label widthLabel;
    LfoWaveDispPanel display;

    const juce::StringArray knobCaptions { "Rate", "Phase", "Offset", "Jitter" };
    const juce::StringArray toggleCaptions { "Sync", "Phi", "Exp", "Sat" };

    juce::OwnedArray<KovaSliderAttachment> sliderAttachments;
    juce::OwnedArray<KovaButtonAttachment> buttonAttachments;
    LfoParams* params = nullptr;
    juce::Value phaseValue;
    float lastPhase = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoUnitPanel)
};
