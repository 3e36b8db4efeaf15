/*
 * Builds the row of knob macros and also holds the two modpanel helpers that the button panel
 * shares. Each unit pairs a knob with a drag item and binds the knob to its parameter in attach. A
 * change to paintMacroPanel or macroUnitCells therefore alters both macro panels, which keeps
 * their frames and cells matched.
 */
#include "gui/modulation/KovaQuilt2_MacroKnobPanel.h"

#include "gui/modulation/ModPanelSupport.h"

// The index counts from 0 and the names from 1, so index 0 is "Macro1" on the drag item, the knob
// and, in attach, the parameter "mod_macro1".
KovaQuilt2_MacroKnobUnit::KovaQuilt2_MacroKnobUnit (int macroIndex)
    : index (macroIndex),
      dragItem ("Macro" + juce::String (macroIndex + 1), (*themePalette)[106 + schemeIndex].getARGB())
{
    addAndMakeVisible (dragItem);

    const auto background = (*themePalette)[5 + schemeIndex];
    setupKnob (knob, *knobLook, "Macro" + juce::String (index + 1), "Macro knob");
    knob.setOpaque (true);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, modpanel::lightened (background, 0.8333333f));
    knob.setColour (juce::Slider::backgroundColourId, background);
    knob.setColour (juce::Slider::trackColourId, juce::Colour (0xfffdede4));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    setOpaque (true);
}

// The attachment refers to the knob and goes first; the knob then drops its look while knobLook is
// still held.
KovaQuilt2_MacroKnobUnit::~KovaQuilt2_MacroKnobUnit()
{
    attachment.reset();
    knob.setLookAndFeel (nullptr);
}

void KovaQuilt2_MacroKnobUnit::attach (juce::AudioProcessorValueTreeState& state)
{
    auto next = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, "mod_macro" + juce::String (index + 1), knob);
    // Any earlier attachment is destroyed here, after its successor was made. A null result leaves
    // the knob unbound.
    attachment = std::move (next);
}

void KovaQuilt2_MacroKnobUnit::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void KovaQuilt2_MacroKnobUnit::resized()
{
    // The drag item gets 29 % rounded down and the knob the remainder, so no pixel is lost: a
    // width of 90 splits into 64 and 26.
    const auto c = juce::jmin (getWidth(), (int) ((float) getWidth() * 0.29f));
    knob.setBounds (0, 0, getWidth() - c, getHeight());
    dragItem.setBounds (getWidth() - c, 0, c, getHeight());
}

//==============================================================================
KovaQuilt2_MacroKnobPanel::KovaQuilt2_MacroKnobPanel()
{
    for (int i = 0; i < numUnits; ++i)
        units[(size_t) i] = std::make_unique<KovaQuilt2_MacroKnobUnit> (i);

    for (auto& unit : units)
        addAndMakeVisible (*unit);

    setOpaque (true);
}

void KovaQuilt2_MacroKnobPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto& unit : units)
        unit->attach (state);
}

void KovaQuilt2_MacroKnobPanel::paint (juce::Graphics& g)
{
    modpanel::paintMacroPanel (g, *this, (*themePalette)[5 + schemeIndex]);
}

void KovaQuilt2_MacroKnobPanel::resized()
{
    const auto cells = modpanel::macroUnitCells (getWidth(), getHeight(), true);

    for (size_t i = 0; i < units.size(); ++i)
        units[i]->setBounds (cells[i]);
}

//==============================================================================
void modpanel::paintMacroPanel (juce::Graphics& g, juce::Component& panel, juce::Colour fill)
{
    g.fillAll (fill);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x26));
    // The 2-pixel line is centred on the panel's edge, so its outer half is clipped and about 1
    // pixel shows along the sides.
    g.drawRoundedRectangle (panel.getLocalBounds().toFloat(), 2.0f, 2.0f);
}

// Margin d applies at top and bottom, while e and extra push down the top only. At 200 x 110 with
// extraTop, d = 7, e = 6 and extra = 1, giving y = 14 and height 89, which ends at 103, 7 above
// the bottom.
std::array<juce::Rectangle<int>, 4> modpanel::macroUnitCells (int w, int h, bool extraTop)
{
    const auto d = juce::jmax (1, (int) ((float) h * 0.07f));
    const auto wr = juce::jmax (0, w - 2);
    const auto hr = juce::jmax (0, h - 2 * d);
    const auto e = juce::jmin (hr, juce::jmax (1, (int) ((float) hr * 0.07f)));
    // Limiting the extra pixel to what is left keeps the height from going negative in a very low
    // panel.
    const auto extra = extraTop ? juce::jmin (1, hr - e) : 0;
    const auto y = d + e + extra;
    const auto height = hr - e - extra;
    const auto c = (int) ((float) wr * 0.23f);
    // Centres four columns and three 1-pixel gaps. For w = 200, c = 45 and x0 = 8, so the cells
    // start at 8, 54, 100 and 146.
    const auto x0 = 1 + (int) ((float) (wr - 4 * c - 3) * 0.5f);

    std::array<juce::Rectangle<int>, 4> cells;

    for (int i = 0; i < 4; ++i)
        cells[(size_t) i] = { x0 + i * (c + 1), y, c, height };

    return cells;
}
