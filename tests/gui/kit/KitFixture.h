#pragma once

#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/kit/KitDefaultLookAndFeelScope.h"
#include "harness/PluginWithEditor.h"
#include "support/MessageLoop.h"
#include "support/OpenEditor.h"

/** The kit's tests run against the real parameters: the harness processor, its value-tree
    state, and the kit's default look-and-feel in force. */
struct KitFixture : public ::testing::Test
{
    HostHarness host { 48000.0, 512, pluginWithEditor() };
    Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();
    KitDefaultLookAndFeelScope scope;

    /** A parameter's value in its own units. */
    float param (const juce::String& id) const { return state.getRawParameterValue (id)->load(); }

    /** Sets a parameter in its own units, as the host would. */
    void setParam (const juce::String& id, float value)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    /** Opens the editor as a host does. */
    OpenEditor openEditor() { return OpenEditor (processor.createEditorIfNeeded()); }
};

/** The first descendant of the given type, depth first; null when there is none. */
template <typename T>
T* findChild (juce::Component& parent)
{
    for (auto* c : parent.getChildren())
    {
        if (auto* found = dynamic_cast<T*> (c))
            return found;

        if (auto* deeper = findChild<T> (*c))
            return deeper;
    }

    return nullptr;
}

/** Draws a component off screen and reads one pixel. */
inline juce::Colour pixelOf (juce::Component& c, int x, int y)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    return image.getPixelAt (x, y);
}

/** ARGB as text, so that a failing comparison reads as a colour. */
/** Whether two snapshots match pixel for pixel. */
inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

inline std::string argb (juce::Colour c)
{
    return "0x" + c.toString().toStdString();
}
