/*
 * Builds the snapshot chainer's controls, binds them to the plug-in's parameters and lays them
 * out. The constructor only styles and shows the children; attachParameters then gives them their
 * values and makes the size box drive how many steps the step panel treats as active. resized
 * computes one list of cell rectangles and hands it to both the step panel and the position strip,
 * so the two rows share their columns.
 */
#include "KovaQuilt2_SnapChainerMainPanel.h"

#include "gui/editor/TabPanelBuildingBlocks.h"

KovaQuilt2_SnapChainerMainPanel::KovaQuilt2_SnapChainerMainPanel (juce::Value& position)
    : positionStrip ((*themePalette)[5 + schemeIndex], juce::Colour (0xffbbbbbb), position)
{
    setUpPanelToggleButton (*this, powerToggle, powerLaf.get(), "Power", "Set the snapshot chainer on/off");
    setUpPanelNumberBox (*this, sizeBox, numbBoxLaf.get(), "Chainer Size");
    sizeBox.setTooltip ("Set the step size of snapshot chainer");
    setUpPanelNumberBox (*this, incrementBox, numbBoxLaf.get(), "Chainer StepInc");
    incrementBox.setTooltip ("Set the step increments interval of snapshot chainer");
    setUpPanelLabelCentred (*this, titleLabel, labelLaf.get(), "Snapshot Chainer");
    setUpPanelLabelCentred (*this, sizeLabel, labelLaf.get(), "Step Size");
    setUpPanelLabelCentred (*this, incrementLabel, labelLaf.get(), "Step Inc Every");

    addAndMakeVisible (stepPanel);
    addAndMakeVisible (positionStrip);
    setOpaque (true);
}

KovaQuilt2_SnapChainerMainPanel::~KovaQuilt2_SnapChainerMainPanel()
{
    // setLookAndFeel takes no ownership, so once the bindings are gone each control is detached
    // from the shared looks it was given in the constructor.
    powerAttachment.reset();
    boxAttachments.clear();

    for (juce::Component* c : { (juce::Component*) &titleLabel, (juce::Component*) &sizeLabel, (juce::Component*) &incrementLabel,
                                (juce::Component*) &powerToggle, (juce::Component*) &sizeBox, (juce::Component*) &incrementBox })
        c->setLookAndFeel (nullptr);
}

void KovaQuilt2_SnapChainerMainPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    using SliderAttachment = KovaSliderAttachment;

    stepPanel.attachParameters (state);
    powerAttachment = std::make_unique<KovaButtonAttachment> (state, "snapshot_chainer_onoff", powerToggle);
    boxAttachments.push_back (std::make_unique<SliderAttachment> (state, "snapshot_chainer_size", sizeBox));
    boxAttachments.push_back (std::make_unique<SliderAttachment> (state, "snapshot_chainer_stepinc", incrementBox));

    // The handler is installed only after the attachments exist, so a value they have already put
    // in the box reaches the step panel through this direct call.
    stepPanel.setActiveSteps ((int) sizeBox.getValue());
    sizeBox.onValueChange = [this] { stepPanel.setActiveSteps ((int) sizeBox.getValue()); };
    // The box counts from zero: value 0 reads "1" and value 7 reads "8". setActiveSteps receives
    // the raw value, not the number shown.
    sizeBox.textFromValueFunction = [] (double v) { return juce::String ((int) v + 1); };
    // The value is an exponent offset by two: 0 reads "4 step" and 2 reads "16 step".
    incrementBox.textFromValueFunction = [] (double v) { return juce::String (1 << ((int) v + 2)) + " step"; };
}

void KovaQuilt2_SnapChainerMainPanel::paint (juce::Graphics& g)
{
    // The panel is opaque, so it has to cover its whole area itself.
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void KovaQuilt2_SnapChainerMainPanel::resized()
{
    const auto IW = juce::jmax (0, getWidth() - 2);
    const auto IH = juce::jmax (0, getHeight() - 2);

    // The lower 60% holds the strip and the steps, the rest the control row. With IH = 103, B is
    // 61, T 42, S 9 and Tr 40, and lowerTop is 43.
    const auto B = (int) (0.6 * IH);
    const auto lowerTop = 1 + IH - B;
    const auto T = IH - B;
    const auto S = (int) (0.15 * B);
    const auto Tr = T - juce::jmin (T, juce::jmax (1, (int) (0.05 * T)));

    const auto P = juce::jmin ((int) (1.5 * Tr), IW);
    powerToggle.setBounds (2, 2, juce::jmax (0, P - 2), juce::jmax (0, Tr - 2));
    // From here x is the next free pixel and rem the width left. Each fraction applies to what the
    // earlier controls left over, so the order of these blocks matters, and capping at rem keeps
    // rem from going negative.
    auto rem = IW - P;
    auto x = 1 + P;

    auto g = juce::jmin ((int) (0.5 * Tr), rem);
    rem -= g;
    x += g;

    auto w = juce::jmin ((int) (0.26 * rem), rem);
    rem -= w;
    titleLabel.setBounds (x, 1, w - (int) (0.2 * w), Tr);
    x += w;

    w = juce::jmin ((int) (0.23 * rem), rem);
    rem -= w;
    g = juce::jmin ((int) (0.15 * Tr), w);
    sizeLabel.setBounds (x + g, 1, w - g, Tr);
    x += w;

    // The box is sized from the label's final width, so sizeLabel must have its bounds first.
    w = juce::jmin ((int) (0.7 * sizeLabel.getWidth()), rem);
    rem -= w;
    g = juce::jmin (1, w);
    sizeBox.setBounds (x + g, 1, w - g, Tr);
    x += w;

    w = juce::jmin ((int) (0.58 * rem), rem);
    rem -= w;
    g = juce::jmin ((int) (0.18 * Tr), w);
    incrementLabel.setBounds (x + g, 1, w - g, Tr);
    x += w;

    w = juce::jmin ((int) (0.85 * rem), rem);
    g = juce::jmin (1, w);
    incrementBox.setBounds (x + g, 1, w - g, Tr);

    const auto c = juce::jmax (0, (int) (0.062 * IW));
    // Centres sixteen cells of truncated width: with IW = 805, c is 49, the cells take 784 and x0
    // is 10.
    const auto x0 = (int) (0.5 * (IW - 16 * (int) (0.062 * IW)));
    cellRects.clearQuick();

    for (int i = 0; i < KovaQuilt2_ChainerStepPanel::numSteps; ++i)
        cellRects.add ({ x0 + i * c, 1, c, juce::jmax (0, B - S - 2) });

    // The cells are handed over before setBounds, so a resized() it triggers finds the new ones.
    // Both children start at x = 1 with width IW, which keeps the shared cells aligned.
    stepPanel.cellRects = cellRects;
    stepPanel.setBounds (1, lowerTop + S, IW, B - S);
    positionStrip.setCellRects (cellRects);
    positionStrip.setBounds (1, lowerTop + 1, IW, juce::jmax (0, S - 2));
}
