#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/modulation/KovaStepLfo_ControlTarget.h"
#include "gui/modulation/KovaStepLfo_PresetMenuHandler.h"
#include "gui/modulation/KovaStepLfo_WaveSelectPanel2.h"

class StepLfoParams;

/** The "SLFO" tab of a unit editor: the wave palette, the step row, the lock, on/off and rate rows
    and the control panel. It binds them to the unit's parameters and carries what spans the rows:
    randomize or clear one row over the window (Start .. Start + Size, wrapping), shift every row
    inside it, dim the steps outside it, answer the record's randomize trigger and show the preset
    menu. The palette's drags run in this frame, the one container that holds the step row they
    are dropped on. [message thread] */
class KovaMod_StepLfoPanel : public KovaStepLfo_PresetMenuHandler,
                             public KovaStrata2_GuiBase,
                             public juce::DragAndDropContainer,
                             public KovaStepLfo_ControlTarget
{
public:
    explicit KovaMod_StepLfoPanel (StepLfoParams* record);
    ~KovaMod_StepLfoPanel() override;

    /** Binds every row to "mod" + (unitIndex + 1) + its suffixes; ids the state lacks stay unbound. */
    void attach (juce::AudioProcessorValueTreeState& state, int unitToBind);

    /** A draw in min .. max: uniform when amount is exactly 1, else current moved by up to
        amount x (max - min) either way, limited to min .. max. */
    static float randomInRange (juce::Random& random, float current, float amount, float min, float max);

    /** The window's first step and its size (steps after the first), from Start and Size. */
    int windowStart();
    int windowSize();

    StepLfoParams* getRecord() const noexcept { return record; }
    KovaStepLfo_WaveSelectPanel2& getWavePalette() noexcept { return wavePalette; }
    KovaStepLfo_StepPanel& getStepPanel() noexcept { return stepPanel; }
    KovaStepLfo_LockButtonPanel& getLockPanel() noexcept { return lockPanel; }
    KovaStepLfo_StepRatePanel& getRatePanel() noexcept { return ratePanel; }
    KovaStepLfo_StepOnOffPanel& getOnOffPanel() noexcept { return onOffPanel; }
    KovaStepLfo_ControlPanel& getControlPanel() noexcept { return controlPanel; }
    /** The source of the value draws; tests seed it. */
    juce::Random& getValueSource() noexcept { return valueSource; }

    // KovaStepLfo_ControlTarget
    StepCells getStepCells() const override { return stepPanel.getStepCells(); }
    void randomizeRow (int row, bool randomize, float amount) override;
    void shiftSteps (int direction) override;
    void showPresetMenu() override;
    void restartWindowTimer() override;
    void setStepRateMode (int mode) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void connectHook() override { stepPanel.connectHook(); }
    void refreshColours() override { triggerAsyncUpdate(); }
    void layoutChildren() override;
    void handleAsyncUpdate() override;
    void timerCallback (int timerID) override;
    void valueChanged (juce::Value&) override;

    static constexpr int windowTimerId = 0;
    static constexpr int windowDelayMs = 60;

protected:
    /** The menu and its alerts belong to this frame. */
    juce::Component& getPresetOwner() override { return *this; }

private:
    void dimOutsideWindow();
    void randomizeStep (int row, int step, bool randomize, float amount, bool locked);
    void shiftOnOff (int start, int size, int k);
    void shiftRates (int start, int size, int k);
    void shiftLocks (int start, int size, int k);

    KovaStepLfo_WaveSelectPanel2 wavePalette;
    juce::Rectangle<int> paletteArea, stepArea, lockArea, onOffArea, rateArea, controlArea;
    juce::Random coinSource { 1 }, valueSource { 1 };
    StepLfoParams* const record;
    juce::Value trigger, amountValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMod_StepLfoPanel)
};
