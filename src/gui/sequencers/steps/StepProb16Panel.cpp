/*
 * Sets up sixteen probability sliders once, then lets attachParameters tie them to numbered
 * parameters and layout place them in the owner's columns. Value bubbles need the host component
 * as their parent, so they are switched on separately, by a delayed call or on request. Shifting
 * goes through the sliders themselves, so whatever listens to them hears the new values.
 */
#include "gui/sequencers/steps/StepProb16Panel.h"

#include "gui/kit/KitHost.h"
#include "gui/sequencers/HexaColours.h"

StepProb16Panel::StepProb16Panel()
{
    for (auto& slider : sliders)
        setupSlider (slider, {});

    setTooltip (tooltipText);
    setOpaque (true);
}

StepProb16Panel::~StepProb16Panel()
{
    // The bindings go first, while the sliders they refer to are still intact; the sliders then
    // drop the look-and-feel before the panel's share of it is released.
    attachments.clear();

    for (auto& slider : sliders)
        slider.setLookAndFeel (nullptr);
}

void StepProb16Panel::setupSlider (juce::Slider& slider, const juce::String& name)
{
    addAndMakeVisible (slider);
    slider.setName (name);
    slider.setLookAndFeel (&probSliderLaf.get());
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // From 216 to 504 degrees, a sweep of 288 degrees; the last argument stops the drag at either
    // end instead of wrapping round.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, true);
    // A probability, also while no parameter holds the slider.
    slider.setRange (0.0, 1.0, 0.0);
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    slider.getProperties().set ("fontsize", 2.5);
    slider.setTooltip (tooltipText);
}

juce::String StepProb16Panel::probabilityText (double value)
{
    // Rounded down, so 0.999 still reads 99% and 100% appears only at a full 1.0.
    return "Prob " + juce::String ((juce::int64) std::floor (value * 100.0)) + "%";
}

void StepProb16Panel::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& baseId, double newNumber)
{
    // A second attach replaces the set: one slider never drives two ids.
    attachments.clear();

    // Parameter ids count from 1 and the array from 0: baseId + "1" drives sliders[0].
    for (int n = 1; n <= stepgrid::numSteps; ++n)
    {
        auto& slider = sliders[(size_t) n - 1];

        // Without an attachment the slider stays unbound but keeps its 0..1 range.
        if (auto attachment = makeAttachmentIfPresent<KovaSliderAttachment> (state, baseId + juce::String (n), slider))
            attachments.push_back (std::move (attachment));

        // Set after attaching, so that it replaces any text function the attachment installs.
        slider.textFromValueFunction = probabilityText;
        slider.setColour (juce::TooltipWindow::textColourId, themePalette->scheme (5, schemeIndex));
    }

    number = newNumber;

    // The host is looked up when the timer fires, so the panel may join its editor after this
    // call.
    popupsOffHover.start (1800, [this] { setPopups (false); });
}

void StepProb16Panel::setPopups (bool showOnHover)
{
    // Outside a host this leaves the popup settings as they were.
    if (auto* host = findHostComponent (*this))
        for (auto& slider : sliders)
            slider.setPopupDisplayEnabled (true, showOnHover, host, 2000);
}

void StepProb16Panel::enableValuePopups()
{
    if (sliders[0].getCurrentPopupDisplay() != nullptr)
        return;

    setPopups (true);
}

void StepProb16Panel::shiftSteps (int direction)
{
    // All values are read before any is written; shifting in place would overwrite a neighbour not
    // yet read. Direction 0 gives slider 0 the value of slider 1, and slider 15 the old value of
    // slider 0.
    std::array<double, stepgrid::numSteps> values {};

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = sliders[i].getValue();

    stepgrid::rotate (values, direction);

    for (size_t i = 0; i < values.size(); ++i)
        sliders[i].setValue (values[i], juce::sendNotification);
}

void StepProb16Panel::resized()
{
    const auto w0 = stepgrid::firstWidth (columns);
    // A width of 40 gives inset 2 and a 36-pixel slider; a width of 1 gives inset 1 and a slider
    // of width 0, not -1. The columns must be set before this runs, or every slider gets width 0.
    inset = juce::jmax (1, (int) ((float) w0 * 0.07f));

    for (int i = 0; i < stepgrid::numSteps; ++i)
    {
        const auto c = cellFor (i);
        sliders[(size_t) i].setBounds (c.getX() + inset, 0, juce::jmax (0, w0 - 2 * inset), c.getHeight());
    }
}

void StepProb16Panel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();
    const auto frame = themePalette->scheme (5, schemeIndex);

    for (auto& slider : sliders)
    {
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, hexa::lighten (frame, 0.8333333f));
        slider.setColour (juce::Slider::backgroundColourId, frame);
        slider.setColour (juce::Slider::trackColourId, getAccentColour());
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff202020));
    }

    repaint();
}
