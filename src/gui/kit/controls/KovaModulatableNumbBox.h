#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/controls/FxModKnob.h"
#include "gui/kit/laf/KovaCLAF_ModKnob.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/controls/KitSlider.h"
#include "gui/kit/ParameterAttachments.h"

/** A number box for a parameter P with one or two modulation slots at its right. Both slots are
    always built; only the first slotCount are shown, laid out and attached. [message thread] */
class KovaModulatableNumbBox : public KovaStrata2_GuiBase
{
public:
    explicit KovaModulatableNumbBox (juce::String name = "----", int slotCount = 2);
    ~KovaModulatableNumbBox() override;

    /** Binds the box to id and slot 0 (and slot 1 when there are two) to id's companions. */
    virtual void attachModulatableNumbBox (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    /** Dresses the box in the rounded min/max look instead of the plain one. */
    void applyLookAndFeel();
    void setBackgroundColour (juce::Colour);
    void setModKnobOutlineColour (juce::Colour);
    /** Box value, then both slots' depth and source to 0. These setters hand each value to its
        parameter at once, within the action of the user's that sets them. */
    void resetModulation (double value);
    /** 0 the box; 1, 2 the depths of slot 0, 1; 3, 4 their sources (refreshed); others nothing. */
    void setPartValue (int part, double value);

    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;

    juce::Slider& getNumberBox() noexcept { return numberBox; }
    FxModKnob& getModSlot (int index) noexcept { return modSlots[(size_t) juce::jlimit (0, 1, index)]; }
    juce::Rectangle<int> getBoxArea() const noexcept { return boxArea; }
    const juce::Array<juce::Rectangle<int>>& getSlotAreas() const noexcept { return slotAreas; }

private:
    SpinLockedShared<KovaCLAF_NumbBoxSliderNoLabel> numbBoxLaf;
    SpinLockedShared<KovaCLAF_MinMaxNumbBoxSlider> minMaxNumbBoxLaf;
    SpinLockedShared<KovaCLAF_ModKnob2> modKnob2Laf;

    juce::Rectangle<int> boxArea;
    juce::Array<juce::Rectangle<int>> slotAreas;
    KitSlider numberBox;
    std::array<FxModKnob, 2> modSlots;
    juce::String boxName;
    int slotCount;
    juce::Colour knobBackgroundColour { 0xff202020 };
    std::unique_ptr<KovaSliderAttachment> knobAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaModulatableNumbBox)
};

/** The two modulation slots of a parameter whose own control is a button or a menu: side by
    side or stacked. [message thread] */
class KovaPairOfModKnobs : public KovaStrata2_GuiBase
{
public:
    explicit KovaPairOfModKnobs (bool sideBySide);

    /** Slot 0 to id + "_modsrc1"/"_moddep1", slot 1 to id + "_modsrc2"/"_moddep2". */
    void attachPairOfModKnobs (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    void setModKnobOutlineColour (juce::Colour);
    void setBackgroundColour (juce::Colour);

    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;

    FxModKnob& getModSlot (int index) noexcept { return modSlots[(size_t) juce::jlimit (0, 1, index)]; }
    const juce::Array<juce::Rectangle<int>>& getSlotAreas() const noexcept { return slotAreas; }

private:
    SpinLockedShared<KovaCLAF_ModKnob2> modKnob2Laf;
    const bool sideBySide;
    juce::Array<juce::Rectangle<int>> slotAreas;
    std::array<FxModKnob, 2> modSlots;
    juce::Colour knobBackgroundColour { 0xff202020 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaPairOfModKnobs)
};
