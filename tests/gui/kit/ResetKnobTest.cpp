/*
 * Checks a knob that opens an entry box on its panel when clicked, and does not turn when dragged.
 * The fixture puts the knob on a panel and attaches it to seq_reset; a test then clicks it,
 * searches the panel for the box, types a count with Return and reads the parameter. Return is
 * handled through a posted message, so the queue must be dispatched before the outcome is checked.
 */
#include "KitFixture.h"
#include "KitMouse.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "gui/kit/controls/ResetKnob.h"

namespace
{
    // Searches depth first and returns the first match, or null. The parent itself is not tested.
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
}

struct ResetKnobFixture : public KitFixture
{
    KovaQuilt2_SeqModeMainPanel panel { Kovastrata2_freeAudioProcessorEditor::panelSourcesFor (processor) };
    // Held by pointer so that a test can delete the knob while the panel lives on. The panel does
    // not own it: a JUCE component takes itself off its parent when destroyed.
    std::unique_ptr<ResetKnob> knob = std::make_unique<ResetKnob>();

    ResetKnobFixture()
    {
        panel.setSize (1000, 650);
        panel.addAndMakeVisible (*knob);
        knob->setBounds (100, 100, 60, 100);
        knob->attachModulatableKnob (state, "seq_reset");
    }

    void clickKnob (juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        knob->mouseDown (kitMouseEvent (*knob, knob->getKnobArea().getCentre().toFloat(), mods));
    }

    KovaResetCountWndw* openWindow()
    {
        clickKnob();
        // The box is there as soon as mouseDown returns, so nothing is dispatched first. The
        // pointer is good only until the box is dismissed.
        return findChild<KovaResetCountWndw> (panel);
    }

    void type (KovaResetCountWndw& window, const juce::String& text)
    {
        window.getEditor().setText (text);
        window.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        dispatchPendingMessages(); // Return reaches the window as a posted message
    }
};

TEST_F (ResetKnobFixture, TheWindowIsSizedByThePanelAndLaidOut)
{
    auto* window = openWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 227);
    EXPECT_EQ (window->getHeight(), 117);
    // Both areas are centred across the box: 49 + 129 + 49 and 6 + 215 + 6 each give its width of
    // 227.
    EXPECT_EQ (window->getEditor().getBounds(), juce::Rectangle<int> (49, 62, 129, 39));
    EXPECT_EQ (window->getPromptArea(), juce::Rectangle<int> (6, 12, 215, 28));
    EXPECT_EQ (knob->getTooltip(), "Set the clock reset count, after this count the sequencer re-start from the start step");
}

TEST_F (ResetKnobFixture, ReturnStoresTheClampedCountAndDismisses)
{
    struct Case { const char* text; float stored; };
    // The order matters: the empty text stores nothing, so it leaves the 13 that "12.7" was
    // rounded to. A text without a number counts as 0.
    const Case cases[] = { { "2000", 1024.0f }, { "-5", 0.0f }, { "12.7", 13.0f }, { "", 13.0f }, { "abc", 0.0f } };

    for (const auto& c : cases)
    {
        auto* window = openWindow();
        ASSERT_NE (window, nullptr) << c.text;
        type (*window, c.text);
        EXPECT_EQ (param ("seq_reset"), c.stored) << c.text;
        EXPECT_EQ (findChild<KovaResetCountWndw> (panel), nullptr) << c.text; // the box is gone
    }
}

TEST_F (ResetKnobFixture, RightClicksAndDragsDoNothing)
{
    setParam ("seq_reset", 8.0f);
    clickKnob (rightClick);
    EXPECT_EQ (findChild<KovaResetCountWndw> (panel), nullptr);

    const auto centre = knob->getKnobArea().getCentre().toFloat();
    knob->mouseDrag (kitMouseEvent (*knob, centre.translated (0.0f, -60.0f), juce::ModifierKeys::leftButtonModifier, centre));
    knob->mouseUp (kitMouseEvent (*knob, centre.translated (0.0f, -60.0f), {}, centre));
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_reset"), 8.0f);
}

TEST_F (ResetKnobFixture, NoPanelMeansNoWindow)
{
    // This knob has no parent, so there is no panel to put the box on.
    ResetKnob loose;
    loose.setSize (60, 100);
    EXPECT_EQ (loose.showResetCountWindow(), nullptr);
}

TEST_F (ResetKnobFixture, ReturnAfterTheKnobWasDeletedOnlyDismisses)
{
    auto* window = openWindow();
    ASSERT_NE (window, nullptr);
    knob.reset(); // a mode change deletes the strip while the box stays on the panel
    type (*window, "77");
    EXPECT_EQ (findChild<KovaResetCountWndw> (panel), nullptr);
    // 77 lies within the 0 to 1024 that can be stored, so a write would show up as exactly this
    // value.
    EXPECT_NE (param ("seq_reset"), 77.0f);
}
