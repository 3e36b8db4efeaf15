#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/KovaUserAction.h"
#include "gui/kit/controls/FxModKnob.h"
#include "gui/kit/laf/KovaCLAF_LinearSliders.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/kit/controls/KitSlider.h"
#include "gui/kit/ParameterAttachments.h"

/** A titled row of vertical weight bars of one Hexa weight group, each with a column label and a
    modulation slot below it. The bars take no clicks themselves: the row forwards presses and
    sweeps to the bar under the pointer, so dragging across the row sets each bar it crosses to
    the pointer's height. All seven columns are built; only the first count are shown and bound.
    [message thread] */
class HexaSeq_MSlider : public KovaStrata2_GuiBase
{
public:
    static constexpr int maxColumns = 7;

    /** count: the columns shown (1..7); kind: 0 Step Action, 1 Center Step Action, 2 Step Octave. */
    HexaSeq_MSlider (int count, int kind);
    ~HexaSeq_MSlider() override;

    /** Binds bar c - 1 to base + c and its slot to base + c + "_modsrc1" / "_moddep1" for the
        shown columns; base is "hexa_stepact", "hexa_centerstepact" or "hexa_stepoct" by kind. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** The bar whose column holds the point (left and top inclusive), or null. */
    juce::Slider* findColumnAt (juce::Point<int> point);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    /** What the row forwards works on: half the height, the top of the bars, and the inner left
        and right edges of the first and last bar. */
    struct Row
    {
        int midY = 0, rowTop = 0, rowLeft = 0, rowRight = 0;
    };

    int getCount() const noexcept { return count; }
    const Row& getRow() const noexcept { return row; }
    juce::Label& getTitle() noexcept { return title; }
    juce::Label& getColumnLabel (int i) noexcept { return columnLabels[(size_t) juce::jlimit (0, maxColumns - 1, i)]; }
    juce::Slider& getBar (int i) noexcept { return bars[(size_t) juce::jlimit (0, maxColumns - 1, i)]; }
    FxModKnob& getSlot (int i) noexcept { return slots[(size_t) juce::jlimit (0, maxColumns - 1, i)]; }

private:
    SpinLockedShared<KovaCLAF_ProbLFO_ProbSlider> barLaf;
    SpinLockedShared<KovaCLAF_HexaMsliderLabel> columnLabelLaf;
    SpinLockedShared<KovaCLAF_SecLabel3> titleLaf;

    const int count, kind;
    juce::Array<juce::Rectangle<int>> columnRects;
    juce::Label title;
    std::array<juce::Label, maxColumns> columnLabels;
    std::array<KitSlider, maxColumns> bars;
    std::array<FxModKnob, maxColumns> slots;
    Row row;
    juce::Slider* current = nullptr;
    /** A press and the sweep that follows it: one action of the user's, whatever bars it sets. */
    KovaUserStroke stroke;
    juce::OwnedArray<KovaSliderAttachment> attachments;

    /** The event at the same x with y counted from the top of the bars (never above it). */
    juce::MouseEvent toBar (const juce::MouseEvent&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HexaSeq_MSlider)
};
