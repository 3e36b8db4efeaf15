/*
 * Builds the switch macros and keeps their momentary or toggle modes in step with a ValueTree.
 * Each unit lays out its button, caption and drag item and binds the button to its parameter in
 * attach. The panel creates the units first and then loads the modes, because loading writes
 * straight into the units' buttons. Property keys count from 1 while the units array counts from
 * 0.
 */
#include "gui/modulation/KovaQuilt2_MacroButtonPanel.h"

#include "gui/modulation/KovaQuilt2_MacroKnobPanel.h"
#include "gui/modulation/ModPanelSupport.h"

namespace
{
    // Takes the 1-based number: modeKey (3) is "macrobutton_mode3", the mode of units[2], which is
    // "Macro7".
    juce::Identifier modeKey (int k) { return "macrobutton_mode" + juce::String (k); }
}

// The offset of 5 continues after the four knob macros: indices 0 to 3 give "Macro5" to "Macro8",
// and the same sum forms the parameter id in attach.
KovaQuilt2_MacroButtonUnit::KovaQuilt2_MacroButtonUnit (int macroIndex)
    : index (macroIndex),
      dragItem ("Macro" + juce::String (macroIndex + 5), (*themePalette)[106 + schemeIndex].getARGB()),
      button (macroIndex)
{
    addAndMakeVisible (dragItem);

    const auto background = (*themePalette)[5 + schemeIndex];
    const auto name = "Macro" + juce::String (index + 5);

    addAndMakeVisible (button);
    button.setButtonText (name);
    button.setColour (juce::TextButton::buttonColourId, background);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xfffdede4));
    button.setColour (juce::TextButton::textColourOffId, background);
    button.setColour (juce::TextButton::textColourOnId, background);
    button.setLookAndFeel (&*buttonLook);
    button.setTooltip ("Macro button, Right-click to change momentary/toggle mode");
    button.setOpaque (true);
    // Momentary is the starting mode; the panel's loadButtonModes replaces it if its tree is
    // valid.
    button.setMomentary (true);

    addAndMakeVisible (label);
    label.setText (name, juce::dontSendNotification);
    label.setLookAndFeel (&*labelLook);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::backgroundColourId, background);
    label.setColour (juce::Label::textColourId, (*themePalette)[111].brighter (1.3f));
    label.setOpaque (true);

    setOpaque (true);
}

// The attachment refers to the button, so it goes before the button is taken apart.
KovaQuilt2_MacroButtonUnit::~KovaQuilt2_MacroButtonUnit()
{
    attachment.reset();
    button.setLookAndFeel (nullptr);
    label.setLookAndFeel (nullptr);
}

void KovaQuilt2_MacroButtonUnit::attach (juce::AudioProcessorValueTreeState& state)
{
    auto next = modpanel::attachIfPresent<modpanel::ButtonAttachment> (state, "mod_macro" + juce::String (index + 5), button);
    // The new attachment exists before the old one is dropped. A null result leaves the button
    // unbound.
    attachment = std::move (next);
}

void KovaQuilt2_MacroButtonUnit::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

// The caption takes the lower 40 % less a small gap, and button and drag item share the rest 60 to
// 40. At 65 x 56 the label is (1, 38, 63, 18), the button (1, 0, 37, 34) and the drag item (40, 3,
// 22, 28) after its 10 % inset.
void KovaQuilt2_MacroButtonUnit::resized()
{
    const auto h = getHeight();
    const auto w = juce::jmax (0, getWidth() - 2);
    const auto labelBand = juce::jmin (h, (int) ((float) h * 0.4f));
    const auto m = juce::jmin (labelBand, (int) ((float) labelBand * 0.2f));
    label.setBounds (1, h - labelBand + m, w, labelBand - m);

    const auto top = h - labelBand;
    const auto bw = juce::jmin (w, (int) ((float) w * 0.6f));
    button.setBounds (1, 0, bw, top);

    const juce::Rectangle<int> item (1 + bw, 0, w - bw, top);
    dragItem.setBounds (item.reduced ((int) (0.1f * (float) item.getWidth()), (int) (0.1f * (float) item.getHeight())));
}

//==============================================================================
KovaQuilt2_MacroButtonPanel::KovaQuilt2_MacroButtonPanel (juce::ValueTree uiState)
{
    for (int i = 0; i < numButtons; ++i)
        units[(size_t) i] = std::make_unique<KovaQuilt2_MacroButtonUnit> (i);

    uiStateTree = std::move (uiState);

    for (auto& unit : units)
        addAndMakeVisible (*unit);

    loadButtonModes();
    setOpaque (true);
}

void KovaQuilt2_MacroButtonPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto& unit : units)
        unit->attach (state);
}

void KovaQuilt2_MacroButtonPanel::loadButtonModes()
{
    if (! uiStateTree.isValid())
        return;

    for (int k = 1; k <= numButtons; ++k)
    {
        // Reading through text treats 1 and "1" alike, and any non-zero number, such as 2, means
        // toggle.
        const auto stored = uiStateTree.getProperty (modeKey (k), 0).toString().getIntValue();
        units[(size_t) (k - 1)]->getButton().setMomentary (stored == 0);
    }
}

// Here index counts from 0: index 2 in toggle mode writes 1 to "macrobutton_mode3". Only the tree
// changes, not the button, and the null undo manager keeps the write out of any undo history.
void KovaQuilt2_MacroButtonPanel::storeButtonMode (int index, bool momentary)
{
    if (uiStateTree.isValid() && juce::isPositiveAndBelow (index, numButtons))
        uiStateTree.setProperty (modeKey (index + 1), momentary ? 0 : 1, nullptr);
}

// Answers from the button's own flag, not from the tree, and counts k from 1, unlike
// storeButtonMode.
int KovaQuilt2_MacroButtonPanel::getButtonMode (int k) const noexcept
{
    if (k < 1 || k > numButtons)
        return 0;

    return units[(size_t) (k - 1)]->getButton().isMomentary() ? 0 : 1;
}

void KovaQuilt2_MacroButtonPanel::paint (juce::Graphics& g)
{
    modpanel::paintMacroPanel (g, *this, (*themePalette)[5 + schemeIndex]);
}

void KovaQuilt2_MacroButtonPanel::resized()
{
    // The helper returns exactly four cells, so numButtons must not exceed 4.
    const auto cells = modpanel::macroUnitCells (getWidth(), getHeight(), false);

    for (size_t i = 0; i < units.size(); ++i)
        units[i]->setBounds (cells[i]);
}
