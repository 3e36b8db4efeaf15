#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/resources/BipolarKnobNames.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/controls/KitSlider.h"

/** The main knob of a modulatable knob. It repaints when either slot's depth changes, so that
    the rings follow, and a bipolar knob snaps values near the middle to exactly 0.5. */
class FxKnob : public KitSlider,
               public juce::Value::Listener
{
public:
    FxKnob() = default;
    ~FxKnob() override;

    using juce::Slider::valueChanged;
    void valueChanged (juce::Value&) override { repaint(); }
    double snapValue (double attemptedValue, DragMode) override;

    /** The two slots' depth values; the owner makes them refer to the depth knobs' values. */
    std::array<juce::Value, 2> depthValues;

private:
    SpinLockedShared<BipolarKnobNames> bipolarNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxKnob)
};
