#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_OtherRotaries.h"
#include "gui/modulation/DraggableItemBase.h"
#include "gui/kit/ParameterAttachments.h"

/** One continuous macro: a knob on "mod_macro" + (index + 1) and the drag item "Macro" + (index + 1).
    [message thread] */
class KovaQuilt2_MacroKnobUnit : public KovaStrata2_GuiBase
{
public:
    explicit KovaQuilt2_MacroKnobUnit (int index);
    ~KovaQuilt2_MacroKnobUnit() override;

    void attach (juce::AudioProcessorValueTreeState& state);

    juce::Slider& getKnob() noexcept { return knob; }
    DraggableItemBase& getDragItem() noexcept { return dragItem; }

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SpinLockedShared<KovaCLAF_MacroKnob> knobLook;
    const int index;
    DraggableItemBase dragItem;
    juce::Slider knob;
    std::unique_ptr<KovaSliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_MacroKnobUnit)
};

/** The four continuous macros "Macro1".."Macro4" in a row. [message thread] */
class KovaQuilt2_MacroKnobPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr int numUnits = 4;

    KovaQuilt2_MacroKnobPanel();

    void attach (juce::AudioProcessorValueTreeState& state);

    KovaQuilt2_MacroKnobUnit& getUnit (int i) { return *units[(size_t) i]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::array<std::unique_ptr<KovaQuilt2_MacroKnobUnit>, numUnits> units;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_MacroKnobPanel)
};

namespace modpanel
{
    /** The macro panels' fill and outline: word 5 + scheme, a faint white rounded frame. */
    void paintMacroPanel (juce::Graphics& g, juce::Component& panel, juce::Colour fill);

    /** The unit cells of a macro panel of width w and height h, 1 pixel apart and centred;
        extraTop drops one more pixel at the top (the knob panel). */
    std::array<juce::Rectangle<int>, 4> macroUnitCells (int w, int h, bool extraTop);
}
