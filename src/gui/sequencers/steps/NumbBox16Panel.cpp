/*
 * Holds a row of modulatable number boxes and moves their contents between steps. A shift copies
 * every step's value and modulation out of the controls, rotates the copies and writes them back
 * through the same controls. The number given to attachParameters is only kept for getNumber and
 * plays no part in the binding.
 */
#include "gui/sequencers/steps/NumbBox16Panel.h"

#include "gui/sequencers/HexaColours.h"

NumbBox16Panel::NumbBox16Panel (const juce::String& caption, const juce::String& tooltip)
    : name (caption)
{
    for (int i = 0; i < stepgrid::numSteps; ++i)
    {
        auto* box = boxes.add (std::make_unique<KovaModulatableNumbBox> (caption, 1));
        addAndMakeVisible (box);
        box->getNumberBox().setTooltip (tooltip);
    }

    setOpaque (true);
}

void NumbBox16Panel::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& baseId, double newNumber)
{
    for (int n = 1; n <= stepgrid::numSteps; ++n)
        boxes[n - 1]->attachModulatableNumbBox (state, baseId + juce::String (n));

    number = newNumber;
}

void NumbBox16Panel::shiftSteps (int direction)
{
    // What moves as one unit in a shift, so a step's modulation stays with its value.
    struct Step
    {
        double value, source, depth;
    };

    std::array<Step, stepgrid::numSteps> steps {};

    // The snapshot must be complete before the first write, or a box could pass on a value it had
    // just received.
    for (size_t i = 0; i < steps.size(); ++i)
    {
        auto& box = *boxes[(int) i];
        steps[i] = { box.getNumberBox().getValue(), box.getModSlot (0).getSource(), box.getModSlot (0).getDepth() };
    }

    stepgrid::rotate (steps, direction);

    for (size_t i = 0; i < steps.size(); ++i)
    {
        auto& box = *boxes[(int) i];
        auto& slot = box.getModSlot (0);
        box.getNumberBox().setValue (steps[i].value, juce::sendNotification);
        slot.setSource (steps[i].source);
        slot.refreshModSlot();
        // The depth is written last, so nothing the source change or the refresh does during its
        // call can overwrite it.
        slot.setDepth (steps[i].depth);
    }
}

void NumbBox16Panel::resized()
{
    for (int i = 0; i < stepgrid::numSteps; ++i)
        boxes[i]->setBounds (cellFor (i));
}

void NumbBox16Panel::applyColourScheme()
{
    const auto background = themePalette->scheme (9, schemeIndex);
    backgroundColour = background.getARGB();

    for (auto* box : boxes)
    {
        box->setBackgroundColour (background);
        box->setModKnobOutlineColour (themePalette->scheme (25, schemeIndex));
        auto& numberBox = box->getNumberBox();
        numberBox.setColour (juce::Slider::textBoxOutlineColourId, hexa::darken (background, 0.6756757f));
        numberBox.setColour (juce::Slider::textBoxTextColourId, themePalette->scheme (21, schemeIndex));
    }

    repaint();
}
