/*
 * Runs the strip of one modulation unit, where the power button decides whether the level bar,
 * drag item and window button are visible. Clicks and parameter changes both end in
 * applyPowerState, which reads the button's toggle state and keeps no copy. The frame is drawn
 * into an image by renderBackground at layout time, and paint only copies it. That image is shared
 * state, so its replacement, its getter and paint all take backgroundLock.
 */
#include "gui/modulation/KovaQuilt2_ModUnitPanel.h"

#include "gui/kit/SeqModeHost.h"
#include "gui/modulation/ModPanelSupport.h"

// Names count from 1: unit 0 drags as "Mod1". The initialiser list uses the argument because
// unitIndex is only assigned in the body, ahead of the code there that depends on it.
KovaQuilt2_ModUnitPanel::KovaQuilt2_ModUnitPanel (int unit)
    : dragItem ("Mod" + juce::String (unit + 1), (*themePalette)[94 + unit].getARGB())
{
    unitIndex = unit;
    addAndMakeVisible (dragItem);
    addAndMakeVisible (levelBar);

    const auto colour = unitColour();
    levelBar.barColour = colour;
    levelBar.backgroundColour = (*themePalette)[5 + schemeIndex];

    addAndMakeVisible (powerButton);
    powerButton.setButtonText ("Power");
    powerButton.setLookAndFeel (&*powerLook);
    powerButton.setClickingTogglesState (true);
    powerButton.setTooltip ("Modulation unit on/off");
    powerButton.setColour (juce::TextButton::buttonOnColourId, colour);
    // Colour (0) has zero alpha, so in the off state this colour adds nothing over the background.
    powerButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0));
    powerButton.setColour (juce::TextButton::textColourOffId, modpanel::scaled (colour, 0.5f));
    powerButton.setColour (juce::TextButton::textColourOnId, modpanel::lightened (colour, 0.5555556f));
    powerButton.setVisible (unitIndex == 0);

    addAndMakeVisible (windowButton);
    windowButton.setLookAndFeel (&*popupLook);
    // A plain push button: the click only runs onClick and leaves no state behind, unlike the
    // power button.
    windowButton.setClickingTogglesState (false);
    windowButton.setTooltip ("Opens the modulation signal generator control window.");
    windowButton.setColour (juce::TextButton::buttonOnColourId, colour);
    windowButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0));
    windowButton.setColour (juce::TextButton::textColourOffId, colour);
    windowButton.setColour (juce::TextButton::textColourOnId, modpanel::scaled (colour, 0.5f));
    windowButton.onClick = [this] { openUnitWindow(); };

    setOpaque (true);
}

// The attachment refers to powerButton and goes first; both buttons then drop their looks while
// the handles to these still exist.
KovaQuilt2_ModUnitPanel::~KovaQuilt2_ModUnitPanel()
{
    powerAttachment.reset();
    powerButton.setLookAndFeel (nullptr);
    windowButton.setLookAndFeel (nullptr);
}

void KovaQuilt2_ModUnitPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    const auto id = "mod_unit" + juce::String (unitIndex + 1) + "_onoff";
    auto next = modpanel::attachIfPresent<modpanel::ButtonAttachment> (state, id, powerButton);
    powerAttachment = std::move (next);

    // A host change reaches this too: the attachment toggles the button with a click message.
    powerButton.onClick = [this] { applyPowerState(); };
    // The attachment was made before onClick was set, so its first update could not reach the
    // handler. This call brings the children in line with the current state, also when no
    // parameter was found.
    applyPowerState();
}

void KovaQuilt2_ModUnitPanel::applyPowerState()
{
    const auto on = powerButton.getToggleState();
    levelBar.setVisible (on);
    dragItem.setVisible (on);
    windowButton.setVisible (on);
}

// Searches up the parent chain for the host; in a panel that has no such ancestor the click does
// nothing.
void KovaQuilt2_ModUnitPanel::openUnitWindow()
{
    if (auto* seqMode = findParentComponentOfClass<SeqModeHost>())
        seqMode->showFloatingModWindow (unitIndex);
}

void KovaQuilt2_ModUnitPanel::resized()
{
    if (unitIndex != 0)
        return;

    const auto W = getWidth(), H = getHeight();
    outline.clear();
    outline.addRoundedRectangle (0.0f, 0.0f, (float) W, (float) H, 2.0f);

    // The top 40 % holds the power button and level bar, the lower 60 % the window button and drag
    // item. At 120 x 104, T = 62 and B = 42.
    const auto T = (int) ((float) H * 0.6f);
    const auto B = H - T;

    const auto k1 = (int) ((float) B * 0.1f);
    // A square in the top band's left corner: with B = 42, k1 = 4 and the button is (5, 5, 34,
    // 34).
    powerBounds = { 1 + k1, 1 + k1, juce::jmax (0, B - 2 * k1), juce::jmax (0, B - 2 * k1) };

    const auto t = juce::jmin (W, B);
    const auto k2 = (int) ((float) (W - t) * 0.1f);
    const auto k3 = (int) ((float) B * 0.12f);
    const auto w1 = juce::jmax (0, W - t - 2 * k2);
    const auto h1 = juce::jmax (0, B - 2 * k3);
    const auto s = juce::jmin (h1, (int) ((float) h1 * 0.39f));
    // The bar sits right of the power square and leaves the upper 39 % of its space empty: at 120
    // x 104, s = 12 and the bar is (49, 17, 64, 20).
    levelBar.setBounds (t + k2, k3 + s, w1, h1 - s);

    const auto g3 = juce::jmax (1, (int) ((float) T * 0.13f));
    const auto hb = juce::jmax (0, T - 2 * g3);
    const auto half = juce::jmin (W, (int) ((float) W * 0.5f));
    const auto g4 = juce::jmax (1, (int) ((float) hb * 0.15f));
    // Sides are inset twice as far as top and bottom. At 120 x 104, g4 = 6 turns the left half (0,
    // 50, 60, 46) into (12, 56, 36, 34).
    const auto inset = [g4] (juce::Rectangle<int> r) { return r.reduced (2 * g4, g4); };
    windowBounds = inset ({ 0, B + g3, half, hb });
    itemBounds = inset ({ half, B + g3, W - half, hb });

    // Needs the outline built above, as it fills and strokes that path.
    renderBackground();

    powerButton.setBounds (powerBounds);
    windowButton.setBounds (windowBounds);
    dragItem.setBounds (itemBounds);
}

void KovaQuilt2_ModUnitPanel::renderBackground()
{
    // At least 1 x 1, since JUCE images cannot have an empty size.
    juce::Image next (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);

    {
        // The inner scope ends the Graphics before the image is handed on, so the drawing is
        // complete by then.
        juce::Graphics g (next);
        g.fillAll ((*themePalette)[5 + schemeIndex]);
        g.setColour (modpanel::scaled (unitColour(), 0.625f).withAlpha ((juce::uint8) 0x19));
        g.fillPath (outline);
        g.setColour (modpanel::lightened (unitColour(), 0.7407407f).withAlpha ((juce::uint8) 0x99));
        g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // Drawing went to a local image, so the lock covers just the swap and a reader sees either the
    // old or the new picture.
    const juce::ScopedLock sl (backgroundLock);
    background = next;
}

// The returned juce::Image shares its pixels with the member, so drawing into it would change the
// panel's background.
juce::Image KovaQuilt2_ModUnitPanel::getBackgroundImage() const
{
    const juce::ScopedLock sl (backgroundLock);
    return background;
}

void KovaQuilt2_ModUnitPanel::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (backgroundLock);
    g.fillAll ((*themePalette)[5 + schemeIndex]);

    // Before the first render the image is invalid and the plain fill above is all that shows.
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
