#include <gtest/gtest.h>

#include "gui/kit/KitDefaultLookAndFeelScope.h"
#include "gui/midifx/KovaMidiFX_MidiCtrl.h"
#include "gui/midifx/KovaMidiFX_NoteEcho.h"
#include "gui/midifx/KovaMidiFX_TrigChance.h"
#include "midifx/MidiFxNoteEchoData.h"
#include "support/IdleProcessor.h"
#include "support/MessageLoop.h"

namespace
{
/** Counts the repaints a component asks for: a component hands every repaint to its cached image. */
struct RepaintCounter : public juce::CachedComponentImage
{
    int* count;

    explicit RepaintCounter (int& counter) : count (&counter) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++*count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++*count; return true; }
    void releaseResources() override {}
};

/** A processor whose state has host parameters for ids that the plug-in's own table leaves out,
    so that the units' attachments really bind. */
struct BoundEffectParameters : public IdleProcessor
{
    BoundEffectParameters() : state (*this, nullptr, "bound", layout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;

        for (int k = 1; k <= 12; ++k)
            parameters.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "fx_chance_tarkey" + juce::String (k), 1 },
                                                                         "key", true));

        parameters.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "fx_necho_repeat", 1 }, "repeat", 0, 7, 0));
        parameters.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "fx_necho_delay_sync", 1 }, "sync", true));
        return parameters;
    }

    const juce::String getName() const override { return "bound"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    juce::AudioProcessorValueTreeState state;
};
}

// The knob's text is computed from Rng and Min, so the knob must redraw when either moves.
TEST (MidiCtrlUnit, RangeAndMinimumRedrawTheKnobText)
{
    const KitDefaultLookAndFeelScope scope;

    for (const auto* name : { "MW", "PB", "AT" })
    {
        MidiCtrlUnit row (name);
        auto& knob = row.getKnob().getMainKnob();
        auto repaints = 0;
        knob.setCachedComponentImage (std::make_unique<RepaintCounter> (repaints).release());

        std::vector<juce::Slider*> boxes { &row.getRangeBox() };

        if (row.hasMinBox())
            boxes.push_back (&row.getMinBox());

        for (auto* box : boxes)
        {
            const auto before = repaints;
            box->setValue (box->getValue() > 0.5 ? 0.25 : 0.75, juce::sendNotificationSync);
            EXPECT_GT (repaints, before) << name << " " << box->getName();
        }

        knob.setCachedComponentImage (nullptr);
    }
}

// Attaching again must replace the bindings: the old ones would keep pulling the controls to the
// state they were first attached to.
TEST (EffectUnitAttach, AttachingAgainReplacesTheBindings)
{
    const KitDefaultLookAndFeelScope scope;
    BoundEffectParameters first, second;
    myMidiKeyComp keys;
    MidiFxNoteEchoData echoData;
    KovaMidiFX_NoteEcho echo (echoData);

    for (auto* host : { &first, &second })
    {
        keys.attachKeys (host->state);
        echo.attachNoteEchoUnit (host->state);
    }

    const auto setAll = [] (BoundEffectParameters& host, float key, float repeat, float sync)
    {
        for (const auto& [id, value] : { std::pair { "fx_chance_tarkey4", key }, { "fx_necho_repeat", repeat }, { "fx_necho_delay_sync", sync } })
        {
            auto* p = host.state.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        }

        ASSERT_TRUE (runMessageLoopPastTimersDueWithin (50));
    };

    setAll (first, 0.0f, 3.0f, 0.0f);
    EXPECT_TRUE (keys.getKey (3).getToggleState());
    EXPECT_EQ (echo.getRepeatKnob().getValue(), 0.0);
    EXPECT_TRUE (echo.getSyncToggle().getToggleState());

    setAll (second, 0.0f, 5.0f, 0.0f);
    EXPECT_FALSE (keys.getKey (3).getToggleState());
    EXPECT_EQ (echo.getRepeatKnob().getValue(), 5.0);
    EXPECT_FALSE (echo.getSyncToggle().getToggleState());
}
