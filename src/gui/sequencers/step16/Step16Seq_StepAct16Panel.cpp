/*
 * Shows and edits what each step does, with the action held as a number in a slider that is not on
 * screen. A clicked action button writes its index into that slider, and the slider's change
 * callback lights the matching button, so clicks and outside changes of the value end in the same
 * display. The callback is installed by attach; before that the slider lights nothing. The row
 * below the unit code owns one unit per step and passes its size and colour scheme down to them.
 */
#include "gui/sequencers/step16/Step16Seq_StepAct16Panel.h"

#include "gui/sequencers/HexaColours.h"

namespace
{
    constexpr auto divMulTooltip = "Divide/Repeat action: This step will be divided/repeated";

    struct ActionEntry
    {
        const char* text;
        const char* tooltip;
        // A mask of juce::Button's connected-edge flags, naming the sides where the button touches
        // a neighbour.
        int edges;
    };

    using B = juce::Button;

    // The position in the table is the action value written to the slider, so reordering entries
    // changes what a stored value means. It also fixes the place in the grid: entries 0 to 3 fill
    // the left column and 4 to 7 the right, and the edges must agree with that. Entry 4, for
    // instance, tops the right column and so connects only left and below.
    const std::array<ActionEntry, Step16Seq_StepActUnit::numActions> actionTable {
        { { "x1", "Normal", B::ConnectedOnRight | B::ConnectedOnBottom },
          { "/2", divMulTooltip, B::ConnectedOnRight | B::ConnectedOnTop | B::ConnectedOnBottom },
          { "/3", divMulTooltip, B::ConnectedOnRight | B::ConnectedOnTop | B::ConnectedOnBottom },
          { "/4", divMulTooltip, B::ConnectedOnRight | B::ConnectedOnTop },
          { "M", "Mute", B::ConnectedOnLeft | B::ConnectedOnBottom },
          { "S", "Skip", B::ConnectedOnLeft | B::ConnectedOnTop | B::ConnectedOnBottom },
          { "<", "Reverse: The seqwuncer will change the running direction to backward after plays this step",
            B::ConnectedOnLeft | B::ConnectedOnTop | B::ConnectedOnBottom },
          { "R", "Reset: The sequencer back to the start step. This step will not be triggered.",
            B::ConnectedOnLeft | B::ConnectedOnTop } }
    };
}

Step16Seq_StepActUnit::Step16Seq_StepActUnit()
{
    // The hidden slider only carries the action and its binding; it is never a child.
    for (int e = 0; e < numActions; ++e)
    {
        auto& button = actionButtons[(size_t) e];
        const auto& entry = actionTable[(size_t) e];
        button.setButtonText (entry.text);
        button.setTooltip (entry.tooltip);
        button.setConnectedEdges (entry.edges);
        // JUCE applies a radio group among the children of one parent, so all units can share the
        // same id without switching each other's buttons off.
        button.setRadioGroupId (radioGroup);
        button.setClickingTogglesState (true);
        button.setLookAndFeel (&actButtonLaf.get());
        button.setOpaque (true);
        button.onClick = [this, e] { actionSlider.setValue (e, juce::sendNotificationSync); };
        addAndMakeVisible (button);
    }

    toggle.setClickingTogglesState (true);
    toggle.setLookAndFeel (&mulDivLaf.get());
    toggle.setOpaque (true);
    // This also runs on hover and press changes, which is harmless because it then writes the same
    // texts again.
    toggle.onStateChange = [this] { updateDivMulTexts(); };
    addAndMakeVisible (toggle);
    setOpaque (true);
}

Step16Seq_StepActUnit::~Step16Seq_StepActUnit()
{
    // The bindings go first, so no parameter change reaches the controls while they are being
    // taken down.
    actionAttachment.reset();
    toggleAttachment.reset();

    for (auto& button : actionButtons)
        button.setLookAndFeel (nullptr);

    toggle.setLookAndFeel (nullptr);
}

void Step16Seq_StepActUnit::lightFromSlider()
{
    // The clamp keeps the array index valid for any slider value: an unbound slider has JUCE's
    // default range of 0 to 10, and a value of 9 would light button 7.
    const auto index = juce::jlimit (0, numActions - 1, (int) actionSlider.getValue());
    // Switching one button on turns the rest of its radio group off. Without notification no
    // onClick runs, so lighting a button never writes back to the slider.
    actionButtons[(size_t) index].setToggleState (true, juce::dontSendNotification);
}

void Step16Seq_StepActUnit::updateDivMulTexts()
{
    const auto prefix = toggle.getToggleState() ? "x" : "/";

    // Only actions 1 to 3 carry a factor, which is one above the index: k = 1 reads "/2" or "x2".
    for (int k = 1; k <= 3; ++k)
        actionButtons[(size_t) k].setButtonText (prefix + juce::String (k + 1));
}

void Step16Seq_StepActUnit::attach (juce::AudioProcessorValueTreeState& state, int stepIndex)
{
    const auto n = juce::String (stepIndex + 1);

    auto newAction = makeAttachmentIfPresent<KovaSliderAttachment> (state, "step16_stepact" + n, actionSlider);
    actionAttachment = std::move (newAction);
    // On a first attach, a value set while binding arrives before this callback exists, hence the
    // direct call that follows.
    actionSlider.onValueChange = [this] { lightFromSlider(); };
    lightFromSlider();

    auto newToggle = makeAttachmentIfPresent<KovaButtonAttachment> (state, "step16_stepactdivmul" + n, toggle);
    toggleAttachment = std::move (newToggle);
    // A binding that leaves the toggle as it was sends no state change, so the texts are refreshed
    // here in any case.
    updateDivMulTexts();
}

void Step16Seq_StepActUnit::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void Step16Seq_StepActUnit::resized()
{
    const auto W = getWidth(), H = getHeight();
    // The grid gets the top 85 percent and the toggle the rest. With W = 45 and H = 90, top is 76,
    // each button is 21 by 18, and the grid starts at x = 1, y = 2; the toggle gets the remaining
    // 14 pixels.
    const auto top = juce::jmin (H, (int) ((float) H * 0.85f));
    const auto bw = juce::jmax (0, (int) ((float) W * 0.48f));
    const auto bh = juce::jmax (0, (int) ((float) top * 0.245f));
    const auto x = (int) ((double) (W - 2 * bw) / 2.0);
    const auto y = (int) ((double) (top - 4 * bh) / 2.0);

    for (int k = 0; k < numActions; ++k)
        actionButtons[(size_t) k].setBounds (x + (k / 4) * bw, y + (k % 4) * bh, bw, bh);

    const auto hb = juce::jmax (0, H - top);
    const auto m = (int) ((float) hb * 0.05f);
    toggle.setBounds (1, top + m, juce::jmax (0, W - 2), juce::jmax (0, hb - 2 * m));
}

void Step16Seq_StepActUnit::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();

    const auto colour = [this] (juce::TextButton& b, juce::Colour textOn)
    {
        b.setColour (juce::TextButton::buttonOnColourId, getAccentColour());
        b.setColour (juce::TextButton::buttonColourId, themePalette->scheme (33, schemeIndex));
        b.setColour (juce::TextButton::textColourOffId, themePalette->scheme (41, schemeIndex));
        b.setColour (juce::TextButton::textColourOnId, textOn);
    };

    for (auto& button : actionButtons)
        colour (button, themePalette->scheme (37, schemeIndex));

    colour (toggle, hexa::lighten (getAccentColour(), 0.8333333f));
    repaint();
}

//==============================================================================
Step16Seq_StepAct16Panel::Step16Seq_StepAct16Panel()
{
    for (auto& unit : units)
        addAndMakeVisible (unit);

    setOpaque (true);
}

void Step16Seq_StepAct16Panel::resized()
{
    for (int i = 0; i < stepgrid::numSteps; ++i)
    {
        auto r = cellFor (i);
        // One pixel is left free on each side of the cell, so a cell 40 wide holds a unit 38 wide.
        units[(size_t) i].setBounds (r.getX() + 1, 0, juce::jmax (0, r.getWidth() - 2), r.getHeight());
    }
}

void Step16Seq_StepAct16Panel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();

    for (auto& unit : units)
    {
        // The unit colours itself from its own schemeIndex, so the index must be set before the
        // call; otherwise it would take the previous scheme's colours.
        unit.schemeIndex = schemeIndex;
        unit.applyColourScheme();
    }

    repaint();
}
