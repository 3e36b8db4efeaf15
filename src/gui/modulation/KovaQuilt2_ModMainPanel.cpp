/*
 * Assembles the modulation page and feeds its level bars. A timer polls the shared display values
 * and passes them to the unit strips, so nothing has to call the panel when a level changes.
 * Binding to parameters is a separate step, attachAll, which forwards the state to every child
 * panel. The children are placed by resized from proportions of the panel's size.
 */
#include "gui/modulation/KovaQuilt2_ModMainPanel.h"

#include "common/EventRecords.h"

KovaQuilt2_ModMainPanel::KovaQuilt2_ModMainPanel (juce::ValueTree uiState, ModDisplayValues* values)
    : macroButtons (std::move (uiState)),
      displayValues (values)
{
    for (int i = 0; i < numUnits; ++i)
        unitPanels[(size_t) i] = std::make_unique<KovaQuilt2_ModUnitPanel> (i);

    macroKnobs.setOpaque (true);

    for (auto& strip : unitPanels)
        addAndMakeVisible (*strip);

    addAndMakeVisible (macroKnobs);
    addAndMakeVisible (macroButtons);

    setOpaque (true);
    // Started last, as the callback dereferences the strips.
    startTimer (0, 40);
}

// Stops the callback before the strips it uses are destroyed.
KovaQuilt2_ModMainPanel::~KovaQuilt2_ModMainPanel()
{
    stopTimer (0);
}

void KovaQuilt2_ModMainPanel::attachAll (juce::AudioProcessorValueTreeState& state)
{
    for (auto& strip : unitPanels)
        strip->attach (state);

    macroKnobs.attach (state);
    macroButtons.attach (state);
}

void KovaQuilt2_ModMainPanel::timerCallback (int)
{
    // Without a source the bars keep the level they have.
    if (displayValues == nullptr)
        return;

    std::array<float, numUnits> levels {};

    // Takes all four values in one pass before any bar is updated, so the readings lie close
    // together.
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = displayValues->values[i].load();

    for (size_t i = 0; i < levels.size(); ++i)
        unitPanels[i]->getLevelBar().setLevel (levels[i]);
}

void KovaQuilt2_ModMainPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

// Strips share the left 42 % and macros the right 58 %. At W = 1020, L = 591 and Wl = 429: the
// strips are 101 wide at 2, 110, 218 and 326, the knobs cover 434 to 756, and the buttons take 761
// to 1020.
void KovaQuilt2_ModMainPanel::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto k = (int) ((float) H * 0.012f);
    const auto bandY = k;
    const auto bandH = juce::jmax (0, H - 2 * k);

    const auto L = juce::jmin (W, (int) ((float) W * 0.58f));
    const auto Wl = W - L;
    const auto u = (int) ((float) Wl * 0.236f);
    const auto g = (int) ((float) Wl * 0.018f);
    const auto x0 = (int) ((float) (Wl - 4 * u - 3 * g) * 0.5f);

    // Empties the list but keeps its storage; without this each resize would append four more
    // slots.
    unitSlots.clearQuick();

    for (int i = 0; i < numUnits; ++i)
        unitSlots.add ({ x0 + i * (u + g), bandY, u, bandH });

    if (unitSlots.size() == numUnits)
        for (int i = 0; i < numUnits; ++i)
            unitPanels[(size_t) i]->setBounds (unitSlots[i]);

    const auto g2 = juce::jmax (1, (int) ((float) L * 0.01f));
    const auto knobWidth = (int) (0.55f * (float) (L - g2));
    const auto knobX = Wl + g2;
    macroKnobs.setBounds (knobX, bandY, juce::jmax (0, knobWidth), bandH);

    const auto rest = juce::jmax (0, L - g2 - knobWidth);
    // The gap comes out of the remaining width, so the button panel never gets a negative width.
    const auto gap = juce::jmin (g2, rest);
    macroButtons.setBounds (knobX + knobWidth + gap, bandY, rest - gap, bandH);
}
