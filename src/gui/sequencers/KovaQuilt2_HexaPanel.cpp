/*
 * Assembles the sequencer's editor from seven child components and passes parameters, sizes and
 * colours down to them. The engine's position goes straight to the hexagon, and this class keeps
 * no copy. resized() also builds the divider path that paint() strokes, so the lines follow the
 * layout.
 */
#include "gui/sequencers/KovaQuilt2_HexaPanel.h"

#include "gui/sequencers/HexaColours.h"
#include "gui/kit/KitLayout.h"

namespace
{
    using kit::trunc;
}

KovaQuilt2_HexaPanel::KovaQuilt2_HexaPanel (juce::Value& enginePosition)
    : hexagon (enginePosition)
{
    for (auto* child : std::initializer_list<juce::Component*> { &stepAction, &centerStepAction, &stepOctave, &hexagon,
                                                                 &trigProbBox, &slurProbBox, &accProbBox })
        addAndMakeVisible (child);

    setOpaque (true);
}

void KovaQuilt2_HexaPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Call this once: the weight groups add new attachments on every call and do not drop the old
    // ones.
    trigProbBox.box.attachModulatableNumbBox (state, "hexa_trigprob");
    slurProbBox.box.attachModulatableNumbBox (state, "hexa_slurprob");
    accProbBox.box.attachModulatableNumbBox (state, "hexa_accprob");

    for (int n = 1; n <= HexaSeq_HexaPanel::numCells; ++n)
        hexagon.getKnob (n - 1).attachModulatableKnob (state, "hexa_pitch" + juce::String (n));

    for (auto* group : { &stepAction, &centerStepAction, &stepOctave })
        group->attachParameters (state);
}

void KovaQuilt2_HexaPanel::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
    g.setColour (hexa::darken (getBackgroundColour(), 0.7407407f));
    g.strokePath (dividers, juce::PathStrokeType (1.0f));
}

void KovaQuilt2_HexaPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The hexagon takes the shorter side as its width, which makes it square when the panel is
    // wider than high. At 1000 by 400 it starts at x = 600, and the left area Wl is 598 wide.
    const auto S = juce::jmin (w, h);
    hexagon.setBounds (w - S, 0, S, h);

    const auto Wl = (w - S) - juce::jmin (2, w - S);
    const auto topH = juce::jmin (trunc ((float) h * 0.8f), h);
    // The path outlives each layout, so without the clear every resize would add two more lines to
    // the old ones.
    dividers.clear();
    dividers.addLineSegment ({ (float) (w - S), 0.0f, (float) (w - S), (float) h }, 0.5f);
    dividers.addLineSegment ({ 0.0f, (float) topH, (float) Wl, (float) topH }, 0.5f);

    const auto dy = trunc ((float) topH * 0.06f);
    const auto hT = juce::jmax (0, topH - 2 * dy);
    // The outer groups get equal shares and the centre group the rest: Wl = 598 gives 173, 252 and
    // 173. The margins m and e, here 8 and 12, then come off inside those shares.
    const auto w1 = juce::jmin (trunc ((float) Wl * 0.29f), Wl);
    const auto w3 = juce::jmin (w1, Wl - w1);
    const auto mid = Wl - w1 - w3;
    const auto m = juce::jmax (1, trunc ((float) w1 * 0.05f));
    const auto e = trunc ((float) mid * 0.05f);

    stepAction.setBounds (juce::jmin (w1, m), dy, w1 - juce::jmin (w1, m), hT);
    stepOctave.setBounds (w1 + mid, dy, w3 - juce::jmin (w3, m), hT);
    centerStepAction.setBounds (w1 + e, dy, juce::jmax (0, mid - 2 * e), hT);

    auto bottom = juce::Rectangle<int> (0, topH, Wl, h - topH);
    bottom.removeFromTop (1);
    bottom = bottom.reduced (1, trunc ((float) bottom.getHeight() * 0.07f));
    bottom.removeFromTop (trunc ((float) bottom.getHeight() * 0.1f));

    const auto W = bottom.getWidth();
    const auto bw = juce::jmax (0, trunc ((float) W * 0.16f));
    const auto gap = trunc ((float) W * 0.08f);
    // Centres the three boxes with their gaps. With W = 596, bw is 95 and gap 47, so the boxes
    // start at x = 109, 251 and 393.
    const auto x0 = bottom.getX() + trunc ((float) (W - 3 * bw - 2 * gap) / 2.0f);

    trigProbBox.setBounds (x0, bottom.getY(), bw, bottom.getHeight());
    slurProbBox.setBounds (trigProbBox.getRight() + gap, bottom.getY(), bw, bottom.getHeight());
    accProbBox.setBounds (slurProbBox.getRight() + gap, bottom.getY(), bw, bottom.getHeight());
}

void KovaQuilt2_HexaPanel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();

    for (auto* child : std::initializer_list<KovaStrata2_GuiBase*> { &hexagon, &stepAction, &centerStepAction, &stepOctave,
                                                                     &trigProbBox, &slurProbBox, &accProbBox })
    {
        // The index has to reach the child first, because its applyColourScheme() reads its own
        // schemeIndex and would otherwise pick the previous scheme's colours.
        child->schemeIndex = schemeIndex;
        child->applyColourScheme();
    }

    repaint();
}
