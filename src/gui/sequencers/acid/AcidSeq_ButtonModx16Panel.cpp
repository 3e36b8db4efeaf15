/*
 * Builds the modulation slots for every step of the row, as units of four captioned slot pairs.
 * Captions, parameter base ids, labels and pairs share one index, so an entry moved in one table
 * must move in the other. The panel creates its units up front, then hands each its step number,
 * its cell and its scheme index.
 */
#include "gui/sequencers/acid/AcidSeq_ButtonModx16Panel.h"

#include "gui/sequencers/HexaColours.h"

namespace
{
    const std::array<const char*, AcidSeq_ButtonModUnit::numPairs> captions { "Oct", "Acc", "Sld", "Prob" };
    // The "Prob" caption stands beside the on/off parameter's slots.
    const std::array<const char*, AcidSeq_ButtonModUnit::numPairs> pairBaseIds { "seq_oct", "seq_acc", "seq_sld", "seq_on" };
}

AcidSeq_ButtonModUnit::AcidSeq_ButtonModUnit()
{
    const auto bg = themePalette->scheme (9, schemeIndex);

    for (size_t k = 0; k < labels.size(); ++k)
    {
        auto& label = labels[k];
        addAndMakeVisible (label);
        label.setText (captions[k], juce::dontSendNotification);
        label.setEditable (false);
        label.setLookAndFeel (&labelLaf.get());
        label.setJustificationType (juce::Justification::centred);
        label.setOpaque (true);

        // The array owns the pairs, and the pointer that add() returns is used just for the
        // set-up. The loop makes one pair per label, which the later loops to numPairs depend on.
        auto* pair = pairs.add (std::make_unique<KovaPairOfModKnobs> (true));
        addAndMakeVisible (pair);
        // Gives the pairs colours before the first applyColourScheme(), which then replaces both.
        pair->setBackgroundColour (bg);
        pair->setModKnobOutlineColour (hexa::darken (bg, 0.7692308f));
    }

    setOpaque (true);
}

AcidSeq_ButtonModUnit::~AcidSeq_ButtonModUnit()
{
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);
}

void AcidSeq_ButtonModUnit::attachParameters (juce::AudioProcessorValueTreeState& state, int step)
{
    // The step number goes directly after the base id, so step 3 binds the first pair to
    // "seq_oct3" and the last to "seq_on3".
    for (int k = 0; k < numPairs; ++k)
        pairs[k]->attachPairOfModKnobs (state, pairBaseIds[(size_t) k] + juce::String (step));
}

void AcidSeq_ButtonModUnit::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void AcidSeq_ButtonModUnit::resized()
{
    const auto Wi = juce::jmax (getWidth() - 4, 0);
    const auto Hi = juce::jmax (getHeight() - 2, 0);
    const auto g = juce::jmax (1, (int) ((float) Hi * 0.038f));
    const auto r = (int) ((float) Hi * 0.215f);
    const auto lw = juce::jmin ((int) ((float) Wi * 0.39f), Wi);
    const auto d = juce::jmin (1, Wi - lw);

    // Centres the four rows and three gaps in the inner height. A unit of 64 by 102 has Wi = 60
    // and Hi = 100, so r is 21, g is 3 and the rows start at y = 4, 28, 52 and 76. Labels are 23
    // wide from x = 2, pairs 36 wide from x = 26.
    auto y = 1 + (Hi - 4 * r - 3 * g) / 2;

    for (int k = 0; k < numPairs; ++k)
    {
        labels[(size_t) k].setBounds (2, y, lw, r);
        pairs[k]->setBounds (2 + lw + d, y, Wi - lw - d, juce::jmax (r, 0));
        y += r + g;
    }
}

void AcidSeq_ButtonModUnit::applyColourScheme()
{
    const auto bg = themePalette->scheme (9, schemeIndex);
    backgroundColour = bg.getARGB();

    for (int k = 0; k < numPairs; ++k)
    {
        labels[(size_t) k].setColour (juce::Label::backgroundColourId, bg);
        labels[(size_t) k].setColour (juce::Label::textColourId, themePalette->scheme (53, schemeIndex));
        pairs[k]->setBackgroundColour (bg);
        pairs[k]->setModKnobOutlineColour (themePalette->scheme (25, schemeIndex));
    }

    repaint();
}

//==============================================================================
AcidSeq_ButtonModx16Panel::AcidSeq_ButtonModx16Panel()
{
    for (auto& unit : units)
        addAndMakeVisible (unit);

    setOpaque (true);
}

void AcidSeq_ButtonModx16Panel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Steps count from 1 in the parameter ids and from 0 in the array, so unit 0 is bound to step
    // 1.
    for (int n = 1; n <= stepgrid::numSteps; ++n)
        units[(size_t) n - 1].attachParameters (state, n);
}

void AcidSeq_ButtonModx16Panel::resized()
{
    for (int i = 0; i < stepgrid::numSteps; ++i)
        units[(size_t) i].setBounds (cellFor (i));
}

void AcidSeq_ButtonModx16Panel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();

    for (auto& unit : units)
    {
        // Each unit looks up colours with its own index, so it is written before the unit's update
        // runs.
        unit.schemeIndex = schemeIndex;
        unit.applyColourScheme();
    }

    repaint();
}
