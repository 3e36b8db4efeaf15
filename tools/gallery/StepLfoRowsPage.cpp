#include "GalleryPage.h"

#include "gui/kit/resources/ThemePalette.h"
#include "gui/modulation/KovaStepLfo_ControlPanel.h"
#include "gui/modulation/KovaStepLfo_LockButtonPanel.h"
#include "gui/modulation/KovaStepLfo_StepOnOffPanel.h"
#include "gui/modulation/KovaStepLfo_StepRatePanel.h"

// The step LFO's lock, on/off and rate rows and its control panel, placed as the "SLFO" tab places
// them (the tab is 514 x 217 in the 1140 x 650 editor), once with the rate menus and once with the
// rate number boxes; steps outside a window of start 14, size 4 are dimmed as the tab dims them.
// The step row and the wave palette above them belong to the tab's frame and are left out here.

namespace
{
    class StepLfoRowsFrame : public juce::Component, public KovaStepLfo_ControlTarget
    {
    public:
        explicit StepLfoRowsFrame (int rateMode)
        {
            const auto base = (*palette)[94];
            const auto background = (*palette)[5];

            for (auto* row : std::initializer_list<KovaStrata2_GuiBase*> { &locks, &onOff, &rates, &controls })
            {
                addAndMakeVisible (row);
                row->setBaseColour (base);
            }

            backgroundColour = background;
            locks.setBounds (0, 129, 514, 13);
            onOff.setBounds (0, 146, 514, 12);
            rates.setBounds (0, 162, 514, 20);
            controls.setBounds (2, 189, 507, 25);

            for (int i = 0; i < numSteps; ++i)
            {
                locks.getToggle (i).setToggleState (i == 1 || i == 14, juce::dontSendNotification);
                onOff.getToggle (i).setToggleState (i % 5 != 3, juce::dontSendNotification);
                rates.getMenu (i).setSelectedId (i == 0 ? 1 : 1 + (i * 7) % 26, juce::dontSendNotification);
                rates.getBox (i).setValue ((double) i / 15.0, juce::dontSendNotification);

                const auto alpha = isInWindow (i) ? 1.0f : 0.25f;
                locks.getToggle (i).setAlpha (alpha);
                onOff.getToggle (i).setAlpha (alpha);
                rates.getMenu (i).setAlpha (alpha);
                rates.getBox (i).setAlpha (alpha);
            }

            rates.setRateMode (rateMode);
            controls.getRateModeToggle().setToggleState (rateMode == 1, juce::dontSendNotification);
            controls.getSpeedMenu().setSelectedId (10, juce::dontSendNotification);
            controls.getStartBox().setValue (14.0, juce::dontSendNotification);
            controls.getSizeBox().setValue (4.0, juce::dontSendNotification);
            setSize (514, 217);
        }

        StepCells getStepCells() const override
        {
            StepCells cells;

            for (int i = 0; i < numSteps; ++i)
                cells[(size_t) i] = { 10 + 31 * i, 0, 29, 88 };

            return cells;
        }

        void randomizeRow (int, bool, float) override {}
        void shiftSteps (int) override {}
        void showPresetMenu() override {}
        void restartWindowTimer() override {}
        void setStepRateMode (int mode) override { rates.setRateMode (mode); }

        void paint (juce::Graphics& g) override { g.fillAll (backgroundColour); }

    private:
        static bool isInWindow (int step) { return (step - 14 + numSteps) % numSteps <= 4; }

        SpinLockedShared<ThemePalette> palette;
        juce::Colour backgroundColour;
        KovaStepLfo_LockButtonPanel locks;
        KovaStepLfo_StepOnOffPanel onOff;
        KovaStepLfo_StepRatePanel rates;
        KovaStepLfo_ControlPanel controls;
    };
}

GalleryPage makeStepLfoRowsPage()
{
    return { "steplfo-rows",
             [] (GalleryContext&) -> std::unique_ptr<juce::Component>
             {
                 auto stage = std::make_unique<Stage> (1100, 260);
                 stage->place (std::make_unique<StepLfoRowsFrame> (0), { 20, 10, 514, 217 }, "rate mode 1: menus");
                 stage->place (std::make_unique<StepLfoRowsFrame> (1), { 566, 10, 514, 217 }, "rate mode 2: number boxes");
                 return stage;
             },
             {} };
}
