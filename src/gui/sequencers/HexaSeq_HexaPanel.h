#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_OtherRotaries.h"
#include "gui/kit/laf/KovaCLAF_SequencerButtons.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/sequencers/HexaSeq_Knob.h"

/** The Hexa sequencer's square display: the seven cells as circles on a hexagon around the
    centre, a pitch knob in each, a numbered badge under each, the step LED on the badge of the
    cell the engine plays, and the "R" button that randomises or clears the pitches. Cell 0 is the
    centre, 1 the top cell, then clockwise. The lines, circles and digits are drawn into a cached
    image on resize; painting draws that image. [message thread] */
class HexaSeq_HexaPanel : public KovaStrata2_GuiBase
{
public:
    /** The "R" button: a left press randomises the pitches, a right press clears them. It never
        shows a pressed state and never fires a click. */
    class KovaRndRstButton : public juce::TextButton
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
    };

    static constexpr int numCells = 7;

    /** Follows the engine's current cell through a Value that refers to enginePosition's source. */
    explicit HexaSeq_HexaPanel (juce::Value& enginePosition);
    ~HexaSeq_HexaPanel() override;

    /** Names the seven knobs' notes again, after the display scale or the sequencer mode changed. */
    void updatePitchNames();

    /** 0 randomises the seven pitches to 0..11; 1 clears them and their modulation. Goes to the
        processor of the editor above the Hexa sequencer panel; outside one it does nothing. */
    void randomizeHexaPitches (int mode);

    /** Draws the static picture for these cells into a new image and swaps it in. */
    void renderHexagon (const juce::Array<juce::Rectangle<float>>& cells);

    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;
    /** Moves the LED to the engine's cell, or hides it for -1; ignored while not showing. */
    void valueChanged (juce::Value&) override;

    /** Knob N - 1 is bound to "hexa_pitch" N; the index is clamped to the cells. */
    HexaSeq_Knob& getKnob (int cell) noexcept { return knobs[(size_t) juce::jlimit (0, numCells - 1, cell)]; }
    juce::Label& getStepLed() noexcept { return stepLed; }
    KovaRndRstButton& getRandomButton() noexcept { return randomButton; }
    const juce::Array<juce::Rectangle<float>>& getCellRects() const noexcept { return cellRects; }
    const juce::Array<juce::Rectangle<float>>& getBadgeRects() const noexcept { return badgeRects; }
    juce::Image getCachedImage() const;

private:
    SpinLockedShared<KovaCLAF_HexaKnob> hexaKnobLaf;
    SpinLockedShared<KovaCLAF_HexaStepLedLabel> stepLedLaf;
    SpinLockedShared<KovaCLAF_RcButton2> rcButtonLaf;

    juce::Array<juce::Rectangle<float>> cellRects, badgeRects;
    std::array<HexaSeq_Knob, numCells> knobs;
    juce::Label stepLed;
    KovaRndRstButton randomButton;
    juce::Image cachedImage;
    juce::Value position;
    juce::CriticalSection imageLock;

    void layOutCells (float w, float h);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HexaSeq_HexaPanel)
};
