#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/TwoValueSliderAttachment.h"
#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/kit/laf/KovaMod2_CLAF_Buttons.h"
#include "gui/modulation/KovaProbLFO_WaveDispPanel.h"
#include "gui/modulation/KovaProbLFO_WaveProbSliderPanel.h"
#include "gui/kit/ParameterAttachments.h"

class ProbLfoParams;

/** The "PLFO" tab of a unit editor: the eight waveform weights, the rate and phase ranges that a
    new cycle draws from, the output trace, and Rate, Sync, Phase, Invert, Square and Saturate.
    [message thread] */
class KovaMod_ProbLfoPanel : public KovaStrata2_GuiBase
{
public:
    explicit KovaMod_ProbLfoPanel (ProbLfoParams* record);
    ~KovaMod_ProbLfoPanel() override;

    /** Binds every control to "mod" + (unitIndex + 1) + its suffix; ids the state lacks stay unbound. */
    void attach (juce::AudioProcessorValueTreeState& state, int unitIndex);

    /** Range 0 (rate) or 1 (phase) on or off: slider enabled and opaque, or disabled at alpha 0.38. */
    void setRangeEnabled (int range, bool on);
    /** Rewrites the two value texts of a range. */
    void updateRangeLabels (int range, bool on);
    /** The Rate box shows a division with Sync on, Hz without; the rate range's texts follow. */
    void syncClicked();

    /** The value text of one end of the rate range, free running ("0.01Hz") or synced ("16/1"). */
    static juce::String rateRangeText (double v, bool synced);
    /** The value text of one end of the phase range: "005%". */
    static juce::String phaseRangeText (double v);

    enum Toggle { sync, invert, square, saturate, numToggles };

    juce::Slider& getRangeSlider (int range) noexcept { return rangeSlider[(size_t) range]; }
    juce::TextButton& getRangePower (int range) noexcept { return rangePower[(size_t) range]; }
    juce::Label& getRangeCaption (int range) noexcept { return rangeCaption[(size_t) range]; }
    juce::Label& getRangeValue (int i) noexcept { return rangeValue[(size_t) i]; }
    juce::Label& getGridCaption (int i) noexcept { return gridCaption[(size_t) i]; }
    juce::Slider& getRateBox() noexcept { return rateBox; }
    juce::Slider& getPhaseBox() noexcept { return phaseBox; }
    juce::TextButton& getToggle (Toggle t) noexcept { return toggles[(size_t) t]; }
    KovaProbLFO_WaveDispPanel& getTrace() noexcept { return trace; }
    KovaProbLFO_WaveProbSliderPanel& getWeights() noexcept { return *weights; }
    int getDividerX() const noexcept { return dividerX; }

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void connectHook() override { trace.connectHook(); }
    void setBaseColour (const juce::Colour& c) override { baseColour = c.getARGB(); }
    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;

private:
    juce::Colour panelBackground() const { return (*themePalette)[5 + schemeIndex]; }
    juce::Colour unitColour() const { return (*themePalette)[94]; }
    juce::Colour stateColour (bool on) const { return on ? unitColour().brighter (0.2f) : unitColour().darker (0.5f); }
    void setupRange (int range);
    void setupBox (juce::Slider&, const juce::String& name);
    void setupToggle (juce::TextButton&, const juce::String& text, const juce::String& tooltip);
    void setupLabel (juce::Label&, const juce::String& text);

    SpinLockedShared<KovaMod2_CLAF_ParamLabel> labelLook;
    SpinLockedShared<KovaCLAF_LfoButton> toggleLook;
    SpinLockedShared<KovaMod2_CLAF_NumbBoxSlider> boxLook;
    SpinLockedShared<KovaMod2_CLAF_PowerButton> powerLook;

    std::array<juce::Rectangle<int>, 6> gridCaptionBounds, gridControlBounds;
    std::array<juce::Rectangle<int>, 2> rangeSliderBounds, rangePowerBounds, rangeCaptionBounds;
    std::array<juce::Rectangle<int>, 4> rangeValueBounds;
    juce::Rectangle<int> weightBounds, traceBounds;
    juce::Path divider;
    int dividerX = 0;

    std::array<juce::Slider, 2> rangeSlider;
    std::array<juce::TextButton, 2> rangePower;
    std::array<juce::Label, 6> gridCaption;
    std::array<juce::Label, 2> rangeCaption;
    std::array<juce::Label, 4> rangeValue;
    juce::Slider rateBox, phaseBox;
    std::array<juce::TextButton, numToggles> toggles;
    KovaProbLFO_WaveDispPanel trace;
    std::unique_ptr<KovaProbLFO_WaveProbSliderPanel> weights;

    juce::OwnedArray<KovaSliderAttachment> sliderAttachments;
    juce::OwnedArray<TwoValueSliderAttachment> rangeAttachments;
    juce::OwnedArray<KovaButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMod_ProbLfoPanel)
};
