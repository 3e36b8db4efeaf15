/*
 * Shows menu looks in two ways. On the left, real combo boxes wear each look in an enabled, a
 * disabled and a small form. On the right, popup items are painted by calling the look directly,
 * so no menu has to be open. The builder prepares the look, the item table and the icon; the
 * painter uses them later, after the builder has returned, so all three must outlive it.
 */
#include "GalleryPage.h"

#include "gui/kit/laf/KovaCLAF_MenuStyles.h"
#include "gui/kit/resources/KitIcons.h"

namespace
{
    template <typename LookType>
    class DressedCombo : public juce::ComboBox
    {
    public:
        explicit DressedCombo (const juce::String& text)
        {
            setLookAndFeel (&look.get());
            // The item id is 1 because JUCE reserves 0 for "nothing selected"; the selection below
            // has to use the same id for the text to show.
            addItem (text, 1);
            setSelectedId (1, juce::dontSendNotification);
            setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2a2a2a));
            setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff3a93bc));
            setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
        }

        // The combo box base is destroyed after the look member, so it has to let go of the look
        // first.
        ~DressedCombo() override { setLookAndFeel (nullptr); }

    private:
        SpinLockedShared<LookType> look;
    };

    template <typename LookType>
    void placeBoxes (Stage& stage, const juce::String& title, const juce::String& text, int y)
    {
        stage.addCaption (title, { 10, y, 400, 14 });
        const char* captions[] = { "enabled", "disabled", "small" };

        // The index selects the state: box 1 is disabled, and box 2 shrinks from 110 by 24 to 50
        // by 14. With a step of 140 they start at x 10, 150 and 290.
        for (int i = 0; i < 3; ++i)
        {
            auto box = std::make_unique<DressedCombo<LookType>> (text);
            box->setEnabled (i != 1);
            const juce::Rectangle<int> bounds (10 + i * 140, y + 18, i == 2 ? 50 : 110, i == 2 ? 14 : 24);
            stage.place (std::move (box), bounds, captions[i]);
        }
    }
}

GalleryPage makeMenusPage()
{
    return { "menus", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (1080, 620);
        placeBoxes<KovaCLAF_CcMenu> (*stage, "KovaCLAF_CcMenu", "CC 74", 10);
        placeBoxes<KovaCLAF_SeqStepMenu> (*stage, "KovaCLAF_SeqStepMenu", "1/16", 80);
        placeBoxes<KovaMod2_CLAF_FlatMenu> (*stage, "KovaMod2_CLAF_FlatMenu", "Preset 1", 150);
        placeBoxes<KovaMod2_CLAF_StepLfoFlatMenu> (*stage, "KovaMod2_CLAF_StepLfoFlatMenu", "1/8", 220);

        // Held through a shared_ptr so that the painter can keep the look alive after this
        // function returns, and because a std::function needs a callable that can be copied. The
        // colours are set once here, not on each repaint.
        auto look = std::make_shared<SpinLockedShared<KovaMod2_CLAF_FlatMenu>>();
        auto& menuLook = look->get();
        menuLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff2a2a2a));
        menuLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffdddddd));
        menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff3a93bc));
        menuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff121212));

        struct Item
        {
            const char* caption;
            bool separator, active, highlighted, ticked, subMenu, withIcon;
            const char* shortcut;
        };

        // Static, so the painter can read the table without capturing it and it still exists when
        // the painter runs. Entries follow the field order of Item: separator, active,
        // highlighted, ticked, sub-menu, icon.
        static const Item items[] = {
            { "normal", false, true, false, false, false, false, "" },
            { "highlighted", false, true, true, false, false, false, "" },
            { "disabled", false, false, false, false, false, false, "" },
            { "disabled, highlighted", false, false, true, false, false, false, "" },
            { "separator", true, true, false, false, false, false, "" },
            { "ticked", false, true, false, true, false, false, "" },
            { "icon (ticked)", false, true, false, true, false, true, "" },
            { "sub-menu", false, true, false, false, true, false, "" },
            { "shortcut", false, true, false, false, false, false, "Ctrl+S" },
            { "26 px high", false, true, true, true, true, false, "" },
        };

        stage->addCaption ("KovaMod2_CLAF_FlatMenu / StepLfoFlatMenu popup items (drawn directly)", { 560, 10, 500, 14 });

        // Uses the same 34-pixel step as the painter below, so each caption stays beside its item;
        // change both together.
        for (int i = 0; i < (int) std::size (items); ++i)
            stage->addCaption (items[i].caption, { 790, 34 + i * 34, 200, 20 });

        // Shared with the painter for the same reason as the look. Only the item with withIcon set
        // receives it.
        auto iconDrawable = std::make_shared<juce::DrawablePath>();
        iconDrawable->setPath (KitIcons::load (KitIconId::pulse));
        iconDrawable->setFill (juce::Colour (0xffe4dd43));

        stage->drawBackground = [look, iconDrawable] (juce::Graphics& g)
        {
            auto& laf = look->get();

            for (int i = 0; i < (int) std::size (items); ++i)
            {
                const auto& item = items[(size_t) i];
                // The last item is 26 pixels high instead of 20. It starts at 30 + 9 * 34 = 336
                // and ends at 362.
                const juce::Rectangle<int> area (560, 30 + i * 34, 220, i == 9 ? 26 : 20);
                g.setColour (laf.findColour (juce::PopupMenu::backgroundColourId));
                g.fillRect (area);
                // Restores the graphics state at the end of each pass, so colours, fonts or
                // clipping set while drawing one item do not carry over to the next.
                const juce::Graphics::ScopedSaveState state (g);
                // The final null pointer means no text colour of the item's own, which leaves the
                // choice to the look.
                laf.drawPopupMenuItem (g, area, item.separator, item.active, item.highlighted, item.ticked, item.subMenu,
                                       juce::String ("Preset ") + juce::String (i + 1), item.shortcut,
                                       item.withIcon ? iconDrawable.get() : nullptr, nullptr);
            }
        };
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
