/*
 * Builds a gallery page of six tab bars: one for each orientation, a disabled one, and one with
 * empty and long texts. DressedTabs attaches the look, sets colours on the component, the look and
 * the bar, then adds its tabs and selects one. The page's builder hands each finished bar to the
 * stage together with its bounds and caption.
 */
#include "GalleryPage.h"

#include "gui/kit/laf/KovaCLAF_TabbedComp.h"
#include "gui/kit/resources/SpinLockedShared.h"

namespace
{
    /** A tabbed component in the shared tab look, coloured as the modulation window colours its
        unit editor; each page is an empty panel. */
    class DressedTabs : public juce::TabbedComponent
    {
    public:
        DressedTabs (juce::TabbedButtonBar::Orientation orientation, const juce::StringArray& names, int depth)
            : juce::TabbedComponent (orientation)
        {
            setLookAndFeel (&look.get());
            // The depth is the bar's thickness: its height at the top or bottom, its width at the
            // left or right.
            setTabBarDepth (depth);
            setOutline (0);
            setColour (juce::TabbedComponent::backgroundColourId, juce::Colour (0xff2a2a2a));

            // Tab buttons take their fill and outline from the look, not from their bar.
            look->setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xff121212));
            look->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3a3b3c));

            auto& bar = getTabbedButtonBar();
            bar.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffe4dd43));
            bar.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xffb0b0b0));

            // A bar refuses tabs without a name: empty texts are set on the buttons afterwards.
            for (int i = 0; i < names.size(); ++i)
            {
                addTab ("tab", juce::Colour (0xff4a4b4c), nullptr, false);
                // addTab appends by default, so i is also the index of the button just made.
                bar.getTabButton (i)->setButtonText (names[i]);
            }

            // Index 1 is the second tab, so every list of names passed in needs at least two
            // entries.
            setCurrentTabIndex (1);
        }

        // The look member is released before the base component is destroyed, so the component
        // lets go of it first.
        ~DressedTabs() override { setLookAndFeel (nullptr); }

    private:
        SpinLockedShared<KovaCLAF_TabbedComp> look;
    };

    const juce::StringArray unitTabs { "LFO", "PLFO", "Step LFO", "Env", "S&H" };
}

GalleryPage makeTabBarsPage()
{
    return { "tab-bars", [] (GalleryContext&)
    {
        using O = juce::TabbedButtonBar::Orientation;
        auto stage = std::make_unique<Stage> (900, 680);

        stage->place (std::make_unique<DressedTabs> (O::TabsAtTop, unitTabs, 24), { 10, 10, 420, 120 },
                      "tabs at the top (unit editor); front tab second");
        stage->place (std::make_unique<DressedTabs> (O::TabsAtBottom, juce::StringArray { "Page 1", "Page 2" }, 20),
                      { 460, 10, 420, 120 }, "tabs at the bottom (CC pages)");
        stage->place (std::make_unique<DressedTabs> (O::TabsAtLeft, unitTabs, 24), { 10, 170, 420, 340 },
                      "tabs at the left: text unrotated, strip along the bottom");
        stage->place (std::make_unique<DressedTabs> (O::TabsAtRight, unitTabs, 24), { 460, 170, 420, 340 },
                      "tabs at the right: text turned clockwise");

        // Held in a local so that it can be disabled before its ownership moves to the stage.
        auto disabled = std::make_unique<DressedTabs> (O::TabsAtTop, unitTabs, 24);
        disabled->setEnabled (false);
        stage->place (std::move (disabled), { 10, 550, 420, 100 }, "disabled");
        // The depth of 24 is where the caption's 72 px comes from: 3 x 24.
        stage->place (std::make_unique<DressedTabs> (O::TabsAtTop, juce::StringArray { "", "Wide tab name", "" }, 24),
                      { 460, 550, 420, 100 }, "empty texts take 3 depths (72 px); long texts wrap");
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
