/*
 * Checks the lower page for the MIDI trigger: its layout, its three mode buttons with the power
 * toggle, and the label naming the trigger note. The buttons work in both directions with the
 * parameter "miditrig_mode", while the label follows "midimap_trig" in the map tree.
 */
#include "gui/editor/KovaQuilt2_MidiTrigMainPanel.h"
#include "LowerPageFixture.h"

namespace
{
    struct TrigPanelFixture : public LowerPageFixture
    {
        // The order of these two members matters, since the mode selector is fetched from the
        // finished page.
        KovaQuilt2_MidiTrigMainPanel& page = makePage();
        MidiTrigModeButton& modes = page.getModeSelector();

        KovaQuilt2_MidiTrigMainPanel& makePage()
        {
            auto p = std::make_unique<KovaQuilt2_MidiTrigMainPanel> (midiMap);
            // The parameters are attached before the page is placed, while this function still
            // owns it.
            p->attachParameters (state);
            return place (std::move (p));
        }

        // Returns the index of the first lit button, or -1 when none is lit.
        int litMode()
        {
            for (int i = 0; i < modes.getNumButtons(); ++i)
                if (modes.getButton (i)->getToggleState())
                    return i;

            return -1;
        }
    };
}

TEST_F (TrigPanelFixture, LaysOutAtItsPlaceInTheWindow)
{
    EXPECT_EQ (inWindow (page.getTitleLabel()), juce::Rectangle<int> (484, 379, 115, 18));
    EXPECT_EQ (inWindow (page.getCaptionLabel()), juce::Rectangle<int> (590, 379, 107, 18));
    EXPECT_EQ (inWindow (page.getNoteLabel()), juce::Rectangle<int> (590, 401, 107, 26));
    EXPECT_EQ (page.getNoteLabel().getText(), "C2");

    for (int i = 0; i < 3; ++i)
    {
        // Rows are 16 pixels apart, giving y = 381, 397 and 413; the buttons below start at x =
        // 444, 490 and 536.
        EXPECT_EQ (inWindow (page.getDescriptionLabel (i)), juce::Rectangle<int> (712, 381 + 16 * i, 417, 15)) << i;
        EXPECT_EQ (inWindow (*modes.getButton (i)), juce::Rectangle<int> (444 + 46 * i, 404, 46, 22)) << i;
        EXPECT_EQ (modes.getButton (i)->getButtonText(), "Mode" + juce::String (i + 1));
    }

    EXPECT_EQ (page.getDescriptionLabel (1).getText(), "Mode2: When the trig note is held down, the sequence will play");
    EXPECT_EQ (modes.getHiddenSlider().getName(), "Midi Trig Mode");
}

TEST_F (TrigPanelFixture, ModesFollowClicksAndAutomation)
{
    EXPECT_EQ (litMode(), 0);

    modes.getButton (1)->triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (param ("miditrig_mode"), 1.0f);

    setParam ("miditrig_mode", 2.0f);
    // A parameter change reaches the buttons through messages, hence the wait.
    EXPECT_TRUE (waitFor ([this] { return litMode() == 2; }));

    page.getPowerToggle().triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (param ("miditrig_onoff"), 1.0f);
}

TEST_F (TrigPanelFixture, TheNoteLabelFollowsTheMapAndNamesNoNoteOutsideIt)
{
    // Note 127 is ten octaves and seven semitones above "-C2", so G8. 128 and 129 lie past the
    // last note and show dashes.
    const std::pair<int, const char*> cases[] = { { 60, "C3" }, { 0, "-C2" }, { 127, "G8" }, { 128, "--" }, { 129, "--" } };

    for (const auto& [stored, text] : cases)
    {
        midiMap.setProperty ("midimap_trig", stored, nullptr);
        EXPECT_EQ (page.getNoteLabel().getText(), juce::String (text)) << stored;
    }
}
