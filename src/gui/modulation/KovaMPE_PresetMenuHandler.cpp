/*
 * Runs the envelope's preset bar and turns the shown envelope into preset XML and back. The bar
 * displays the name held by its shared Value and leaves the clicks on its buttons to outside
 * listeners. The handler takes the points from the point editor's field, adds the loop speed for
 * files, and passes a loaded preset back to that same field. It also supplies the set of XML names
 * that a preset may use.
 */
#include "gui/modulation/KovaMPE_PresetMenuHandler.h"

#include "core/KovaStateChunk.h"
#include "modulation/ModUnitParams.h"
#include "modulation/MpeEnvParams.h"

namespace
{
    void colourPresetButton (juce::TextButton& b, juce::Colour base, juce::Colour background)
    {
        b.setColour (juce::TextButton::buttonOnColourId, base);
        b.setColour (juce::TextButton::buttonColourId, background);
        b.setColour (juce::TextButton::textColourOnId, background);
        b.setColour (juce::TextButton::textColourOffId, base);
    }
}

KovaMPE_PresetPanel::KovaMPE_PresetPanel()
{
    const char* const texts[] = { "<", ">", "Preset" };
    const char* const ids[] = { "<", ">", "preset" };
    const char* const tips[] = { "Arrow: Preset change arrow left", "Arrow: Preset change arrow right", "Preset Menu:" };
    const auto background = (*themePalette)[schemeIndex + 5];

    for (int i = 0; i < 3; ++i)
    {
        auto& b = *(buttons[(size_t) i] = std::make_unique<juce::TextButton>());
        addAndMakeVisible (b);
        b.setName ("Preset Buttons");
        b.setLookAndFeel (&*buttonLook);
        // The array order is previous, next, preset, but on screen the preset button sits in the
        // middle, so it alone joins its neighbours on both sides.
        b.setConnectedEdges (i == previous ? juce::Button::ConnectedOnRight
                                           : i == next ? juce::Button::ConnectedOnLeft
                                                       : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        colourPresetButton (b, getBaseColour(), background);
        // Replaces the off colours just set, so on and off look alike until refreshColours() runs.
        b.setColour (juce::TextButton::buttonColourId, getBaseColour());
        b.setColour (juce::TextButton::textColourOffId, background);
        b.setButtonText (texts[i]);
        // KovaMod2_MpePanel::buttonClicked() tells the arrows apart by these IDs; "preset" matches
        // nothing there, as that button works through onClick.
        b.setComponentID (ids[i]);
        b.setTooltip (tips[i]);
    }

    nameValue.addListener (this);
    setOpaque (true);
}

KovaMPE_PresetPanel::~KovaMPE_PresetPanel()
{
    nameValue.removeListener (this);

    // A button does not own its look, so it lets go of it before the members are destroyed.
    for (auto& b : buttons)
        b->setLookAndFeel (nullptr);
}

void KovaMPE_PresetPanel::valueChanged (juce::Value&)
{
    const auto name = nameValue.toString();

    // An empty name keeps the current text, which is how "Preset" stays until a name is set.
    if (name.isNotEmpty())
        buttons[preset]->setButtonText (name);
}

void KovaMPE_PresetPanel::refreshColours()
{
    for (auto& b : buttons)
        colourPresetButton (*b, getBaseColour(), (*themePalette)[schemeIndex + 5]);

    repaint();
}

// The middle cell takes what the arrows leave, without gaps. For 210 x 34: f = 3, bh = 28, aw = 25
// and ax = 6, so "<" spans 6 to 31, ">" starts at 179 and the name gets the 148 pixels between.
void KovaMPE_PresetPanel::layoutChildren()
{
    const auto w = getWidth(), h = getHeight();
    const auto f = juce::jmax (1, (int) (0.1f * (float) h));
    const auto bh = juce::jmax (h - 2 * f, 0);
    const auto aw = juce::jmax ((int) (0.12f * (float) w), 0);
    const auto ax = juce::jmax (1, (int) (0.03f * (float) w));
    cells[previous] = { ax, f, aw, bh };
    cells[next] = { w - aw - ax, f, aw, bh };
    cells[preset] = { juce::jmin (w - aw - ax, ax + aw), f, juce::jmax (w - aw - ax - (ax + aw), 0), bh };
}

void KovaMPE_PresetPanel::resized()
{
    layoutChildren();

    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (cells[i]);
}

void KovaMPE_PresetPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[schemeIndex + 5]);
}

//==============================================================================
KovaMPE_PresetMenuHandler::KovaMPE_PresetMenuHandler (MpeEnvParams* record)
    : ModPresetHandlerBase (Kind::envelope, ".kovampe"), envPanel (record)
{
}

KovaMPE_PresetMenuHandler::~KovaMPE_PresetMenuHandler()
{
    syncedSpeed.setLookAndFeel (nullptr);
    freeSpeed.setLookAndFeel (nullptr);
    syncToggle.setLookAndFeel (nullptr);
}

std::unique_ptr<juce::XmlElement> KovaMPE_PresetMenuHandler::createPresetXml (bool forFile, const juce::String& name)
{
    auto xml = envPanel.getField().createPresetXml (name);

    if (forFile)
    {
        xml->setAttribute (loopSpeedKeys[0], freeSpeed.getValue());
        // The menu id counts from 1, so the first speed, "1/64", is written as 1.
        xml->setAttribute (loopSpeedKeys[1], syncedSpeed.getSelectedId());
        xml->setAttribute (loopSpeedKeys[2], syncToggle.getToggleState() ? 1 : 0);
    }

    return xml;
}

KovaXmlNames KovaMPE_PresetMenuHandler::presetNames()
{
    // From the writers' own names, as the state's set is, and never from a document of the
    // editor: the set is made before every load, paste and save, none of which may touch the
    // envelope. A preset holds as many points as were drawn, and every point a state keeps has
    // its name. The units share their preset folder, so a preset of any unit's envelope loads.
    auto names = KovaStateChunk::envelopeNames();

    // Files carry these keys although applyPresetXml() ignores them, so they belong in the set.
    for (const auto* key : loopSpeedKeys)
        names.add (juce::Identifier (key));

    for (int unit = 0; unit < ModUnitParams::numUnits; ++unit)
        names.add (MpeEnvParams::pointsTreeType (unit));

    return names;
}

// Files and clipboard text take the same path, hence the unused flag. The load leaves the field
// with unstored edits, which the next storeEnvelopeState() writes to the record.
void KovaMPE_PresetMenuHandler::applyPresetXml (const juce::XmlElement& preset, bool)
{
    // Only the points are read: the loop speed belongs to the host's parameters.
    envPanel.getField().loadPointsFromXml (&preset);
}
