/*
 * Plays one mouse gesture into a real window's peer and checks the host parameters it leaves
 * behind. The test hands events to the peer and calls no component handler itself, so JUCE's own
 * hit testing has to find the palette button and the target step. The frame must be attached, on
 * the desktop and showing before any event is sent, and pending messages are run before the
 * parameters are read.
 */
#include "../kit/KitFixture.h"
#include "../kit/ScopedWindowManager.h"

#include "gui/modulation/KovaMod_StepLfoPanel.h"

// A whole drag, as the window system delivers it: press on a palette wave, move onto a step,
// release. JUCE looks for drop targets only inside the container the drag runs in, which takes
// a real window.
TEST (KovaMod_StepLfoPanel, AWaveDraggedFromThePaletteLandsOnTheStepUnderThePointer)
{
    KOVA_START_WINDOW_MANAGER_OR_SKIP (windowManager);

    HostHarness host { 48000.0, 512, pluginWithEditor() };
    auto& state = host.getProcessorAs<Kovastrata2_freeAudioProcessor>().getValueTreeState();
    const KitDefaultLookAndFeelScope scope;

    KovaMod_StepLfoPanel frame (nullptr);
    frame.setSize (514, 217);
    frame.attach (state, 0);
    frame.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    frame.setVisible (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return frame.isShowing() && frame.getPeer() != nullptr; }));

    auto* peer = frame.getPeer();
    const auto centreOf = [&frame] (juce::Component& c) { return frame.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat(); };
    const auto send = [peer] (juce::Point<float> at, juce::ModifierKeys mods)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto from = centreOf (frame.getWavePalette().getButton (5));
    const auto to = centreOf (frame.getStepPanel().getAmpSlider (6));

    send (from, {});
    send (from, left);

    // Ten equal moves, the last exactly on the target: one of them has to start the drag, and
    // later ones carry it to the step.
    for (int i = 1; i <= 10; ++i)
        send (from + (to - from) * (float) i / 10.0f, left);

    EXPECT_TRUE (frame.isDragAndDropActive()) << "the drag runs in the frame";
    send (to, {});
    dispatchPendingMessages();

    // Parameter names count steps from 1 and getAmpSlider from 0, so slider 6 is w7; its neighbour
    // w6 must not take the 5.
    EXPECT_FLOAT_EQ (state.getRawParameterValue ("mod1_slfo_w7")->load(), 5.0f);
    EXPECT_FLOAT_EQ (state.getRawParameterValue ("mod1_slfo_w6")->load(), 12.0f);
    EXPECT_EQ (frame.getWavePalette().getSelectedWave(), 12) << "dragging a wave does not select it";

    // The drag may still be active just after the release, so the window stays up until it has
    // ended.
    runMessageLoopUntil ([&] { return ! frame.isDragAndDropActive(); });
    frame.removeFromDesktop();
}
