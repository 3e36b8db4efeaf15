/*
 * Checks by colour that the LED strip lights the cell of the playing step and no other, in the
 * Acid and the Step16 panel alike. One template serves both: it shows the panel on the desktop,
 * sets the position Value and runs the message loop until all painted cells match. The expected
 * lit colour is worked out from an unlit cell before the position first changes.
 */
#include "../kit/KitFixture.h"
#include "../kit/ScopedWindowManager.h"

#include "gui/sequencers/acid/KovaQuilt2_AcidPanel.h"
#include "gui/sequencers/step16/KovaQuilt2_Step16Panel.h"

namespace
{
    /** The colour of a cell in what the strip paints, left of its number and inside its frame. */
    juce::Colour cellColour (StepLedStrip& led, int cell)
    {
        const auto image = led.getLedImage();
        const auto r = led.getCells()[cell];
        return image.getPixelAt (r.getX() + 3, r.getCentreY());
    }

    template <typename Panel>
    void checkLedFollowsThePosition()
    {
        HostHarness host { 48000.0, 512, pluginWithEditor() };
        auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        const KitDefaultLookAndFeelScope scope;

        juce::Value position { juce::var (-1) };
        Panel panel (position);
        panel.setSize (932, 328);
        panel.attachParameters (processor.getValueTreeState());
        panel.applyColourScheme();
        panel.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        panel.setVisible (true);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.stepLed.isShowing(); }));

        auto& led = panel.stepLed;
        // The position is still -1 here, so cell 5 is unlit and can serve as the base colour.
        const auto unlit = cellColour (led, 5);
        // A lit cell is the accent colour at alpha 204, four fifths of 255, laid over the unlit
        // colour.
        const auto lit = unlit.overlaidWith (led.getAccentColour().withAlpha ((juce::uint8) 204));
        // Blending rounds, so each channel may be off by up to 2.
        const auto near = [] (juce::Colour a, juce::Colour b)
        {
            return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
                && std::abs (a.getBlue() - b.getBlue()) <= 2;
        };

        struct Case { juce::var position; int litCell; };
        // Past either end the position is held within -1..15; text that is not a number reads 0.
        const Case cases[] = { { 5, 5 }, { -1, -1 }, { 15, 15 }, { 40, 15 }, { -7, -1 }, { "abc", 0 }, { 5, 5 } };

        // The list ends with 5 so that cell 5 is the lit one when the panel is hidden below.
        for (const auto& c : cases)
        {
            position = c.position;
            ASSERT_TRUE (runMessageLoopUntil ([&]
            {
                // All cells must agree in the same pass, so a light left behind at an earlier step
                // keeps the wait from ending.
                for (int k = 0; k < stepgrid::numSteps; ++k)
                    if (near (cellColour (led, k), lit) != (k == c.litCell))
                        return false;

                return true;
            })) << c.position.toString();
        }

        // The last cell fits in the picture.
        const auto image = led.getLedImage();
        EXPECT_GE (image.getWidth(), led.getCells()[15].getRight());

        // Hidden, the strip ignores the engine.
        panel.setVisible (false);
        position = 2;
        ASSERT_TRUE (runMessageLoopPastTimersDueWithin (100));
        EXPECT_TRUE (near (cellColour (led, 5), lit));
        panel.removeFromDesktop();
    }
}

TEST (StepLedStrip, LightsThePlayingStepOfTheAcidAndStep16Panels)
{
    KOVA_START_WINDOW_MANAGER_OR_SKIP (windowManager);

    checkLedFollowsThePosition<KovaQuilt2_AcidPanel>();
    checkLedFollowsThePosition<KovaQuilt2_Step16Panel>();
}
