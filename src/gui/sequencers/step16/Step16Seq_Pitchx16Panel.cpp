/*
 * Shows a vertical pitch bar and a note label per step and lets one mouse stroke set several bars.
 * The bars ignore the mouse, so the row receives the events, finds the bar through the rectangles
 * stored by resized, and forwards each event in that bar's coordinates. swipeTarget remembers the
 * bar being served between events; when a drag reaches another bar, the old one gets a mouseUp and
 * the new one a mouseDown.
 */
#include "gui/sequencers/step16/Step16Seq_Pitchx16Panel.h"

#include "gui/sequencers/HexaColours.h"

Step16Seq_Pitchx16Panel::Step16Seq_Pitchx16Panel()
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.setKnobName ("Pitch");
        knob.setCompactLayout();
        auto& bar = knob.getMainKnob();
        bar.setLookAndFeel (&stepSliderLaf.get());
        // The row forwards the bars' mouse; the slots below keep their own.
        knob.setInterceptsMouseClicks (false, true);
        bar.setInterceptsMouseClicks (false, false);
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        knob.setKnobTooltip ("Set the step pitch value");
        pitchrow::setPitchRange (knob);

        pitchrow::setupNoteLabel (*this, noteLabels[i], pitchLabelLaf.get());
    }

    setTooltip ("Set the step pitch value");
    setOpaque (true);
}

Step16Seq_Pitchx16Panel::~Step16Seq_Pitchx16Panel()
{
    // Undoes the constructor's look-and-feel setup, as a component must not be left pointing to a
    // look-and-feel that has been destroyed.
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].getMainKnob().setLookAndFeel (nullptr);
        noteLabels[i].setLookAndFeel (nullptr);
    }
}

void Step16Seq_Pitchx16Panel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int n = 1; n <= stepgrid::numSteps; ++n)
    {
        // Parameter names count from 1, the arrays from 0: "step16_pitch1" drives knobs[0].
        auto& knob = knobs[(size_t) n - 1];
        knob.attachModulatableKnob (state, "step16_pitch" + juce::String (n));
        pitchrow::followPitch (*this, knob, noteLabels[(size_t) n - 1]);
    }
}

void Step16Seq_Pitchx16Panel::resized()
{
    const auto H = juce::jmax (0, getHeight());
    const auto w0 = stepgrid::firstWidth (columns);
    // Before the owner has set the columns there is no first one to read, and the gap falls back
    // to its 2 px minimum.
    const auto colH = columns.isEmpty() ? 0 : columns.getReference (0).getHeight();
    // The bars take the top 83 % and the labels the rest. With H = 155 and 400 px columns, kh is
    // 128 and the gap 7, so a bar spans y 7 to 128 and its label starts at 129, 26 px high.
    const auto kh = juce::jmin (H, (int) ((float) H * 0.83f));
    const auto gap = juce::jmin (juce::jmax (2, (int) ((float) colH * 0.019f)), kh);

    knobRects.clearQuick();

    for (int i = 0; i < stepgrid::numSteps; ++i)
    {
        const auto x = stepgrid::columnX (columns, i);
        knobRects.add ({ x, gap, w0, juce::jmax (0, kh - gap) });
        knobs[(size_t) i].setBounds (knobRects.getLast());
        noteLabels[(size_t) i].setBounds (x + 1, kh + 1, juce::jmax (0, w0 - 2), juce::jmax (0, H - kh - 1));
    }

    centreY = H / 2;
    leftLimit = knobRects.getFirst().getX() + 1;
    // A rectangle does not contain its right edge, so one pixel less keeps a clamped drag inside
    // the last bar.
    rightLimit = knobRects.getLast().getRight() - 1;
}

void Step16Seq_Pitchx16Panel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        pitchrow::colourKnob (knobs[i], *themePalette, schemeIndex, hexa::lighten (themePalette->scheme (13, schemeIndex), 0.45454544f));
        pitchrow::colourNoteLabel (noteLabels[i], *themePalette, schemeIndex);
    }

    repaint();
}

//==============================================================================
juce::Slider* Step16Seq_Pitchx16Panel::barAt (juce::Point<int> p)
{
    // Tests the bar rectangles only, so a point between two columns or on a note label gives null.
    for (int i = 0; i < knobRects.size(); ++i)
        if (knobRects.getReference (i).contains (p))
            return &knobs[(size_t) i].getMainKnob();

    return nullptr;
}

void Step16Seq_Pitchx16Panel::forward (juce::Slider& bar, const juce::MouseEvent& e,
                                       void (juce::Component::*handler) (const juce::MouseEvent&))
{
    // In the bar's coordinates: forwarding the row's event unchanged would misread y.
    (bar.*handler) (e.getEventRelativeTo (&bar));
}

void Step16Seq_Pitchx16Panel::mouseEnter (const juce::MouseEvent& e)
{
    swipeTarget = barAt (e.getPosition());

    if (swipeTarget != nullptr)
    {
        forward (*swipeTarget, e, &juce::Component::mouseEnter);
        swipeTarget->repaint();
    }
}

void Step16Seq_Pitchx16Panel::mouseDown (const juce::MouseEvent& e)
{
    // Looked up again, because the pointer may have crossed to another bar since mouseEnter.
    swipeTarget = barAt (e.getPosition());

    if (swipeTarget != nullptr)
        forward (*swipeTarget, e, &juce::Component::mouseDown);
}

void Step16Seq_Pitchx16Panel::mouseDrag (const juce::MouseEvent& e)
{
    // Only x chooses the bar: y is fixed at the row's middle, so a stroke that strays above or
    // below still hits, and x is held between the outer bars. The inner jmax keeps the limits in
    // order when the row has no width.
    auto* hit = barAt ({ juce::jlimit (leftLimit, juce::jmax (leftLimit, rightLimit), e.x), centreY });

    // Between two bars nothing is sent, and the current bar stays the target until another is
    // reached.
    if (hit == nullptr)
        return;

    if (hit == swipeTarget)
    {
        forward (*hit, e, &juce::Component::mouseDrag);
        return;
    }

    // Closes the old bar's drag before the next begins, so a slider gets its mouseDown and mouseUp
    // in pairs. There is no old bar when the press began beside the bars.
    if (swipeTarget != nullptr)
        forward (*swipeTarget, e, &juce::Component::mouseUp);

    forward (*hit, e, &juce::Component::mouseDown);
    swipeTarget = hit;
}

void Step16Seq_Pitchx16Panel::mouseUp (const juce::MouseEvent& e)
{
    if (swipeTarget != nullptr)
        forward (*swipeTarget, e, &juce::Component::mouseUp);

    swipeTarget = nullptr;
}

void Step16Seq_Pitchx16Panel::mouseExit (const juce::MouseEvent& e)
{
    if (swipeTarget != nullptr)
        forward (*swipeTarget, e, &juce::Component::mouseExit);

    swipeTarget = nullptr;
}
