#include "../kit/KitFixture.h"
#include "../kit/ScopedWindowManager.h"

#include "gui/sequencers/KovaQuilt2_HexaPanel.h"

namespace
{
    juce::Rectangle<int> nearest (juce::Rectangle<float> r)
    {
        return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()), juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
    }
}

// The LED only follows the engine while the display is showing, which takes a real window.
TEST (HexaSeq_HexaPanel, StepLedLightsThePlayingCell)
{
    KOVA_START_WINDOW_MANAGER_OR_SKIP (windowManager);

    // Only now, with the window manager running, may anything open the display.
    HostHarness host { 48000.0, 512, pluginWithEditor() };
    auto& state = host.getProcessorAs<Kovastrata2_freeAudioProcessor>().getValueTreeState();
    const KitDefaultLookAndFeelScope scope;

    // A Value of the test's own: the processor's timers would publish the engine's step into its.
    juce::Value position { juce::var (-1) };
    KovaQuilt2_HexaPanel panel (position);
    panel.setSize (1000, 400);
    panel.attachParameters (state);
    panel.applyColourScheme();
    // Unmanaged, so that the window manager leaves its size alone.
    panel.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    panel.setVisible (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.hexagon.isShowing(); }));

    auto& hexagon = panel.hexagon;
    auto& led = hexagon.getStepLed();
    const auto ledAt = [&] (const juce::var& p, int cell)
    {
        position = p;
        return runMessageLoopUntil ([&] { return led.getBounds() == nearest (hexagon.getBadgeRects()[cell]); });
    };

    EXPECT_TRUE (led.getBounds().isEmpty()); // nothing shown before the first position

    struct Case { juce::var position; int cell; };
    const Case cases[] = { { 3, 3 }, { 0, 0 }, { 9, 6 }, { -5, 0 }, { 5, 5 }, { "abc", 0 } };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (ledAt (c.position, c.cell)) << c.position.toString();
        EXPECT_EQ (led.findColour (juce::Label::textColourId), juce::Colour (0xfffff352)) << c.position.toString();
    }

    ASSERT_TRUE (ledAt (3, 3));
    const auto dot = led.getBounds().getCentre();
    EXPECT_EQ (pixelOf (hexagon, dot.x, dot.y), juce::Colour (0xfffff352));

    // Stop: transparent, where it was.
    position = -1;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return led.findColour (juce::Label::textColourId) == juce::Colour (0x00000000); }));
    EXPECT_EQ (led.getBounds(), nearest (hexagon.getBadgeRects()[3]));
    EXPECT_NE (pixelOf (hexagon, dot.x, dot.y), juce::Colour (0xfffff352));

    // While hidden (another tab) the LED ignores the engine.
    hexagon.setVisible (false);
    position = 1;
    ASSERT_TRUE (runMessageLoopPastTimersDueWithin (50));
    hexagon.setVisible (true);
    EXPECT_EQ (led.getBounds(), nearest (hexagon.getBadgeRects()[3]));
    EXPECT_EQ (led.findColour (juce::Label::textColourId), juce::Colour (0x00000000));

    panel.removeFromDesktop();
}
