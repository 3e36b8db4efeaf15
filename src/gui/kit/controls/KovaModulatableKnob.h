#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/KnobEasingTables.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/controls/FxKnob.h"
#include "gui/kit/controls/FxModKnob.h"
#include "gui/kit/laf/KovaCLAF_ModKnob.h"
#include "gui/kit/laf/KovaCLAF_RingKnob.h"
#include "gui/kit/ParameterAttachments.h"

/** The rotary control of a modulatable parameter P: a main knob bound to P and the two
    modulation slots bound to P's companions, laid out under the knob (normal or compact) or
    beside it. Each slot's eased depth reaches the main knob as its property "Mod1" or "Mod2",
    which the ring looks draw. [message thread] */
class KovaModulatableKnob : public KovaStrata2_GuiBase
{
public:
    KovaModulatableKnob();
    ~KovaModulatableKnob() override;

    /** Binds the main knob to id and the slots to id + "_modsrc1"/"_moddep1" and "_modsrc2"/"_moddep2". */
    void attachModulatableKnob (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    /** Sets "Mod" + (slot + 1) on the main knob to sign (d) x curve0 (|d|), then repaints it. */
    void publishModDepth (int slot, double depth);

    void setKnobName (const juce::String& name) { mainKnob.setName (name); }
    void setKnobTooltip (const juce::String& tooltip) { mainKnob.setTooltip (tooltip); }
    void setKnobMouseCursor (const juce::MouseCursor& newCursor) { mainKnob.setMouseCursor (newCursor); }
    void setBackgroundColour (juce::Colour);
    void setModKnobOutlineColour (juce::Colour);
    void setKnobOutlineColour (juce::Colour c) { mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, c); }
    /** 0: the ring colour of slot 1 (textBoxHighlightColourId); 1: of slot 2 (trackColourId). */
    void setKnobColour (int which, juce::Colour);
    void setCompactLayout();

    /** Main value, then both slots' depth and source to 0. These setters hand each value to its
        parameter at once, within the action of the user's that sets them. */
    void resetModulation (double value);
    /** 0 the main knob; 1 and 2 the depth of slot 0 and 1, only when that slot has a source. */
    void setPartValue (int part, double value);
    /** {slot 1 depth, slot 1 source, slot 0 depth, slot 0 source, main value}. */
    void getAllValues (double values[5]) const;
    void setAllValues (const double values[5]);

    void paint (juce::Graphics&) override;
    void resized() override;
    void enablementChanged() override;
    void layoutChildren() override;

    FxKnob& getMainKnob() noexcept { return mainKnob; }
    FxModKnob& getModSlot (int index) noexcept { return modSlots[(size_t) juce::jlimit (0, 1, index)]; }
    juce::Rectangle<int> getKnobArea() const noexcept { return knobArea; }
    juce::Rectangle<int> getSlotArea (int index) const { return slotAreas[index]; }

private:
    SpinLockedShared<KovaCLAF_FxKnob4> fxKnob4Laf;
    SpinLockedShared<KovaCLAF_FxKnobFlat> fxKnobFlatLaf;
    SpinLockedShared<KovaCLAF_ModKnob2> modKnob2Laf;
    SpinLockedShared<KnobEasingTables> easingTables;

public:
    /** 0: slots under the knob; any other value: slots stacked at its right. Set before the first layout. */
    int layoutMode = 0;

private:
    bool compactLayout = false;
    juce::Rectangle<int> knobArea;
    juce::Array<juce::Rectangle<int>> slotAreas;
    FxKnob mainKnob;
    std::array<FxModKnob, 2> modSlots;
    juce::Colour knobBackgroundColour { 0xff202020 };
    std::unique_ptr<KovaSliderAttachment> knobAttachment;

    void layoutUnder (int W, int H, int knobHeight, float stripShare, float marginShare);
    void layoutBeside (int W, int H);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaModulatableKnob)
};
