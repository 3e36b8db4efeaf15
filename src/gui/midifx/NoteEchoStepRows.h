#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_LinearSliders.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/kit/ParameterAttachments.h"

/** What the three step rows share: eight elements placed in the columns the unit hands over
    (column k's x, column 1's width, the row's height), the first n of them enabled, on a plain
    dark fill. [message thread] */
template <typename Element>
class NoteEchoStepRow : public KovaStrata2_GuiBase
{
public:
    NoteEchoStepRow() { setOpaque (true); }

    /** Used from the next layout on. */
    void setStepColumns (const juce::Array<juce::Rectangle<int>>& newColumns) { columns = newColumns; }

    /** Elements 0 .. count - 1 enabled, the others disabled. */
    void setActiveStepCount (int count)
    {
        for (int k = 0; k < numSteps; ++k)
            elements[(size_t) k].setEnabled (k < count);
    }

    void paint (juce::Graphics& g) override { g.fillAll ((*themePalette)[117]); }

    void resized() override
    {
        const auto width = columns.isEmpty() ? 0 : columns.getReference (0).getWidth();

        for (int k = 0; k < numSteps; ++k)
            elements[(size_t) k].setBounds (columns[k].getX(), 0, width, juce::jmax (getHeight(), 0));
    }

    static constexpr int numSteps = 8;

protected:
    juce::Array<juce::Rectangle<int>> columns;

    /** The first element whose bounds hold the position, or none. */
    Element* elementAt (juce::Point<int> position)
    {
        for (auto& e : elements)
            if (e.getBounds().contains (position))
                return &e;

        return nullptr;
    }

    std::array<Element, numSteps> elements;
};

/** The echo velocities: eight vertical bars drawn by dragging across them. The bars ignore the
    mouse; the row hands each event to the bar under the pointer. [message thread] */
class NoteEcho_MsliderPanel : public NoteEchoStepRow<juce::Slider>
{
public:
    NoteEcho_MsliderPanel();
    ~NoteEcho_MsliderPanel() override;

    void attachSteps (juce::AudioProcessorValueTreeState& state);
    /** Forgets the bar being dragged without sending it a release. */
    void clearDragTarget();

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    juce::Slider& getBar (int k) noexcept { return elements[(size_t) juce::jlimit (0, 7, k)]; }
    juce::Slider* getDragTarget() const noexcept { return dragTarget; }
    juce::Range<int> getDragXRange() const noexcept { return { dragLeft, dragRight }; }

private:
    void release (const juce::MouseEvent&);

    SpinLockedShared<KovaCLAF_MSlider> laf;
    juce::Slider* dragTarget = nullptr;
    int dragLeft = 0, dragRight = 0;
    std::vector<std::unique_ptr<KovaSliderAttachment>> attachments;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_MsliderPanel)
};

/** The echo steps' on/off switches: a press inverts the toggle under the pointer (also a disabled
    one), and a drag along the row paints the toggles it enters to that new state. [message thread] */
class NoteEcho_Buttonx16 : public NoteEchoStepRow<juce::TextButton>
{
public:
    NoteEcho_Buttonx16();
    ~NoteEcho_Buttonx16() override;

    void attachSteps (juce::AudioProcessorValueTreeState& state);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::TextButton& getToggle (int k) noexcept { return elements[(size_t) juce::jlimit (0, 7, k)]; }

private:
    void leaveTarget();

    SpinLockedShared<KovaCLAF_NoteEchoOnOffButton> laf;
    juce::TextButton* pointerTarget = nullptr;
    bool paintState = false;
    const int dragTestHeight = 0;
    std::vector<std::unique_ptr<KovaButtonAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_Buttonx16)
};

/** The echo steps' timing shifts: eight small knobs; double-click or Alt-click gives 0. [message thread] */
class NoteEcho_StepShiftPanel : public NoteEchoStepRow<juce::Slider>
{
public:
    NoteEcho_StepShiftPanel();
    ~NoteEcho_StepShiftPanel() override;

    void attachSteps (juce::AudioProcessorValueTreeState& state);

    juce::Slider& getKnob (int k) noexcept { return elements[(size_t) juce::jlimit (0, 7, k)]; }

private:
    SpinLockedShared<KovaCLAF_NoteEchoNumbBox> laf;
    std::vector<std::unique_ptr<KovaSliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_StepShiftPanel)
};

/** The note echo's step area: velocity, on/off and shift rows over eight columns that the unit
    places. [message thread] */
class NoteEcho_StepCtrlPanel : public KovaStrata2_GuiBase
{
public:
    NoteEcho_StepCtrlPanel();

    void setStepColumns (const juce::Array<juce::Rectangle<int>>& columns);
    void setActiveStepCount (int count);
    /** Binds the rows, replacing earlier bindings. */
    void attachSteps (juce::AudioProcessorValueTreeState& state);
    void readSteps (const juce::ValueTree& unitTree);
    void resetSteps();
    void clearDragTarget() { velocityRow.clearDragTarget(); }

    void paint (juce::Graphics&) override;
    void resized() override;

    NoteEcho_MsliderPanel& getVelocityRow() noexcept { return velocityRow; }
    NoteEcho_Buttonx16& getOnOffRow() noexcept { return onOffRow; }
    NoteEcho_StepShiftPanel& getShiftRow() noexcept { return shiftRow; }

private:
    juce::Rectangle<float> backdrop;
    NoteEcho_MsliderPanel velocityRow;
    NoteEcho_Buttonx16 onOffRow;
    NoteEcho_StepShiftPanel shiftRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_StepCtrlPanel)
};
