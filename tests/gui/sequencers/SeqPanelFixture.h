#pragma once

#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"

/** Catches what the framework writes to the error stream while a piece of code runs: its
    assertions are reported there in debug builds. */
inline std::string errorOutputOf (const std::function<void()>& run)
{
    ::testing::internal::CaptureStderr();
    run();
    return ::testing::internal::GetCapturedStderr();
}

inline bool reportsAssertion (const std::string& output)
{
    return output.find ("Assertion failure") != std::string::npos;
}

/** A 16-step panel mounted at the size of the sequencer tab, with its own position Value,
    attached to the real parameters and coloured. */
template <typename Panel>
struct SeqPanelFixture : public KitFixture
{
    juce::Value position { juce::var (-1) };
    std::unique_ptr<Panel> panel;
    std::string attachOutput;

    SeqPanelFixture()
    {
        panel = std::make_unique<Panel> (position);
        panel->setBounds (0, 0, 932, 328);
        attachOutput = errorOutputOf ([this] { panel->attachParameters (state); });
        panel->applyColourScheme();
    }

    /** The bounds of a descendant in the panel's coordinates. */
    juce::Rectangle<int> boundsOf (juce::Component& c) { return panel->getLocalArea (c.getParentComponent(), c.getBounds()); }

    /** A press on a component at its own position, as the framework sends it. */
    static void press (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        target.mouseDown (kitMouseEvent (target, at, mods));
    }
};
