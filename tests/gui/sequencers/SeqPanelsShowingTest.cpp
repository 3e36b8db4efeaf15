/*
 * Puts the Dark and Euclid panels on the desktop and checks that they follow the engine while
 * visible and stand still once hidden. Each check mounts its panel through Shown, sets the
 * position Value or publishes patterns, and runs the message loop until the display agrees, since
 * the updates arrive later and not inside the call. Hiding comes last in each check, because the
 * panel stops updating from then on.
 */
#include "../kit/KitFixture.h"
#include "../kit/ScopedWindowManager.h"

#include "gui/sequencers/dark/KovaQuilt2_DarkPanel.h"
#include "gui/sequencers/euclid/KovaQuilt2_EuclidPanel.h"

namespace
{
    /** A panel on the desktop, so that it is showing and follows the engine. */
    template <typename Panel>
    struct Shown
    {
        // Everything after the state goes to the panel's own constructor, so panels with different
        // constructors fit. Adding the panel to the desktop gives it a native window; without a
        // window or a showing parent, isShowing() stays false.
        template <typename... Args>
        explicit Shown (juce::AudioProcessorValueTreeState& state, Args&&... args) : panel (std::forward<Args> (args)...)
        {
            panel.setSize (932, 328);
            panel.attachParameters (state);
            panel.applyColourScheme();
            panel.addToDesktop (juce::ComponentPeer::windowIsTemporary);
            panel.setVisible (true);
        }

        // Takes the window down while the panel member is still whole.
        ~Shown() { panel.removeFromDesktop(); }

        Panel panel;
    };

    // Returns every lit step in ascending order, so comparing with an expected list also catches a
    // step that stayed lit.
    std::vector<int> litSteps (KovaQuilt2_DarkPanel& p)
    {
        std::vector<int> lit;

        for (int k = 0; k < 16; ++k)
            if (p.getStepUnit (k).getLed().isLit())
                lit.push_back (k);

        return lit;
    }

    void checkDarkLeds (juce::AudioProcessorValueTreeState& state)
    {
        juce::Value position { juce::var (-1) };
        Shown<KovaQuilt2_DarkPanel> shown (state, position);
        auto& p = shown.panel;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return p.isShowing(); }));

        struct Case { int position; std::vector<int> lit; };
        // Positions are held within -1..15: 20 lights step 15, while -7 becomes -1 and lights
        // nothing. The last case leaves step 8 lit for the checks below.
        const Case cases[] = { { 0, { 0 } }, { 7, { 7 } }, { 9, { 9 } }, { -1, {} }, { 20, { 15 } }, { -7, {} }, { 8, { 8 } } };

        for (const auto& c : cases)
        {
            position = c.position;
            ASSERT_TRUE (runMessageLoopUntil ([&] { return litSteps (p) == c.lit && p.getLastLitStep() == juce::jlimit (-1, 15, c.position); }))
                << c.position;
        }

        EXPECT_EQ (StepLed::onColour, 0xFFDDDDDDu);
        // A snapshot of one pixel is enough to read the painted colour, lit at step 8 and unlit at
        // step 3.
        EXPECT_EQ (p.getStepUnit (8).getLed().createComponentSnapshot ({ 0, 0, 1, 1 }).getPixelAt (0, 0).getARGB(), StepLed::onColour);
        EXPECT_EQ (p.getStepUnit (3).getLed().createComponentSnapshot ({ 0, 0, 1, 1 }).getPixelAt (0, 0).getARGB(), StepLed::offColour);

        // Hidden, the panel ignores the engine.
        p.setVisible (false);
        position = 2;
        // No change is expected, so there is no condition to wait for. The loop runs past the
        // timers that could have moved the light to step 2.
        ASSERT_TRUE (runMessageLoopPastTimersDueWithin (100));
        EXPECT_EQ (litSteps (p), std::vector<int> { 8 });
    }

    void checkEuclidFollowsTheEngine (juce::AudioProcessorValueTreeState& state, EuclidParams& params)
    {
        juce::Value position { juce::var (-1) };
        Shown<KovaQuilt2_EuclidPanel> shown (state, &params, position);
        auto& display = shown.panel.getDisplay();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return display.isShowing(); }));

        // The marker follows the position.
        const auto before = display.getShownImage().createCopy();
        // JUCE images share their pixels when assigned, hence the deep copy taken above; the
        // comparison needs the picture from before the move.
        position = 21;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! sameImage (display.getShownImage(), before); }));

        // A malformed list changes nothing but is taken off the state.
        const auto patternOf = [&] (int t) { return display.getTrackPattern (t); };
        const auto track0 = patternOf (0);
        // Malformed here means two tracks, one of them empty, where the valid lists below have
        // four filled ones. Publishing still succeeds; the list is dropped later, when the flag is
        // cleared.
        EuclidParams::PatternList malformed { { 1, 0, 1 }, {} };
        ASSERT_TRUE (params.tryPublishPatterns (malformed));
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! params.patternsChanged.load(); }));
        EXPECT_EQ (patternOf (0), track0);

        // A valid one shows within a tick.
        EuclidParams::PatternList valid { { 1, 0, 0 }, { 1, 1 }, { 1 }, { 0, 1, 0, 1, 0 } };
        ASSERT_TRUE (params.tryPublishPatterns (valid));
        // Waits for the last track; once it shows, the first is expected to be in place too and is
        // checked without waiting.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return patternOf (3) == std::vector<int> { 0, 1, 0, 1, 0 }; }));
        EXPECT_EQ (patternOf (0), (std::vector<int> { 1, 0, 0 }));
        EXPECT_FALSE (params.patternsChanged.load());

        // Hidden, nothing is taken.
        shown.panel.setVisible (false);
        EuclidParams::PatternList later { { 1 }, { 1 }, { 1 }, { 1 } };
        ASSERT_TRUE (params.tryPublishPatterns (later));
        ASSERT_TRUE (runMessageLoopPastTimersDueWithin (150)); // past the take-over ticks
        // The flag stays set because the hidden panel has not picked the list up, so it is still
        // pending.
        EXPECT_TRUE (params.patternsChanged.load());
        EXPECT_EQ (patternOf (0), (std::vector<int> { 1, 0, 0 }));
    }
}

TEST (SeqPanelsShowing, DarkLedsAndTheEuclidDisplayFollowTheEngine)
{
    KOVA_START_WINDOW_MANAGER_OR_SKIP (windowManager);

    HostHarness host { 48000.0, 512, pluginWithEditor() };
    auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
    const KitDefaultLookAndFeelScope scope;

    checkDarkLeds (processor.getValueTreeState());
    checkEuclidFollowsTheEngine (processor.getValueTreeState(), processor.euclidParams);
}
